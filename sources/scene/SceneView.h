// The two small interfaces through which the scene reaches its window: the status bar
// (and the pointer and view size that go with it) and message boxes. The main frame
// implements both; tests substitute recorders. Either may be null: nothing is shown then.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class SceneView {
public:
    virtual ~SceneView() = default;
    // Field 1 to 4 of the main frame's status bar.
    virtual void SetStatusText(const wxString& text, int field) = 0;
    // The application-wide pointer shape.
    virtual void SetSceneCursor(wxStockCursor cursor) = 0;
    // The canvas's current client size in pixels.
    virtual wxSize GetViewSize() const = 0;
};

class SceneMessages {
public:
    virtual ~SceneMessages() = default;
    // A modal message box without parent; style as for wxMessageBox.
    virtual void ShowMessage(const wxString& text, const wxString& caption, long style) = 0;
};
