// The main window's event table and command handlers: shapes, edit commands, windows, colour,
// text, opacity, object selector, export, and the scene document's Open, Save and Save As.
#include <new>
#include <string>

#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "document/FileNames.h"
#include "main/NativeWindow.h"
#include "main/WindowIds.h"
#include "main/ZorvAbout.h"
#include "main/ZorvFrame.h"
#include "main/ZorvGLCanvas.h"
#include "main/ZorvHelp.h"
#include "render/GLScene.h"
#include "scene/Commands.h"

namespace {
constexpr int kStatusField = 4;
const wxString kXmlWildcard = " (*.xml)|*.xml";
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ZorvFrame, wxFrame)
    EVT_MENU(wxID_NEW, ZorvFrame::OnNewWindow)
    EVT_MENU(wxID_CLOSE, ZorvFrame::OnClose)
    // (The Surface menu's items are bound where the menu is built from the kind table.)
    EVT_MENU(wxID_COPY, ZorvFrame::OnCopy)
    EVT_MENU(wxID_PASTE, ZorvFrame::OnPaste)
    EVT_MENU(wxID_CUT, ZorvFrame::OnCut)
    EVT_MENU(WindowId::Color, ZorvFrame::OnColor)
    EVT_MENU(WindowId::ExportJpeg, ZorvFrame::OnExport)
    EVT_MENU(WindowId::ExportPng, ZorvFrame::OnExport)
    EVT_MENU(WindowId::ExportBmp, ZorvFrame::OnExport)
    EVT_MENU(WindowId::ExportObj, ZorvFrame::OnExportScene)
    EVT_MENU(WindowId::ExportStl, ZorvFrame::OnExportScene)
    EVT_MENU(WindowId::ExportGltf, ZorvFrame::OnExportScene)
    EVT_MENU(wxID_DELETE, ZorvFrame::OnDelete)
    EVT_MENU(wxID_UNDO, ZorvFrame::OnUndo)
    EVT_MENU(wxID_REDO, ZorvFrame::OnRedo)
    EVT_MENU(wxID_SAVEAS, ZorvFrame::OnSaveAs)
    EVT_MENU(wxID_SAVE, ZorvFrame::OnSave)
    EVT_MENU(wxID_OPEN, ZorvFrame::OnOpen)
    EVT_MENU(wxID_ABOUT, ZorvFrame::OnAbout)
    EVT_MENU(wxID_HELP, ZorvFrame::OnHelp)
    EVT_MENU(WindowId::Text, ZorvFrame::OnText)
    EVT_SCROLL(ZorvFrame::OnSliderScroll)
    EVT_COMBOBOX_DROPDOWN(WindowId::ObjectSelector, ZorvFrame::OnComboObject)
    EVT_COMBOBOX(WindowId::ObjectSelector, ZorvFrame::OnComboObject)
    EVT_COMBOBOX_CLOSEUP(WindowId::ObjectSelector, ZorvFrame::OnComboCloseUp)
wxEND_EVENT_TABLE();
// clang-format on

// Shape commands: the cross-hair stays on the frame; the World resets the pointer it sets.
void ZorvFrame::ShapeCommand(int code) {
    SetCursor(wxCursor(wxCURSOR_CROSS));
    m_Canvas->OnMenu(code);
}

void ZorvFrame::OnUndo(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Undo);
    Refresh(true);
}

void ZorvFrame::OnRedo(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Redo);
}
void ZorvFrame::OnCut(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Cut);
}
void ZorvFrame::OnCopy(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Copy);
}
void ZorvFrame::OnPaste(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Paste);
}

void ZorvFrame::OnDelete(wxCommandEvent&) {
    m_Canvas->OnMenu(Commands::Delete);
    SyncObjectSelector();
    Refresh(true);
}

void ZorvFrame::OnNewWindow(wxCommandEvent&) {
    // A window of its own, not a child of this one: it lives until it is closed itself.
    new ZorvFrame(nullptr);
}

void ZorvFrame::OnClose(wxCommandEvent&) {
    Close(true);
}

void ZorvFrame::OnHelp(wxCommandEvent&) {
    ZorvHelp help(this);
    help.ShowModal();
}

void ZorvFrame::OnAbout(wxCommandEvent&) {
    ZorvAbout about(this);
    about.ShowModal();
}

void ZorvFrame::OnSliderScroll(wxScrollEvent& event) {
    m_Canvas->OnAlpha(event.GetPosition());
    m_Canvas->Refresh(true);
    // The slider keeps the keyboard while its thumb is dragged; when the change is done the
    // arrow keys go back to the canvas instead of moving the slider on.
    if (event.GetEventType() != wxEVT_SCROLL_THUMBTRACK)
        FocusCanvas();
}

