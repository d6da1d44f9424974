// The object selector's list of a large scene: a drop-down window of its own under the
// selector, drawing only the rows in view. GTK's combo box makes a widget of every row of its
// drop-down menu and, dropped down as a list, measures every row and sizes its window to all of
// them (seconds at 10,000 rows, a window taller than X allows at 100,000); this list costs
// the same at any length. A row is chosen by a click or Return, the list closes on Escape or
// a click outside, and the row of the entry shown in the selector starts out highlighted.
#pragma once

#include <functional>

#include <wx/arrstr.h>
#include <wx/popupwin.h>

class wxWindow;

class ObjectSelectorList : public wxPopupTransientWindow {
public:
    // entries: the list, in order, taken over (left empty); current: the row to highlight and show
    // (or wxNOT_FOUND); chosen: called with the entry chosen, after the list has closed; closed:
    // called when the list closes, chosen or not.
    ObjectSelectorList(wxWindow* parent, wxArrayString& entries, int current,
                       std::function<void(const wxString&)> chosen, std::function<void()> closed);

    // Drops the list down from under below (above it when the screen has more room there),
    // at least as wide as below and as wide as its widest entry.
    void DropDownFrom(wxWindow* below);

    // Closes the list; with a row, chooses that row's entry, as a click on it or Return does
    // (wxNOT_FOUND: closed without a choice, as by Escape).
    void Choose(int row);

    // The list's entries, and the row highlighted (wxNOT_FOUND for none).
    const wxArrayString& GetEntries() const;
    int GetHighlighted() const;

private:
    class Rows;
    void OnDismiss() override;
    // Tells the frame, once, and has the window destroyed at the next idle time.
    void Closed();

    Rows* m_Rows;
    std::function<void(const wxString&)> m_Chosen;
    std::function<void()> m_Closed;
};
