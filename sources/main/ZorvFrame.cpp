// The main window's construction: canvas, toolbar with slider and object selector, menu bar,
// icon, status bar and controller; and the status bar, cursor and message boxes of its World.
#include "main/ZorvFrame.h"

#include <algorithm>
#include <vector>

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "main/Resources.h"
#include "main/WindowIds.h"
#include "main/NativeWindow.h"
#include "main/ObjectSelectorList.h"
#include "main/ZorvApp.h"
#include "main/ZorvControl.h"
#include "main/ZorvGLCanvas.h"
#include "objects/Lists.h"
#include "objects/Object.h"
#include "scene/ListEdits.h"
#include "scene/ShapeKinds.h"
#include "scene/World.h"

namespace {

// Scene documents dragged from a file manager onto the canvas. The drop only hands the files
// on: the frame opens them once the drag has ended, so that a message box of the open does
// not keep the file manager waiting for the drop's answer.
class DocumentDrop : public wxFileDropTarget {
public:
    explicit DocumentDrop(ZorvFrame* frame) : m_Frame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        ZorvFrame* frame = m_Frame;
        frame->CallAfter([frame, files] { frame->OpenDropped(files); });
        return true;
    }

private:
    ZorvFrame* m_Frame;
};

}  // namespace

ZorvFrame::ZorvFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, _("ZORVShape Surface Editor"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame"),
      m_Canvas(nullptr),
      m_ApplicationMenu(nullptr),
      m_ToolBar(nullptr),
      m_ComboObject(nullptr),
      m_Controller(nullptr),
      m_Written(false),
      m_StatusPublished(false),
      m_SelectorDeferred(false),
      m_SelectorInitial(true),
      m_ControllerPlaced(false) {
    m_Canvas = new ZorvGLCanvas(this);
    m_Canvas->InitWorld();
    m_Canvas->SetDropTarget(new DocumentDrop(this));

    m_ToolBar = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, "toolbar");
    m_ToolBar->SetToolBitmapSize(wxSize(24, 24));
    PopulateBitmaps();
    PopulateToolBar();
    PopulateMenu();

    wxIcon icon;
    icon.CopyFromBitmap(GetAppIconBitmap());
    SetIcon(icon);

    CreateStatusBar(5, wxSTB_DEFAULT_STYLE, 0);
    // Field 0 keeps the double-buffer report: the toolkit would otherwise show the (empty)
    // help texts of tools and menu items there.
    SetStatusBarPane(-1);
    SetClientSize(1024, 768);
    Show(true);

    // The context can be made current only on a realised window, so it is made here, after
    // Show, rather than before; the first paint makes it if the window is not realised yet.
    GetSharedContext(m_Canvas);

    const int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, 0};
    const bool doubleBuffer = wxGLCanvasBase::IsDisplaySupported(attributes);
    SetStatusText(_("Doble-buffer supported: ") + (doubleBuffer ? _("YES") : _("NOT")), 0);

    // The controller must not take the keyboard from the canvas when it opens.
    m_Controller = new ZorvControl(this, m_Canvas);
    PlaceController();
    m_Controller->ShowWithoutActivating();

    // After a menu command, a tool or a dialog the keys belong to the canvas again (once
    // the command, and any dialog it runs, is over). Not after New: the keys belong to the
    // window it opened, and the toolkit would raise this one over it to focus the canvas.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        if (event.GetId() != wxID_NEW)
            CallAfter(&ZorvFrame::FocusCanvas);
        event.Skip();
    });
    Bind(wxEVT_IDLE, &ZorvFrame::OnIdle, this);
    m_SelectorListWait.SetOwner(this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { DropDownSelectorList(); }, m_SelectorListWait.GetId());
    Bind(wxEVT_MOVE, &ZorvFrame::OnFirstMove, this);
    m_Canvas->SetFocus();
}

void ZorvFrame::FocusCanvas() {
    if (m_Canvas != nullptr && !m_Canvas->HasFocus())
        m_Canvas->SetFocus();
}

void ZorvFrame::OnIdle(wxIdleEvent& event) {
    SyncObjectSelector();
    PublishObjects();
    if (!m_StatusPublished)
        PublishStatus();
    event.Skip();
}

