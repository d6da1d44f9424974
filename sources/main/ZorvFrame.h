// The main window: canvas, toolbar, menu bar and status bar, the command handlers, the
// current document path, and the status bar and message boxes through which its World talks.
#pragma once

#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "scene/SceneView.h"

class wxColourData;
class wxComboBox;
class wxMenu;
class wxScrollEvent;
class wxToolBar;
class ObjectSelectorList;
class ZorvControl;
class ZorvGLCanvas;

class ZorvFrame : public wxFrame, public SceneView, public SceneMessages {
public:
    // Builds the complete window and shows it. Main windows are given no parent: the toolkit
    // destroys a window's top-level children with it, and a window opened from another must
    // outlive it.
    explicit ZorvFrame(wxWindow* parent);

    // SceneView and SceneMessages.
    void SetStatusText(const wxString& text, int field = 0) override;
    void SetSceneCursor(wxStockCursor cursor) override;
    wxSize GetViewSize() const override;
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;

    // Command handlers (menu, toolbar and the context menu's copy, paste and cut).
    void OnNewWindow(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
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
    void OnComboCloseUp(wxCommandEvent& event);

    // The document procedures behind Open, Save and Save As, after the file dialog.
    // OpenDocument changes nothing (scene, path, Save item) unless the document is sound.
    bool OpenDocument(const wxString& path);
    // Assembles the scene line and writes the document; returns whether the line was made.
    bool WriteDocument(const wxString& path);
    // Files dropped onto the canvas: one is opened as Open opens the file chosen in its
    // dialog; several are refused with a message (which one was meant cannot be told).
    void OpenDropped(const wxArrayString& files);

    // Gives the keyboard focus back to the canvas, so that its keys work after a toolbar
    // control, a menu command or a dialog has had it.
    void FocusCanvas();
    // Brings the object selector up to the scene's list, following the World's list edits;
    // opening: the list is being dropped down. GTK sizes the popup before the drop-down event
    // arrives, so a list the selector can hold at once is kept current as the scene changes.
    void SyncObjectSelector(bool opening = false);
    // Whether the selector drops down its own list (ObjectSelectorList) rather than GTK's:
    // for a scene of more objects than GTK's list is quick with.
    bool UsesSelectorList() const;
    // The selector's own list, while it is dropped down; null otherwise.
    ObjectSelectorList* GetSelectorList() const { return m_SelectorList; }

    ZorvGLCanvas* GetCanvas() const { return m_Canvas; }
    ZorvControl* GetController() const { return m_Controller; }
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
    void OnIdle(wxIdleEvent& event);
    void OnFirstMove(wxMoveEvent& event);
    // The controller goes beside the frame, away from the canvas centre where new objects
    // appear; on the left when the display has no room on the right.
    void PlaceController();
    // The title names the document Save writes to: after a successful Open, a Save As and a
    // successful Save. Until the file holds the scene (written false: the Save As failed) the
    // name is marked as not saved.
    void ShowDocumentTitle(const wxString& path, bool written);
    // The status fields as an X window property of the canvas (_ZORV_STATUS, one line per
    // field), for scripts and desktop tests that drive the program from outside.
    void PublishStatus();
    // The scene's objects as an X window property of the canvas (_ZORV_OBJECTS, one selector
    // entry a line), kept up to date at idle time from the World's record of its list edits.
    void PublishObjects();
    // Drops the selector's own list down, of the scene's entries, with the one shown in the
    // selector highlighted; the entry chosen from it is shown in the selector alone and
    // selected in the World.
    void DropDownSelectorList();
    void ChooseFromSelectorList(const wxString& entry);

    ZorvGLCanvas* m_Canvas;
    wxMenu* m_ApplicationMenu;
    wxString m_FileName;
    wxToolBar* m_ToolBar;
    wxComboBox* m_ComboObject;
    wxBitmap m_Bitmaps[11];
    wxBitmap m_HelpBitmap;
    wxBitmap m_AboutBitmap;
    wxBitmap m_ColorBitmap;
    ZorvControl* m_Controller;
    // The scene's objects as last published (identity number and selector entry), and the
    // version of the World's list edits they follow up to.
    std::vector<std::pair<unsigned int, wxString>> m_Published;
    unsigned long long m_PublishedVersion = ~0ull;
    bool m_Written;  // whether the last WriteDocument wrote the file
    bool m_StatusPublished;
    // The identity numbers of the selector's entries, and the list edits it follows up to.
    std::vector<unsigned int> m_SelectorNames;
    unsigned long long m_SelectorVersion = ~0ull;
    // The selector does not hold the scene's list: a large scene's list is its own list's,
    // made when it drops down, and GTK's holds at most the entry chosen from it.
    bool m_SelectorDeferred;
    // The selector still holds the entry a new window starts with, not the scene's list.
    bool m_SelectorInitial;
    // Lists up to this long are GTK's, kept current as the scene changes; a longer one is
    // the selector's own list, made when it drops down.
    static constexpr size_t kEagerSelectorRows = 1000;
    ObjectSelectorList* m_SelectorList = nullptr;
    // Waits for the press that dropped the selector down to be released before its own list
    // comes up: the release, outside the list, would close it again.
    wxTimer m_SelectorListWait;
    static constexpr int kSelectorListWaitMs = 15;
    // More edits than this between two idle times are a new list.
    static constexpr size_t kSelectorEdits = 64;
    bool m_ControllerPlaced;

    wxDECLARE_EVENT_TABLE();
};
