// Records the scene's status texts, pointer changes and message boxes for the tests.
#include "RecordingView.h"

void RecordingView::SetStatusText(const wxString& text, int field) {
    if (field >= 0 && field < 5)
        m_Fields[field] = text;
    m_StatusLog.emplace_back(field, text);
}

void RecordingView::ShowMessage(const wxString& text, const wxString& caption, long style) {
    m_Messages.push_back({text, caption, style});
}

void RecordingView::ClearFields() {
    for (auto& f : m_Fields)
        f.clear();
    m_StatusLog.clear();
}
