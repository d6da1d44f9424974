// The object selector's item side without a window: a wxItemContainer over a wxArrayString,
// so that tests and benchmarks refill the selector through the World's own code path.
#pragma once

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>

class ItemList : public wxItemContainer {
public:
    unsigned int GetCount() const override { return static_cast<unsigned int>(m_Items.size()); }
    wxString GetString(unsigned int n) const override { return m_Items[n]; }
    void SetString(unsigned int n, const wxString& s) override { m_Items[n] = s; }
    int GetSelection() const override { return wxNOT_FOUND; }
    void SetSelection(int) override {}

    wxArrayString m_Items;
    int m_Insertions = 0;  // calls that added entries

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void**,
                      wxClientDataType) override {
        ++m_Insertions;
        if (pos == m_Items.size()) {
            for (unsigned int i = 0; i < items.GetCount(); ++i)
                m_Items.push_back(items[i]);
        } else {
            for (unsigned int i = 0; i < items.GetCount(); ++i)
                m_Items.insert(m_Items.begin() + pos + i, items[i]);
        }
        return static_cast<int>(pos + items.GetCount() - 1);
    }
    void DoSetItemClientData(unsigned int, void*) override {}
    void* DoGetItemClientData(unsigned int) const override { return nullptr; }
    void DoClear() override { m_Items.clear(); }
    void DoDeleteOneItem(unsigned int n) override { m_Items.erase(m_Items.begin() + n); }
};
