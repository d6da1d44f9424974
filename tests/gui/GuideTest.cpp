// The user guide that the Help window shows (the copy built into the program) against the
// menu bar of a real main window: the guide's Menus section has one heading per menu and names
// every item of that menu in bold, and names no item the menu lacks.
#include <map>
#include <set>

#include <wx/menu.h>
#include <wx/regex.h>

#include "GuiHarness.h"
#include "main/Resources.h"

namespace {

using Labels = std::map<wxString, std::set<wxString>>;  // menu -> item labels

wxString PlainText(wxString html) {
    wxRegEx("<[^>]*>").ReplaceAll(&html, "");
    html.Replace("&lt;", "<");
    html.Replace("&gt;", ">");
    html.Replace("&quot;", "\"");
    html.Replace("&amp;", "&");
    wxRegEx("[[:space:]]+").ReplaceAll(&html, " ");
    return html.Strip(wxString::both);
}

// The Menus section: each <h3> heading is a menu, each <b>...</b> under it an item.
Labels GuideMenus(const wxString& guide) {
    const int start = guide.Find("<a name=\"menus\">");
    const int end = guide.Find("<a name=\"toolbar\">");
    Labels labels;
    if (start == wxNOT_FOUND || end == wxNOT_FOUND || end < start)
        return labels;
    wxString section = guide.Mid(start, end - start);
    wxRegEx heading("<h3>(.*?)</h3>", wxRE_ADVANCED);
    wxRegEx bold("<b>(.*?)</b>", wxRE_ADVANCED);
    wxString menu;
    while (!section.empty()) {
        size_t at = 0, length = 0;
        const bool nextHeading = heading.Matches(section) && heading.GetMatch(&at, &length, 0);
        const wxString part = nextHeading ? section.Left(at) : section;
        if (!menu.empty()) {
            wxString rest = part;
            size_t b = 0, bl = 0;
            while (bold.Matches(rest) && bold.GetMatch(&b, &bl, 0)) {
                labels[menu].insert(PlainText(bold.GetMatch(rest, 1)));
                rest = rest.Mid(b + bl);
            }
        }
        if (!nextHeading)
            break;
        menu = PlainText(heading.GetMatch(section, 1));
        labels[menu];
        section = section.Mid(at + length);
    }
    return labels;
}

Labels BarMenus(wxMenuBar* bar) {
    Labels labels;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        std::set<wxString>& items = labels[bar->GetMenuLabelText(i)];
        for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            if (!item->IsSeparator())
                items.insert(item->GetItemLabelText());
    }
    return labels;
}

}  // namespace

TEST_F(GuiTest, GuideNamesEveryMenuItemAndNoOther) {
    const Labels guide = GuideMenus(GetEmbeddedGuide());
    const Labels menus = BarMenus(m_Frame->GetMenuBar());
    ASSERT_GE(menus.size(), 7u);
    for (const auto& [menu, items] : menus) {
        SCOPED_TRACE(menu);
        const auto described = guide.find(menu);
        ASSERT_NE(described, guide.end()) << "the guide has no heading for the menu";
        for (const wxString& item : items)
            EXPECT_EQ(described->second.count(item), 1u) << "the guide does not name " << item;
        for (const wxString& named : described->second)
            EXPECT_EQ(items.count(named), 1u) << "the guide names " << named << ", not in the menu";
    }
    for (const auto& [menu, items] : guide)
        EXPECT_EQ(menus.count(menu), 1u) << "the guide describes a menu " << menu;
}
