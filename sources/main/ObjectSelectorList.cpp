// The object selector's own drop-down list for large scenes (see ObjectSelectorList.h).
#include "main/ObjectSelectorList.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/vlbox.h>
#include <wx/window.h>

#include "main/NativeWindow.h"

namespace {

// Space around a row's text, in pixels.
constexpr int kPadX = 6;
constexpr int kPadY = 3;
// How many of the longest entries are measured for the list's width: entries differ in their
// kind's label and in digits, so the widest is among the longest.
constexpr size_t kMeasured = 64;

}  // namespace

class ObjectSelectorList::Rows : public wxVListBox {
public:
    // The row height is worked out once, after the base window exists to supply its font's
    // character height: 17 pixels of text give 17 + 2 * 3 = 23.
    Rows(ObjectSelectorList* owner, wxArrayString& entries)
        : wxVListBox(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxBORDER_NONE | wxWANTS_CHARS),
          m_Owner(owner),
          m_RowHeight(GetCharHeight() + 2 * kPadY) {
        // Swapping takes the strings without copying them and must come before SetItemCount, which
        // reads the new size.
        m_Entries.swap(entries);
        SetItemCount(m_Entries.size());
        Bind(wxEVT_MOTION, &Rows::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &Rows::OnLeftUp, this);
        Bind(wxEVT_KEY_DOWN, &Rows::OnKeyDown, this);
    }

    const wxString& Entry(size_t row) const { return m_Entries[row]; }
    const wxArrayString& Entries() const { return m_Entries; }
    int RowHeight() const { return m_RowHeight; }

    // The width of the widest entry's row, measured on the longest entries alone.
    int WidestRow() const {
        size_t longest = 0;
        for (const wxString& e : m_Entries)
            longest = std::max(longest, e.length());
        int widest = 0;
        size_t measured = 0;
        for (size_t i = 0; i < m_Entries.size() && measured < kMeasured; ++i) {
            // Only entries at most one character shorter than the longest are measured: with a
            // longest of 12, lengths 11 and 12 count and 10 is skipped. Adding 1 on the left
            // avoids an unsigned wrap when longest is 0.
            if (m_Entries[i].length() + 1 < longest)
                continue;
            widest = std::max(widest, GetTextExtent(m_Entries[i]).x);
            ++measured;
        }
        return widest + 2 * kPadX;
    }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override {
        dc.SetFont(GetFont());
        dc.SetTextForeground(IsSelected(row)
                                 ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                 : GetForegroundColour());
        dc.DrawText(m_Entries[row], rect.x + kPadX, rect.y + kPadY);
    }
    wxCoord OnMeasureItem(size_t) const override { return m_RowHeight; }

private:
    // The row under the pointer is highlighted, as in a drop-down list.
    void OnMotion(wxMouseEvent& event) {
        const int row = VirtualHitTest(event.GetPosition().y);
        // Movement within the highlighted row changes nothing, and below the last row the
        // highlight stays where it was.
        if (row != wxNOT_FOUND && row != GetSelection())
            SetSelection(row);
        event.Skip();
    }
    void OnLeftUp(wxMouseEvent& event) {
        const int row = VirtualHitTest(event.GetPosition().y);
        if (row != wxNOT_FOUND)
            m_Owner->Choose(row);
        else
            event.Skip();
    }
    void OnKeyDown(wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                // With no row highlighted this passes wxNOT_FOUND, which closes the list without a
                // choice.
                m_Owner->Choose(GetSelection());
                return;
            case WXK_ESCAPE:
                m_Owner->Choose(wxNOT_FOUND);
                return;
            default:
                event.Skip();
        }
    }

    ObjectSelectorList* m_Owner;
    wxArrayString m_Entries;
    int m_RowHeight;
};