void ZorvFrame::SyncObjectSelector(bool opening) {
    World* world = m_Canvas != nullptr ? m_Canvas->GetWorld() : nullptr;
    if (world == nullptr || m_ComboObject == nullptr)
        return;
    // Runs at every idle time: follows the World's record of its list edits, so that an
    // unchanged scene costs one comparison.
    const ListEdits& edits = world->GetListEdits();
    const size_t count = world->GetObjects()->GetCount();
    if (edits.Version() == m_SelectorVersion && !(opening && m_SelectorDeferred))
        return;
    // A fresh window keeps its single "Coordinate system" entry until the list changes.
    if (m_SelectorInitial && m_SelectorVersion == ~0ull && count == 1) {
        m_SelectorVersion = edits.Version();
        return;
    }
    // A large scene's list is the selector's own, made when it drops down (UsesSelectorList):
    // GTK's combo box, which spends time in proportion to its rows on every row it takes and
    // on every opening, holds the list's first entry alone (an empty one would not drop down
    // at all) and shows none, as a refill leaves it until an entry is chosen.
    if (count > kEagerSelectorRows) {
        if (!m_SelectorDeferred || m_SelectorInitial) {
            m_ComboObject->Clear();
            m_ComboObject->Append(
                World::SelectorEntry(*world->GetObjects()->GetFirst()->GetData()));
            m_SelectorNames.clear();
            m_SelectorDeferred = true;
            m_SelectorInitial = false;
        }
        m_SelectorVersion = edits.Version();
        return;
    }
    // What the commands do — add objects at the end, remove one — is applied as that edit; a
    // new list (an Open, a New) or more edits than are kept refill it.
    std::vector<const ListEdits::Edit*> since;
    bool followed = !m_SelectorDeferred && !m_SelectorInitial &&
                    edits.Since(m_SelectorVersion, since) && since.size() <= kSelectorEdits &&
                    m_ComboObject->GetCount() == m_SelectorNames.size();
    for (size_t i = 0; followed && i < since.size(); ++i) {
        const ListEdits::Edit& edit = *since[i];
        if (!edit.removed) {
            m_ComboObject->Append(edit.entry);
            m_SelectorNames.push_back(edit.name);
            continue;
        }
        const auto gone = std::find(m_SelectorNames.begin(), m_SelectorNames.end(), edit.name);
        if (gone == m_SelectorNames.end()) {
            followed = false;
            break;
        }
        m_ComboObject->Delete(static_cast<unsigned int>(gone - m_SelectorNames.begin()));
        m_SelectorNames.erase(gone);
    }
    // An edit made to the list other than through the World's operations: read whole.
    if (followed && m_SelectorNames.size() == count) {
        m_SelectorVersion = edits.Version();
        return;
    }
    m_Canvas->OnComboObject(m_ComboObject);
    m_SelectorNames.clear();
    m_SelectorNames.reserve(count);
    for (ListBox::compatibility_iterator node = world->GetObjects()->GetFirst(); node;
         node = node->GetNext())
        m_SelectorNames.push_back(node->GetData()->GetName());
    m_SelectorVersion = edits.Version();
    m_SelectorDeferred = false;
    m_SelectorInitial = false;
}

bool ZorvFrame::UsesSelectorList() const {
    const World* world = m_Canvas != nullptr ? m_Canvas->GetWorld() : nullptr;
    return world != nullptr && world->GetObjects()->GetCount() > kEagerSelectorRows;
}

void ZorvFrame::DropDownSelectorList() {
    const World* world = m_Canvas != nullptr ? m_Canvas->GetWorld() : nullptr;
    if (world == nullptr || !UsesSelectorList())
        return;
    m_ComboObject->Dismiss();  // GTK's, whether or not the own list is up already
    if (m_SelectorList != nullptr)
        return;
    if (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) {
        if (!m_SelectorListWait.IsRunning())
            m_SelectorListWait.StartOnce(kSelectorListWaitMs);
        return;
    }
    wxArrayString entries = world->SelectorEntries();
    const wxString shown = m_ComboObject->GetValue();
    const int current = shown.empty() ? wxNOT_FOUND : entries.Index(shown);
    m_SelectorList = new ObjectSelectorList(
        this, entries, current, [this](const wxString& entry) { ChooseFromSelectorList(entry); },
        [this] {
            m_SelectorList = nullptr;
            FocusCanvas();
        });
    m_SelectorList->DropDownFrom(m_ComboObject);
}