void ZorvFrame::OnComboObject(wxCommandEvent& event) {
    if (event.GetEventType() == wxEVT_COMBOBOX) {
        m_Canvas->OnComboSelect(m_ComboObject);
        FocusCanvas();
    } else if (UsesSelectorList()) {
        // GTK's popup is being put up, of the few entries the selector holds: it goes (not
        // from within GTK's own notice of it, which GTK does not survive), and the list of
        // the scene comes up in its place.
        CallAfter(&ZorvFrame::DropDownSelectorList);
    } else {
        // Normally current already (SyncObjectSelector at idle time); refilling an open
        // popup with a different count would leave it sized for the old one.
        SyncObjectSelector(true);
    }
    m_Canvas->Refresh(true);
}

void ZorvFrame::OnComboCloseUp(wxCommandEvent&) {
    // Chosen or dismissed, the list has closed: the keys go back to the canvas at once, so
    // that the next key cannot reach the selector first.
    FocusCanvas();
}

bool ZorvFrame::AskColour(wxColourData& data) {
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetColourData();
    return true;
}

void ZorvFrame::OnColor(wxCommandEvent&) {
    wxColourData data;
    data.SetChooseFull(true);
    for (int i = 0; i < 16; ++i)
        data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i, 255));
    if (AskColour(data)) {
        wxColour colour = data.GetColour();
        m_Canvas->OnColor(colour);
    }
    m_Canvas->Refresh(true);
}

wxString ZorvFrame::AskText() {
    return wxGetTextFromUser(_("Input text to render:"), _("Input text"), wxEmptyString, this,
                             wxDefaultCoord, wxDefaultCoord, true);
}

void ZorvFrame::OnText(wxCommandEvent&) {
    wxString text = AskText();
    if (text.empty())
        return;
    m_Canvas->OnText(text);
    SyncObjectSelector();
    m_Canvas->Refresh(true);
}

