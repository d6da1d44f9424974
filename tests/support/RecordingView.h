// A SceneView and SceneMessages that remember what the scene showed, for tests.
#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "scene/SceneView.h"

class RecordingView : public SceneView, public SceneMessages {
public:
    struct Message {
        wxString text, caption;
        long style;
    };

    void SetStatusText(const wxString& text, int field) override;
    void SetSceneCursor(wxStockCursor cursor) override { m_Cursor = cursor; }
    wxSize GetViewSize() const override { return m_ViewSize; }
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;

    // Latest text of status field 0..4.
    wxString Field(int field) const { return m_Fields[field]; }
    void ClearFields();

    wxString m_Fields[5];
    std::vector<std::pair<int, wxString>> m_StatusLog;  // every write, in order
    std::vector<Message> m_Messages;
    wxStockCursor m_Cursor = wxCURSOR_NONE;
    wxSize m_ViewSize{1024, 768};
};
