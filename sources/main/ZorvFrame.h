// The main window: canvas, toolbar, menu bar and status bar, the command handlers, the
// current document path, and the status bar and message boxes through which its World talks.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

#include "scene/SceneView.h"

class wxColourData;
class wxComboBox;
class wxMenu;
class wxScrollEvent;
class wxToolBar;
class ZorvGLCanvas;

class ZorvFrame : public wxFrame, public SceneView, public SceneMessages {
public:
    // Builds the complete window and shows it; parent is null for the first window.
    explicit ZorvFrame(wxWindow* parent);

    // SceneView and SceneMessages.
    void SetStatusText(const wxString& text, int field = 0) override;
    void SetSceneCursor(wxStockCursor cursor) override;
    wxSize GetViewSize() const override;
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;

    // Command handlers (menu, toolbar and the context menu's copy, paste and cut).
    void OnNewWindow(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnNurbs(wxCommandEvent& event);
    void OnBezier(wxCommandEvent& event);
    void OnCylinder(wxCommandEvent& event);
    void OnSphere(wxCommandEvent& event);
    void OnCone(wxCommandEvent& event);
    void OnTeapot(wxCommandEvent& event);
    void OnTetrahedron(wxCommandEvent& event);
    void OnOctahedron(wxCommandEvent& event);
    void OnDodecahedron(wxCommandEvent& event);
    void OnIcosahedron(wxCommandEvent& event);
    void OnRombicDodecahedron(wxCommandEvent& event);
    void OnTorus(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnColor(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnExportScene(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void OnSliderScroll(wxScrollEvent& event);
    void OnComboObject(wxCommandEvent& event);

    // The document procedures behind Open, Save and Save As, after the file dialog.
    // OpenDocument changes nothing (scene, path, Save item) unless the document is sound.
    bool OpenDocument(const wxString& path);
    // Assembles the scene line and writes the document; returns whether the line was made.
    bool WriteDocument(const wxString& path);

    ZorvGLCanvas* GetCanvas() const { return m_Canvas; }
    wxComboBox* GetComboObject() const { return m_ComboObject; }
    wxMenu* GetApplicationMenu() const { return m_ApplicationMenu; }
    const wxString& GetFileName() const { return m_FileName; }

protected:
    // The modal questions of the commands, one place each so that tests can answer them.
    // AskPath: a file dialog; true with path set when confirmed.
    virtual bool AskPath(const wxString& message, const wxString& defaultFile,
                         const wxString& wildcard, long style, wxString& path);
    // AskColour: the colour dialog on data; true when confirmed.
    virtual bool AskColour(wxColourData& data);
    // AskText: the text entry; empty when cancelled.
    virtual wxString AskText();
    // AskReplace: whether an existing file may be replaced (yes or no); asked when the name
    // the file dialog confirmed was completed with an extension.
    virtual bool AskReplace(const wxString& path);

private:
    // A save dialog with overwrite prompt; a typed name without extension gets `extension`
    // (".xml", ".png", ...), one with an extension is kept as typed.
    bool AskSavePath(const wxString& message, const wxString& defaultFile, const wxString& wildcard,
                     const wxString& extension, wxString& path);
    void PopulateBitmaps();
    void PopulateToolBar();
    void PopulateMenu();
    void ShapeCommand(int code);
    void InsertTool(size_t pos, int id, const wxBitmap& bitmap, const wxString& shortHelp);

    ZorvGLCanvas* m_Canvas;
    wxMenu* m_ApplicationMenu;
    wxString m_FileName;
    wxToolBar* m_ToolBar;
    wxComboBox* m_ComboObject;
    wxBitmap m_Bitmaps[11];
    wxBitmap m_HelpBitmap;
    wxBitmap m_AboutBitmap;
    wxBitmap m_ColorBitmap;

    wxDECLARE_EVENT_TABLE();
};