ObjectSelectorList::ObjectSelectorList(wxWindow* parent, wxArrayString& entries, int current,
                                       std::function<void(const wxString&)> chosen,
                                       std::function<void()> closed)
    : wxPopupTransientWindow(parent, wxBORDER_SIMPLE),
      m_Rows(new Rows(this, entries)),
      m_Chosen(std::move(chosen)),
      m_Closed(std::move(closed)) {
    MarkAsDropDown(this);
    // An index outside the list, wxNOT_FOUND included, leaves no row highlighted.
    if (current >= 0 && static_cast<size_t>(current) < m_Rows->GetItemCount())
        m_Rows->SetSelection(current);
}

void ObjectSelectorList::DropDownFrom(wxWindow* below) {
    const wxRect anchor = below->GetScreenRect();
    const int display = wxDisplay::GetFromWindow(below);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int rowHeight = m_Rows->RowHeight();
    const int spaceBelow = screen.GetBottom() - anchor.GetBottom();
    const int spaceAbove = anchor.GetTop() - screen.GetTop();
    const bool down = spaceBelow >= spaceAbove;
    const int border = GetSize().y - GetClientSize().y;
    // One row is the least space assumed, however little the screen leaves. With 301 pixels free,
    // a border of 2 and rows of 20, space is 299 and 14 whole rows fit, so the client area is at
    // most 280 high.
    const int space = std::max(rowHeight, (down ? spaceBelow : spaceAbove) - border);
    const size_t rows =
        std::min(m_Rows->GetItemCount(), static_cast<size_t>(std::max(1, space / rowHeight)));
    // Width is set aside for the scrollbar only when some rows do not fit; otherwise it would
    // cover the end of the widest entry.
    const int scrollbar =
        rows < m_Rows->GetItemCount() ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    const wxSize client(std::max(anchor.width - border, m_Rows->WidestRow() + scrollbar),
                        static_cast<int>(rows) * rowHeight);
    SetClientSize(client);
    m_Rows->SetSize(client);
    // The outer height is read only after the client size is set, because opening upwards places
    // the window by it: an anchor top of 800 and a height of 282 give y = 518, ending just above
    // the selector.
    const int height = GetSize().y;
    SetPosition(wxPoint(anchor.x, down ? anchor.GetBottom() + 1 : anchor.GetTop() - height));
    // Scrolling comes after the resize, since how far the list can scroll depends on how many rows
    // it shows.
    const int highlighted = m_Rows->GetSelection();
    if (highlighted != wxNOT_FOUND)
        m_Rows->ScrollToRow(static_cast<size_t>(highlighted));
    // Passing the rows as the window to focus lets Return and Escape reach OnKeyDown.
    Popup(m_Rows);
}

const wxArrayString& ObjectSelectorList::GetEntries() const {
    return m_Rows->Entries();
}

int ObjectSelectorList::GetHighlighted() const {
    return m_Rows->GetSelection();
}

void ObjectSelectorList::Choose(int row) {
    const bool chosen = row >= 0 && static_cast<size_t>(row) < m_Rows->GetItemCount();
    // The entry is copied before the list closes, so the text handed to m_Chosen does not depend
    // on the rows or on what the closed callback does.
    const wxString entry = chosen ? m_Rows->Entry(static_cast<size_t>(row)) : wxString();
    Dismiss();  // the toolkit calls OnDismiss only when the list closes by itself
    Closed();
    if (chosen && m_Chosen)
        m_Chosen(entry);
}

void ObjectSelectorList::OnDismiss() {
    Closed();
}

void ObjectSelectorList::Closed() {
    // Closed by a click outside, a key or a choice: once, and gone at the next idle time.
    if (!m_Closed)
        return;
    // m_Closed doubles as the mark that the list is still open. It is emptied before the callback
    // runs, so a second call, even from inside that callback, returns at the check above. The
    // explicit nullptr is needed because a moved-from std::function may still hold something.
    const std::function<void()> closed = std::move(m_Closed);
    m_Closed = nullptr;
    // Destruction is deferred because this can run inside a mouse or key handler of the rows, a
    // child window that would be deleted along with the list.
    wxTheApp->ScheduleForDestruction(this);
    closed();
}