void ZorvFrame::ChooseFromSelectorList(const wxString& entry) {
    // The selector shows the entry chosen, as GTK's list leaves it; it holds that entry
    // alone until a list of its own size is wanted again.
    m_ComboObject->Clear();
    m_ComboObject->Append(entry);
    m_ComboObject->SetSelection(0);
    m_SelectorDeferred = true;
    m_SelectorInitial = false;
    m_Canvas->OnComboSelect(entry);
    FocusCanvas();
    m_Canvas->Refresh(true);
}

void ZorvFrame::PublishObjects() {
    World* world = m_Canvas != nullptr ? m_Canvas->GetWorld() : nullptr;
    if (world == nullptr || m_Canvas->GetXWindow() == 0)
        return;
    // Runs at every idle time: follows the World's record of its list edits, so that an
    // unchanged scene costs one comparison and an edit costs what it changed.
    const ListEdits& edits = world->GetListEdits();
    const size_t count = world->GetObjects()->GetCount();
    if (edits.Version() == m_PublishedVersion && count == m_Published.size())
        return;
    std::vector<const ListEdits::Edit*> since;
    bool followed = edits.Since(m_PublishedVersion, since);
    bool onlyAppended = followed;
    const size_t before = m_Published.size();
    for (size_t i = 0; followed && i < since.size(); ++i) {
        const ListEdits::Edit& edit = *since[i];
        if (!edit.removed) {
            m_Published.emplace_back(edit.name, edit.entry);
            continue;
        }
        onlyAppended = false;
        const auto gone = std::find_if(m_Published.begin(), m_Published.end(),
                                       [&](const auto& p) { return p.first == edit.name; });
        if (gone == m_Published.end())
            followed = false;
        else
            m_Published.erase(gone);
    }
    // A list changed other than through the World's operations is read whole.
    if (!followed || m_Published.size() != count) {
        m_Published.clear();
        m_Published.reserve(count);
        const wxArrayString entries = world->SelectorEntries();
        size_t i = 0;
        for (ListBox::compatibility_iterator node = world->GetObjects()->GetFirst(); node;
             node = node->GetNext())
            m_Published.emplace_back(node->GetData()->GetName(), entries[i++]);
        onlyAppended = false;
    }
    m_PublishedVersion = edits.Version();
    wxString text;
    for (size_t i = onlyAppended ? before : 0; i < m_Published.size(); ++i)
        text << m_Published[i].second << '\n';
    SetWindowTextProperty(m_Canvas->GetXWindow(), "_ZORV_OBJECTS", text, onlyAppended);
}

void ZorvFrame::OnFirstMove(wxMoveEvent& event) {
    // The window manager places the frame after it is shown; follow it once.
    if (!m_ControllerPlaced && IsShownOnScreen())
        PlaceController();
    event.Skip();
}

void ZorvFrame::PlaceController() {
    if (m_Controller == nullptr)
        return;
    const wxRect frame = GetScreenRect();
    const wxSize size = m_Controller->GetSize();
    const int gap = 8;
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    wxPoint at(frame.GetRight() + gap, frame.GetTop() + m_Canvas->GetPosition().y);
    if (at.x + size.x > area.GetRight())
        at.x = frame.GetLeft() - gap - size.x;
    if (at.x < area.GetLeft())
        at.x = area.GetRight() - size.x;  // no room on either side: the screen's right edge
    at.y = std::max(area.GetTop(), std::min(at.y, area.GetBottom() - size.y));
    m_Controller->Move(at);
    if (frame.GetPosition() != wxPoint(0, 0))
        m_ControllerPlaced = true;
}

void ZorvFrame::ShowDocumentTitle(const wxString& path, bool written) {
    const wxString name = wxFileName(path).GetFullName();
    SetTitle((written ? name : wxString::Format(_("%s (not saved)"), name)) +
             wxString::FromUTF8(" \xE2\x80\x94 ") + _("ZORVShape Surface Editor"));
}

void ZorvFrame::PublishStatus() {
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr || m_Canvas == nullptr || m_Canvas->GetXWindow() == 0)
        return;
    wxString fields;
    for (int i = 0; i < bar->GetFieldsCount(); ++i)
        fields << bar->GetStatusText(i) << '\n';
    SetWindowTextProperty(m_Canvas->GetXWindow(), "_ZORV_STATUS", fields);
    m_StatusPublished = true;
}