bool ZorvFrame::AskPath(const wxString& message, const wxString& defaultFile,
                        const wxString& wildcard, long style, wxString& path) {
    wxFileDialog dialog(this, message, ".", defaultFile, wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    // GTK's dialog is given "file.xml" for "file" (the toolkit adds the filter's extension)
    // and, on opening, selects only the part before the extension: typing "t1.xml" over it
    // gave "t1.xml.xml". Offered without the extension, the whole name is replaced by what
    // is typed; the extension is added afterwards when the typed name has none.
    if (style & wxFD_SAVE)
        dialog.SetFilename(defaultFile);
    AnswerWithoutPressDelay(&dialog);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

bool ZorvFrame::AskSavePath(const wxString& message, const wxString& defaultFile,
                            const wxString& wildcard, const wxString& extension, wxString& path) {
    // The overwrite prompt keeps one slip from replacing an existing file.
    if (!AskPath(message, defaultFile, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path))
        return false;
    const wxString typed = path;
    // A folder's name stays as it is, so that writing to it fails and says why rather than
    // making a new file beside it.
    if (!wxDirExists(typed))
        path = Document::WithDefaultExtension(typed, extension);
    return path == typed || !wxFileExists(path) || AskReplace(path);
}

void ZorvFrame::OnExport(wxCommandEvent& event) {
    const int id = event.GetId();
    wxString wildcard;
    switch (id) {
        case WindowId::ExportJpeg:
            wildcard = "JPEG files (*.jpg)|*.jpg";
            break;
        case WindowId::ExportPng:
            wildcard = "PNG files (*.png)|*.png";
            break;
        case WindowId::ExportBmp:
            wildcard = "BMP files (*.bmp)|*.bmp";
            break;
        default:
            return;
    }
    wxString path;
    if (!AskSavePath(_("Save a image file as ") + wildcard, "image", wildcard,
                     wildcard.AfterLast('*'), path))  // "*.jpg": ".jpg"
        return;
    // The outcome replaces whatever an earlier command left in the status.
    if (m_Canvas->OnExport(id, path))
        SetStatusText(wxString::Format(_("Picture exported as %s"), wildcard.BeforeFirst(' ')),
                      kStatusField);
    else
        SetStatusText(_("Error when exporting"), kStatusField);
}

bool ZorvFrame::AskReplace(const wxString& path) {
    return wxMessageBox(wxString::Format(_("The file \"%s\" already exists. Replace it?"), path),
                        wxMessageBoxCaptionStr, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        this) == wxYES;
}

void ZorvFrame::OnExportScene(wxCommandEvent& event) {
    const int id = event.GetId();
    wxString message, wildcard, extension;
    switch (id) {
        case WindowId::ExportObj:
            message = _("Export the scene as OBJ");
            wildcard = "OBJ files (*.obj)|*.obj";
            extension = ".obj";
            break;
        case WindowId::ExportStl:
            message = _("Export the scene as STL");
            wildcard = "STL files (*.stl)|*.stl";
            extension = ".stl";
            break;
        case WindowId::ExportGltf:
            // A name ending in .glb gets the binary form, any other the .gltf with its .bin.
            message = _("Export the scene as glTF");
            wildcard = "glTF files (*.gltf;*.glb)|*.gltf;*.glb";
            extension = ".gltf";
            break;
        default:
            return;
    }
    wxString path;
    if (!AskSavePath(message, "scene", wildcard, extension, path))
        return;
    wxBusyCursor busy;
    m_Canvas->OnExportScene(id, path);
}

void ZorvFrame::OnOpen(wxCommandEvent&) {
    wxString path;
    if (!AskPath(_("Open XML ZORV format"), "file", kXmlWildcard, wxFD_OPEN, path)) {
        Refresh(true);
        return;
    }
    OpenDocument(path);
}

void ZorvFrame::OpenDropped(const wxArrayString& files) {
    if (files.size() == 1) {
        OpenDocument(files[0]);
        return;
    }
    ShowMessage(wxString::Format(_("Drop one scene document at a time: %u files were dropped, "
                                   "and none of them was opened."),
                                 static_cast<unsigned>(files.size())),
                wxMessageBoxCaptionStr, wxOK | wxCENTRE);
}

bool ZorvFrame::OpenDocument(const wxString& path) {
    // Nothing of this window changes until the document has been read and accepted: a wrong
    // file must neither empty the scene nor become the path that Save overwrites.
    // The document's UTF-8 bytes go to the parser as read: a large document is never held
    // a second time in wide characters.
    std::string bytes;
    wxString reason;
    Document::ReadResult result;
    try {
        wxBusyCursor busy;
        result = Document::ReadDocumentFile(path, bytes, reason);
    } catch (const std::bad_alloc& e) {
        // The file fits the size bound but not the memory left: the scene stays.
        ShowMessage(_("Error opening XML ZORV file. Error description:") + Document::Description(e),
                    _("XML open error"), wxICON_ERROR | wxOK);
        SetStatusText(_("Error when opening"), kStatusField);
        Refresh(true);
        return false;
    }
    bool opened = false;
    switch (result) {
        case Document::ReadResult::Failed:
            wxLogError(_("Cannot open the file \"%s\": %s"), path, reason);
            // The status must not go on saying how an earlier open went.
            SetStatusText(_("Error when opening"), kStatusField);
            break;
        case Document::ReadResult::Empty:
            ShowMessage(_("I'm sorry, but the file is empty"), wxMessageBoxCaptionStr,
                        wxOK | wxCENTRE);
            SetStatusText(_("Error when opening"), kStatusField);
            break;
        case Document::ReadResult::Ok: {
            wxBusyCursor busy;
            opened = m_Canvas->OnXMLFileOpenUtf8(bytes);
        } break;
    }
    if (opened) {
        m_FileName = path;
        m_ApplicationMenu->Enable(wxID_SAVE, true);
        ShowDocumentTitle(path, true);
    }
    Refresh(true);
    return opened;
}

void ZorvFrame::OnSave(wxCommandEvent&) {
    if (m_FileName.empty()) {
        ShowMessage(_("Sorry, nothing to save"), wxMessageBoxCaptionStr, wxOK | wxCENTRE);
        return;
    }
    WriteDocument(m_FileName);
    if (m_Written)
        ShowDocumentTitle(m_FileName, true);
}

void ZorvFrame::OnSaveAs(wxCommandEvent&) {
    wxString path;
    if (!AskSavePath(_("Save XML ZORV format as "), "file", kXmlWildcard, ".xml", path))
        return;
    // Save writes here from now on, written or not, and the title says which.
    m_FileName = path;
    m_ApplicationMenu->Enable(wxID_SAVE, WriteDocument(path));
    ShowDocumentTitle(path, m_Written);
}

bool ZorvFrame::WriteDocument(const wxString& path) {
    m_Written = false;
    // The scene line goes to the file block by block as it is made: a large scene is never
    // held a second time, and one block of memory serves the whole save.
    Document::SceneFileWriter writer(path);
    if (!m_Canvas->OnXMLFileSaveUtf8(writer.Line(), [&writer] { return writer.Drain(); }) &&
        !writer.Failed())
        return false;  // the World has told the user
    wxString reason;
    bool written;
    {
        wxBusyCursor busy;
        written = writer.Finish(reason);
    }
    if (!written) {
        ShowMessage(_("Error saving XML ZORV file. Error description:") + reason,
                    _("XML save error"), wxICON_ERROR | wxOK);
        SetStatusText(_("Error when saving"), kStatusField);
    } else {
        // Only now is the document in place under its name.
        SetStatusText(_("File saved OK"), kStatusField);
    }
    m_Written = written;
    return true;
}