void ZorvFrame::PopulateBitmaps() {
    static const wxArtID kStock[11] = {
        wxART_NEW,   wxART_QUIT, wxART_FILE_OPEN, wxART_FILE_SAVE_AS, wxART_FILE_SAVE, wxART_COPY,
        wxART_PASTE, wxART_CUT,  wxART_DELETE,    wxART_GOTO_FIRST,   wxART_GOTO_LAST,
    };
    for (int i = 0; i < 11; ++i)
        m_Bitmaps[i] = wxArtProvider::GetBitmap(kStock[i], wxART_TOOLBAR);
    m_HelpBitmap = wxArtProvider::GetBitmap(wxART_HELP_BOOK, wxART_TOOLBAR);
    m_AboutBitmap = GetAboutBitmap();
    m_ColorBitmap = GetColorBitmap();
}

void ZorvFrame::InsertTool(size_t pos, int id, const wxBitmap& bitmap, const wxString& shortHelp) {
    m_ToolBar->InsertTool(pos, id, wxEmptyString, bitmap, wxNullBitmap, wxITEM_NORMAL,
                          wxEmptyString, wxEmptyString, nullptr);
    m_ToolBar->SetToolShortHelp(id, shortHelp);
}

void ZorvFrame::PopulateToolBar() {
    InsertTool(0, wxID_NEW, m_Bitmaps[0], _("New window is opened"));
    InsertTool(1, wxID_CLOSE, m_Bitmaps[1], _("The window is closed"));
    m_ToolBar->InsertSeparator(2);
    InsertTool(3, wxID_OPEN, m_Bitmaps[2], _("Open XML file"));
    InsertTool(4, wxID_SAVEAS, m_Bitmaps[3], _("Save AS XML file"));
    InsertTool(5, wxID_SAVE, m_Bitmaps[4], _("Save XML file"));
    m_ToolBar->InsertSeparator(6);
    InsertTool(7, wxID_COPY, m_Bitmaps[5], _("Copy"));
    InsertTool(8, wxID_PASTE, m_Bitmaps[6], _("Paste"));
    InsertTool(9, wxID_CUT, m_Bitmaps[7], _("Cut"));
    InsertTool(10, wxID_DELETE, m_Bitmaps[8], _("Delete object"));
    m_ToolBar->InsertSeparator(11);
    InsertTool(12, wxID_UNDO, m_Bitmaps[9], _("Undo"));
    InsertTool(13, wxID_REDO, m_Bitmaps[10], _("Redo"));
    m_ToolBar->InsertSeparator(14);
    InsertTool(15, WindowId::Color, m_ColorBitmap, _("Change color"));
    m_ToolBar->InsertSeparator(16);
    InsertTool(17, wxID_HELP, m_HelpBitmap, _("Help"));
    m_ToolBar->InsertSeparator(18);

    auto* slider =
        new wxSlider(m_ToolBar, WindowId::AlphaSlider, 100, 0, 100, wxDefaultPosition,
                     wxSize(200, wxDefaultCoord), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    m_ToolBar->InsertControl(19, slider, wxEmptyString);
    m_ToolBar->InsertSeparator(20);

    const wxString choices[] = {_("Coordinate system")};
    m_ComboObject = new wxComboBox(m_ToolBar, WindowId::ObjectSelector, wxEmptyString,
                                   wxDefaultPosition, wxDefaultSize, 1, choices,
                                   wxCB_DROPDOWN | wxCB_READONLY, wxDefaultValidator, "comboBox");
    DropDownAsList(m_ComboObject);
    m_ToolBar->InsertControl(21, m_ComboObject, wxEmptyString);

    m_ToolBar->Realize();
    SetToolBar(m_ToolBar);
}

namespace {

// One item with an empty help string and normal kind; the bitmap goes on before the append.
void AddItem(wxMenu* menu, int id, const wxString& label, const wxBitmap& bitmap = wxNullBitmap) {
    auto* item = new wxMenuItem(menu, id, label, wxEmptyString, wxITEM_NORMAL);
    if (bitmap.IsOk())
        item->SetBitmap(bitmap);
    menu->Append(item);
}

}  // namespace

void ZorvFrame::PopulateMenu() {
    // An empty label makes the toolkit supply the stock label and accelerator.
    m_ApplicationMenu = new wxMenu;
    AddItem(m_ApplicationMenu, wxID_NEW, wxEmptyString, m_Bitmaps[0]);
    m_ApplicationMenu->AppendSeparator();
    AddItem(m_ApplicationMenu, wxID_CLOSE, wxEmptyString, m_Bitmaps[1]);
    m_ApplicationMenu->AppendSeparator();
    AddItem(m_ApplicationMenu, wxID_OPEN, _("&Open XML"), m_Bitmaps[2]);
    AddItem(m_ApplicationMenu, wxID_SAVEAS, _("Sa&ve as XML"), m_Bitmaps[3]);
    AddItem(m_ApplicationMenu, wxID_SAVE, _("&Save XML"), m_Bitmaps[4]);
    AddItem(m_ApplicationMenu, wxID_ABOUT, _("&About"), m_AboutBitmap);

    auto* edit = new wxMenu;
    AddItem(edit, wxID_UNDO, _("&Undo"), m_Bitmaps[9]);
    AddItem(edit, wxID_REDO, _("&Redo"), m_Bitmaps[10]);
    edit->AppendSeparator();
    AddItem(edit, wxID_COPY, _("&Copy\tCtrl+C"), m_Bitmaps[5]);
    AddItem(edit, wxID_PASTE, _("&Paste\tCtrl+V"), m_Bitmaps[6]);
    AddItem(edit, wxID_CUT, _("&Cut\tCtrl+X"), m_Bitmaps[7]);
    edit->AppendSeparator();
    AddItem(edit, wxID_DELETE, _("&Delete object/control point"), m_Bitmaps[8]);

    // One item for each kind a command makes, in the order of their identifiers, sending the
    // kind's command code.
    auto* surface = new wxMenu;
    std::vector<const ShapeKind*> kinds;
    for (const ShapeKind& kind : ShapeKinds::All())
        if (kind.menuId != 0)
            kinds.push_back(&kind);
    std::sort(kinds.begin(), kinds.end(),
              [](const ShapeKind* a, const ShapeKind* b) { return a->menuId < b->menuId; });
    for (const ShapeKind* kind : kinds) {
        AddItem(surface, kind->menuId, kind->menuText);
        Bind(
            wxEVT_MENU, [this, code = kind->command](wxCommandEvent&) { ShapeCommand(code); },
            kind->menuId);
    }

    auto* text = new wxMenu;
    AddItem(text, WindowId::Text, "&Create text");
    auto* color = new wxMenu;
    AddItem(color, WindowId::Color, "&Add color");
    auto* exportMenu = new wxMenu;
    AddItem(exportMenu, WindowId::ExportJpeg, "Export as &JPEG with 100% of quality");
    AddItem(exportMenu, WindowId::ExportPng, "Export as &PNG");
    AddItem(exportMenu, WindowId::ExportBmp, "Export as &BMP");
    exportMenu->AppendSeparator();
    AddItem(exportMenu, WindowId::ExportObj, "Export scene as &OBJ");
    AddItem(exportMenu, WindowId::ExportStl, "Export scene as &STL");
    AddItem(exportMenu, WindowId::ExportGltf, "Export scene as &glTF");
    auto* help = new wxMenu;
    AddItem(help, wxID_HELP, wxEmptyString, m_HelpBitmap);

    auto* bar = new wxMenuBar;
    bar->Append(m_ApplicationMenu, "&Application");
    bar->Append(edit, "&Edit");
    bar->Append(surface, "&Surface");
    bar->Append(text, "&Text");
    bar->Append(color, "&Color");
    bar->Append(exportMenu, "E&xport Canvas");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    // Shortcuts that the items' labels do not show, so that the labels stay as they are: the
    // toolkit looks a key up here when no window has taken it.
    wxAcceleratorEntry shortcuts[] = {
        {wxACCEL_CTRL, 'Z', wxID_UNDO},
        {wxACCEL_CTRL, 'Y', wxID_REDO},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', wxID_REDO},
        {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', wxID_SAVEAS},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(shortcuts), shortcuts));
}

void ZorvFrame::SetStatusText(const wxString& text, int field) {
    wxFrame::SetStatusText(text, field);
    m_StatusPublished = false;
    PublishStatus();
}

void ZorvFrame::SetSceneCursor(wxStockCursor cursor) {
    wxSetCursor(wxCursor(cursor));
}

wxSize ZorvFrame::GetViewSize() const {
    return m_Canvas != nullptr ? m_Canvas->GetClientSize() : wxSize(0, 0);
}

void ZorvFrame::ShowMessage(const wxString& text, const wxString& caption, long style) {
    wxMessageBox(text, caption, style);
}
