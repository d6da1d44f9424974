// The main window as built: title, client size, status bar, toolbar and menu bar contents,
// and the frame commands that need no pointer (new window, colour, text, opacity, selector).
#include <string>

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/toolbar.h>

#include "GuiHarness.h"
#include "DocumentLiterals.h"
#include "main/ObjectSelectorList.h"
#include "main/WindowIds.h"
#include "main/ZorvApp.h"
#include "objects/Object.h"
#include "scene/Commands.h"
#include "shapes/Quadric.h"

// Last: its macros (None, Bool, Status) would rename the test framework's names.
#include <X11/Xlib.h>

namespace {

// One expected toolbar slot. The position is the index given to GetToolByPos, so separators and
// controls take a row as well as ordinary tools.
struct ToolRow {
    int position;
    int id;  // wxID_SEPARATOR for separators, the control's id for controls
    // Read for ordinary tools alone: the checking loop moves on at a separator or a control before
    // it gets here, so those rows leave it empty.
    const char* shortHelp;
};

// The length of this table is compared with the toolbar's tool count, so it must list every slot.
// A tool put in the middle shifts all later positions, including the literal 19 (slider) and 21
// (selector) that the tests below use.
const ToolRow kToolbar[] = {
    {0, wxID_NEW, "New window is opened"},
    {1, wxID_CLOSE, "The window is closed"},
    {2, wxID_SEPARATOR, ""},
    {3, wxID_OPEN, "Open XML file"},
    {4, wxID_SAVEAS, "Save AS XML file"},
    {5, wxID_SAVE, "Save XML file"},
    {6, wxID_SEPARATOR, ""},
    {7, wxID_COPY, "Copy"},
    {8, wxID_PASTE, "Paste"},
    {9, wxID_CUT, "Cut"},
    {10, wxID_DELETE, "Delete object"},
    {11, wxID_SEPARATOR, ""},
    {12, wxID_UNDO, "Undo"},
    {13, wxID_REDO, "Redo"},
    {14, wxID_SEPARATOR, ""},
    {15, WindowId::Color, "Change color"},
    {16, wxID_SEPARATOR, ""},
    {17, wxID_HELP, "Help"},
    {18, wxID_SEPARATOR, ""},
    {19, WindowId::AlphaSlider, ""},
    {20, wxID_SEPARATOR, ""},
    {21, WindowId::ObjectSelector, ""},
};

// Menu labels as the frame stores them; stock items ("") get the toolkit's label.
struct MenuRow {
    // Zero-based place of the menu in the bar. It also decides the bitmap check: items of menus 0
    // and 1 must have one, the others must not.
    int menu;
    // Items are looked up by this identifier within their menu, so the order of the rows proves
    // nothing about the order of the items.
    int id;
    // Compared with GetItemLabel, which keeps the mnemonic ampersand and the accelerator after the
    // tab, so the whole raw string has to match.
    const char* label;
};

// An item without a row here goes unchecked by the loop. New, Close and Help have none, because
// their text comes from the toolkit and is compared separately without mnemonics.
const MenuRow kMenus[] = {
    {0, wxID_OPEN, "&Open XML"},
    {0, wxID_SAVEAS, "Sa&ve as XML"},
    {0, wxID_SAVE, "&Save XML"},
    {0, wxID_ABOUT, "&About"},
    {1, wxID_UNDO, "&Undo"},
    {1, wxID_REDO, "&Redo"},
    {1, wxID_COPY, "&Copy\tCtrl+C"},
    {1, wxID_PASTE, "&Paste\tCtrl+V"},
    {1, wxID_CUT, "&Cut\tCtrl+X"},
    {1, wxID_DELETE, "&Delete object/control point"},
    {2, WindowId::Nurbs, "&NURBS"},
    {2, WindowId::Bezier, "&BEZIER"},
    {2, WindowId::Cylinder, "&Cylinder"},
    {2, WindowId::Sphere, "&Sphere"},
    {2, WindowId::Cone, "Co&ne"},
    {2, WindowId::Teapot, "T&eapot"},
    {2, WindowId::Tetrahedron, "&Treahedron"},
    {2, WindowId::Octahedron, "&Ocatahedron"},
    {2, WindowId::Dodecahedron, "&Dodecahedron"},
    {2, WindowId::Icosahedron, "&Icosahedron"},
    {2, WindowId::RhombicDodecahedron, "&Rhombic dodecahedron"},
    {2, WindowId::Torus, "Tor&us"},
    {3, WindowId::Text, "&Create text"},
    {4, WindowId::Color, "&Add color"},
    {5, WindowId::ExportJpeg, "Export as &JPEG with 100% of quality"},
    {5, WindowId::ExportPng, "Export as &PNG"},
    {5, WindowId::ExportBmp, "Export as &BMP"},
};

}  // namespace

// Checks the state before any command has run, then opens a second frame to tell what windows
// share (the GL context) from what each one owns (its world).
TEST_F(GuiTest, FreshWindowHasTitleSizeStatusAndSharedContext) {
    EXPECT_EQ(m_Frame->GetTitle(), "ZORVShape Surface Editor");
    EXPECT_EQ(CanvasSize(), wxSize(1024, 768));
    EXPECT_EQ(m_Frame->GetClientSize(), wxSize(1024, 768));
    wxStatusBar* status = m_Frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 5);
    EXPECT_EQ(Field(0), "Doble-buffer supported: YES");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Field(i), "") << "field " << i;
    EXPECT_TRUE(m_Frame->GetFileName().empty());

    // Every window draws through the one context; a second window makes no other.
    ZorvGLContext* first = GetSharedContext(m_Frame->GetCanvas());
    ASSERT_NE(first, nullptr);
    auto* second = new TestFrame;
    // The native X window comes into being only when the toolkit realizes the canvas, some time
    // after the constructor returns, so the context is asked for after this wait.
    WaitFor([&] { return second->GetCanvas()->GetXWindow() != 0; }, "the second window's canvas");
    EXPECT_EQ(GetSharedContext(second->GetCanvas()), first);
    EXPECT_NE(second->GetCanvas()->GetWorld(), m_Frame->GetCanvas()->GetWorld());
    // This frame was created by the test itself and is not m_Frame, so the test has to destroy it.
    DestroyNow(second);
}

// Picture rows count from the top, so the rectangle from (0, 384) to (512, 768) is the lower left
// quarter and the one from (512, 0) to (1024, 384) the upper right.
TEST_F(GuiTest, PaintShowsGreyBackgroundAndTheAxisStretchedToTheWindow) {
    const Picture square = Painted();
    EXPECT_TRUE(square.IsBackground(square.At(512, 384)));
    EXPECT_TRUE(square.IsBackground(square.At(5, 5)));
    // The axis sits at (-20, -20): lower left, in view-relative terms (the aspect stays 1,
    // so the picture stretches with the window).
    const int axisSquare = square.CountNonBackground(0, 384, 512, 768);
    // A lower bound rather than an exact count; the exact number is kept in axisSquare only to be
    // compared with the narrow window's.
    EXPECT_GT(axisSquare, 50);
    EXPECT_EQ(square.CountNonBackground(512, 0, 1024, 384), 0);

    // Only the width changes, from 1024 to 600, so the middle column moves from 512 to 300 and the
    // rectangles below are cut there, while the middle row stays at 384.
    m_Frame->SetClientSize(600, 768);
    WaitFor([&] { return CanvasSize() == wxSize(600, 768); }, "the canvas to take the new size");
    Settle();
    // Checked again because events handled while settling could still have changed the size, and
    // the pixel rectangles below hold for 600 by 768 only.
    ASSERT_EQ(CanvasSize(), wxSize(600, 768));
    const Picture narrow = Painted();
    EXPECT_EQ(narrow.Width(), 600);
    EXPECT_GT(narrow.CountNonBackground(0, 384, 300, 768), 20);
    EXPECT_EQ(narrow.CountNonBackground(300, 0, 600, 384), 0);
    // Squeezed horizontally: fewer axis pixels, same vertical extent.
    EXPECT_LT(narrow.CountNonBackground(0, 384, 300, 768), axisSquare);
}

TEST_F(GuiTest, ToolbarHoldsEveryToolSeparatorAndControlInOrder) {
    wxToolBar* bar = m_Frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Stops the test on a different count, since every later position would then be compared with
    // the wrong row. The table has 22 rows, positions 0 to 21.
    ASSERT_EQ(bar->GetToolsCount(), WXSIZEOF(kToolbar));
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(24, 24));
    for (const ToolRow& row : kToolbar) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(row.position);
        ASSERT_NE(tool, nullptr) << row.position;
        if (row.id == wxID_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator()) << row.position;
            continue;
        }
        EXPECT_EQ(tool->GetId(), row.id) << row.position;
        // For a control the loop checks the identifier alone; the slider and the combo box are
        // examined one by one after it.
        if (tool->IsControl())
            continue;
        EXPECT_EQ(tool->GetShortHelp(), row.shortHelp) << row.position;
        EXPECT_EQ(tool->GetLabel(), "") << row.position;
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << row.position;
    }
    auto* slider = dynamic_cast<wxSlider*>(bar->GetToolByPos(19)->GetControl());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 100);
    EXPECT_EQ(slider->GetName(), "slider");
    wxComboBox* combo = m_Frame->GetComboObject();
    // The same pointer, not merely an equal control: what the frame hands out as its combo box is
    // the one placed in the toolbar.
    EXPECT_EQ(bar->GetToolByPos(21)->GetControl(), combo);
    ASSERT_EQ(combo->GetCount(), 1u);
    // The bare name is what a new window starts with. Once the list is refilled, entries read
    // name::number, as the test of the shape commands expects.
    EXPECT_EQ(combo->GetString(0), "Coordinate system");
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    EXPECT_EQ(combo->GetName(), "comboBox");
}

// Titles are compared by position, items by identifier within their menu, and the places of three
// surface items by index.
TEST_F(GuiTest, MenuBarHoldsSevenMenusWithTheirLabels) {
    wxMenuBar* bar = m_Frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"&Application", "&Edit",          "&Surface", "&Text",
                            "&Color",       "E&xport Canvas", "&Help"};
    // Must hold before the loop, which asks for the labels of menus 0 to 6.
    ASSERT_EQ(bar->GetMenuCount(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    EXPECT_EQ(bar->GetMenu(0), m_Frame->GetApplicationMenu());
    for (const MenuRow& row : kMenus) {
        wxMenuItem* item = bar->GetMenu(row.menu)->FindItem(row.id);
        ASSERT_NE(item, nullptr) << row.label;
        EXPECT_EQ(item->GetItemLabel(), row.label);
        // Only the Application and Edit items (and Help) carry bitmaps.
        EXPECT_EQ(item->GetBitmap().IsOk(), row.menu < 2) << row.label;
    }
    // The rhombic dodecahedron stands between the icosahedron and the torus.
    wxMenu* surface = bar->GetMenu(2);
    // Positions count from zero over all entries of the menu: NURBS is 0, BEZIER 1, Cylinder 2 and
    // so on, which puts the icosahedron at 9 and the torus at 11.
    EXPECT_EQ(surface->FindItemByPosition(10)->GetId(), WindowId::RhombicDodecahedron);
    EXPECT_EQ(surface->FindItemByPosition(9)->GetId(), WindowId::Icosahedron);
    EXPECT_EQ(surface->FindItemByPosition(11)->GetId(), WindowId::Torus);
    // Empty labels took the toolkit's stock labels.
    EXPECT_EQ(bar->GetMenu(0)->FindItem(wxID_NEW)->GetItemLabelText(), "New");
    // GetItemLabelText drops mnemonics and accelerators, so the comparison does not depend on how
    // the toolkit decorates its stock labels.
    EXPECT_EQ(bar->GetMenu(0)->FindItem(wxID_CLOSE)->GetItemLabelText(), "Close");
    EXPECT_EQ(bar->GetMenu(6)->FindItem(wxID_HELP)->GetItemLabelText(), "Help");
    EXPECT_TRUE(bar->GetMenu(6)->FindItem(wxID_HELP)->GetBitmap().IsOk());
    // Saving is enabled in a new window even though it has no file name yet.
    EXPECT_TRUE(m_Frame->GetApplicationMenu()->IsEnabled(wxID_SAVE));
}

TEST_F(GuiTest, NewWindowIsATopLevelWindowOfItsOwnThatOutlivesTheFirst) {
    const size_t before = wxTopLevelWindows.GetCount();
    Command(wxID_NEW);
    ASSERT_GT(wxTopLevelWindows.GetCount(), before);
    ZorvFrame* second = nullptr;
    // The new frame is not returned by the command, so it is found in the toolkit's list as the
    // ZorvFrame that is not m_Frame.
    for (wxWindow* w : wxTopLevelWindows)
        if (w != m_Frame && dynamic_cast<ZorvFrame*>(w))
            second = static_cast<ZorvFrame*>(w);
    ASSERT_NE(second, nullptr);
    // No parent: the toolkit would destroy it together with the window that opened it.
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(second->GetTitle(), "ZORVShape Surface Editor");
    EXPECT_NE(second->GetCanvas()->GetWorld(), m_Frame->GetCanvas()->GetWorld());

    // A sphere in the second window leaves this window's scene alone.
    wxCommandEvent sphere(wxEVT_MENU, WindowId::Sphere);
    second->ProcessWindowEvent(sphere);
    // Two objects are the coordinate system, which every new world starts with, and the sphere;
    // the first window still has just the former.
    EXPECT_EQ(second->GetCanvas()->GetWorld()->GetObjects()->GetCount(), 2u);
    EXPECT_EQ(ObjectCount(), 1u);

    // Closing the first window leaves the second, which still draws through the context.
    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
    m_Frame->ProcessWindowEvent(close);
    // The toolkit deletes a closed top-level window later, not during the event. The address is
    // kept for the wait, and m_Frame is cleared so that it does not point to a deleted window.
    wxWindow* first = m_Frame;
    m_Frame = nullptr;
    WaitFor([&] { return IsDeleted(first); }, "the first window to be deleted");
    Settle();
    // Compares addresses only. If the second window had been deleted, calling a method on it would
    // be undefined, so the assertion comes before any use of it.
    bool alive = false;
    for (wxWindow* w : wxTopLevelWindows)
        alive |= (w == second);
    ASSERT_TRUE(alive) << "the second window went with the first";
    EXPECT_TRUE(second->IsShown());
    EXPECT_TRUE(second->GetCanvas()->DrawFrame());
    DestroyNow(second);
}

// Sends the four events that could overwrite field 0 (item highlighted, tool entered, tool left,
// menu closed) and compares the text after each step that could change it.
TEST_F(GuiTest, FieldZeroKeepsTheDoubleBufferReportWhileToolsAndItemsAreHighlighted) {
    const wxString report = Field(0);
    ASSERT_TRUE(report.StartsWith("Doble-buffer supported: ")) << report;
    // A highlighted menu item and the pointer over a tool would show their (empty) help
    // texts in the help pane of the status bar.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, wxID_OPEN);
    highlight.SetEventObject(m_Frame);
    m_Frame->ProcessWindowEvent(highlight);
    EXPECT_EQ(Field(0), report);
    wxToolBar* bar = m_Frame->GetToolBar();
    // Called directly in place of a real pointer movement. The later call with wxID_ANY tells the
    // toolbar that the pointer is over no tool any more.
    bar->OnMouseEnter(wxID_OPEN);
    EXPECT_EQ(Field(0), report);
    bar->OnMouseEnter(wxID_ANY);
    wxMenuEvent closed(wxEVT_MENU_CLOSE, 0);
    closed.SetEventObject(m_Frame);
    m_Frame->ProcessWindowEvent(closed);
    EXPECT_EQ(Field(0), report);
}

// Each row starts from a new world, so each shape is object 1 there and its entry ends in ::1.
TEST_F(GuiTest, ShapeCommandsCreateTheirShapeSelectedWithTheCrossHair) {
    struct Row {
        int id;
        const char* entry;  // the object selector's entry for object 1
    };
    const Row rows[] = {
        {WindowId::Nurbs, "NURBS::1"},
        {WindowId::Bezier, "BEZIER::1"},
        {WindowId::Cylinder, "Cylinder::1"},
        {WindowId::Sphere, "Sphere::1"},
        {WindowId::Cone, "Cone::1"},
        {WindowId::Teapot, "Teapot::1"},
        {WindowId::Tetrahedron, "Tetrahedron::1"},
        {WindowId::Octahedron, "Octahedron::1"},
        {WindowId::Dodecahedron, "Dodecahedron::1"},
        {WindowId::Icosahedron, "Icosahedron::1"},
        {WindowId::RhombicDodecahedron, "RhombicDodecahedron::1"},
        {WindowId::Torus, "Torus::1"},
    };
    for (const Row& row : rows) {
        // Without this pair the shapes would pile up: the second row would find three objects, and
        // its shape would not be at index 1.
        TheWorld().Destroy();
        TheWorld().Create();
        // Takes away the cursor set for the previous row; otherwise the IsOk check below could
        // pass without this row's command having set one.
        m_Frame->SetCursor(wxNullCursor);
        Command(row.id);
        ASSERT_EQ(ObjectCount(), 2u) << row.id;
        EXPECT_EQ(TheWorld().m_SelObject, ObjectAt(1)) << row.id;
        EXPECT_TRUE(m_Frame->GetCursor().IsOk()) << row.id;
        // The drop-down event makes the frame bring the list up to date, so the entries are read
        // only after it.
        wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
        m_Frame->ProcessWindowEvent(drop);
        wxComboBox* combo = m_Frame->GetComboObject();
        ASSERT_EQ(combo->GetCount(), 2u) << row.id;
        EXPECT_EQ(combo->GetString(0), "Coordinate system::99999999");
        EXPECT_EQ(combo->GetString(1), row.entry) << row.id;
    }
}

TEST_F(GuiTest, ColourDialogOffersGreyCustomColoursAndColoursTheSelection) {
    Command(WindowId::Sphere);
    Box* sphere = ObjectAt(1);
    // Kept as a value so that a cancelled dialog can be shown to leave the colour as it was.
    const wxColour original = sphere->m_Color;
    Command(WindowId::Color);  // cancelled
    EXPECT_TRUE(m_Frame->m_AskedColour.GetChooseFull());
    // The sixteen custom colours are greys in steps of 16, from 0 for the first to 240 (16 * 15)
    // for the last.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Frame->m_AskedColour.GetCustomColour(i), wxColour(16 * i, 16 * i, 16 * i)) << i;
    EXPECT_EQ(sphere->m_Color, original);

    m_Frame->m_ColourConfirmed = true;
    m_Frame->m_ColourAnswer = wxColour(10, 20, 30);
    Command(WindowId::Color);
    EXPECT_EQ(sphere->m_Color.Red(), 10);
    EXPECT_EQ(sphere->m_Color.Green(), 20);
    EXPECT_EQ(sphere->m_Color.Blue(), 30);
}

TEST_F(GuiTest, TextEntryCreatesTextOnlyWhenNotEmptyAndRefillsTheSelector) {
    Command(WindowId::Text);  // empty answer: nothing
    // The question was asked, so it is the empty answer and not a missing dialog that leaves the
    // scene unchanged.
    EXPECT_EQ(m_Frame->m_TextQuestions, 1);
    EXPECT_EQ(ObjectCount(), 1u);
    EXPECT_EQ(m_Frame->GetComboObject()->GetCount(), 1u);

    m_Frame->m_TextAnswer = "Hi";
    Command(WindowId::Text);
    ASSERT_EQ(ObjectCount(), 2u);
    EXPECT_NE(dynamic_cast<Text*>(ObjectAt(1)), nullptr);
    wxComboBox* combo = m_Frame->GetComboObject();
    // No drop-down event is sent here, unlike in the shape test: the new entry has to appear as a
    // result of the command alone.
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(1), "Text::1");
}

TEST_F(GuiTest, SliderSetsOpacityAndSelectorSelects) {
    Command(WindowId::Sphere);
    // Created last, so the cone is the selected object and the one the slider must change; the
    // sphere keeps its 100.
    Command(WindowId::Cone);
    Box* sphere = ObjectAt(1);
    Box* cone = ObjectAt(2);
    wxToolBar* bar = m_Frame->GetToolBar();
    wxControl* slider = bar->GetToolByPos(19)->GetControl();
    // The value 40 travels in the event while the slider itself is not moved, so the opacity has
    // to come from the event's position.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, WindowId::AlphaSlider, 40, wxHORIZONTAL);
    scroll.SetEventObject(slider);
    slider->ProcessWindowEvent(scroll);
    EXPECT_EQ(cone->m_Alpha, 40);
    EXPECT_EQ(sphere->m_Alpha, 100);

    wxComboBox* combo = m_Frame->GetComboObject();
    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
    m_Frame->ProcessWindowEvent(drop);
    // Choosing an entry from code sends no event in wxWidgets, so the selection event is built and
    // sent by hand below. The list is opened first so that the entry is there to choose.
    combo->SetStringSelection("Sphere::1");
    wxCommandEvent select(wxEVT_COMBOBOX, WindowId::ObjectSelector);
    select.SetEventObject(combo);
    combo->ProcessWindowEvent(select);
    EXPECT_EQ(TheWorld().m_SelObject, sphere);
}

// GTK's combo box takes time in proportion to its rows for every row added and on every
// opening, so a large scene's selector drops down a list of its own, of every object, made
// when it opens; GTK's holds the entry chosen from it alone. A list that shrinks back to a
// size GTK's copes with is GTK's again, and follows the scene's edits.
TEST_F(GuiTest, ALargeScenesSelectorDropsDownItsOwnListOfEveryObject) {
    wxComboBox* combo = m_Frame->GetComboObject();
    auto idle = [&] {
        wxIdleEvent event;
        m_Frame->ProcessWindowEvent(event);
    };
    for (int i = 0; i < 1100; ++i)
        TheWorld().OnMenu(Commands::NewSphere);
    idle();
    EXPECT_EQ(combo->GetCount(), 1u) << "a large scene's list went into GTK's combo box";
    EXPECT_EQ(combo->GetValue(), "");

    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
    m_Frame->ProcessWindowEvent(drop);
    wxTheApp->ProcessPendingEvents();
    ObjectSelectorList* list = m_Frame->GetSelectorList();
    ASSERT_NE(list, nullptr) << "the selector's own list did not drop down";
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(list->GetEntries(), TheWorld().SelectorEntries());
    EXPECT_EQ(list->GetHighlighted(), wxNOT_FOUND);
    EXPECT_EQ(combo->GetCount(), 1u);

    list->Choose(1100);
    EXPECT_EQ(m_Frame->GetSelectorList(), nullptr);
    EXPECT_EQ(TheWorld().m_SelObject, ObjectAt(1100));
    EXPECT_EQ(combo->GetValue(), "Sphere::1100");
    EXPECT_EQ(combo->GetCount(), 1u);

    // Opened again, the list shows the entry chosen; Escape closes it and chooses nothing.
    TheWorld().m_SelObject = nullptr;
    m_Frame->ProcessWindowEvent(drop);
    wxTheApp->ProcessPendingEvents();
    list = m_Frame->GetSelectorList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHighlighted(), 1100);
    list->Choose(wxNOT_FOUND);
    EXPECT_EQ(m_Frame->GetSelectorList(), nullptr);
    EXPECT_EQ(TheWorld().m_SelObject, nullptr);

    // Down to 999 objects, the list is GTK's again and follows the edits from there.
    for (int i = 0; i < 102; ++i) {
        TheWorld().m_SelObject = ObjectAt(1);
        TheWorld().OnMenu(Commands::Delete);
    }
    idle();
    EXPECT_EQ(combo->GetStrings(), TheWorld().SelectorEntries());
    TheWorld().OnMenu(Commands::NewSphere);
    idle();
    EXPECT_EQ(combo->GetStrings(), TheWorld().SelectorEntries());
    m_Frame->ProcessWindowEvent(drop);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(m_Frame->GetSelectorList(), nullptr) << "GTK's list was replaced at 1,000 rows";
}

namespace {

// The canvas's _ZORV_OBJECTS property as the frame published it at idle time.
std::string ObjectsProperty(ZorvFrame& frame) {
    wxIdleEvent idle;
    frame.ProcessWindowEvent(idle);
    Display* display = wxGetX11Display();
    const Window window = frame.GetCanvas()->GetXWindow();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_ZORV_OBJECTS", False), 0,
                           1L << 24, False, AnyPropertyType, &type, &format, &count, &left,
                           &data) == Success &&
        data != nullptr)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

std::string Lines(const wxArrayString& entries) {
    std::string text;
    for (const wxString& entry : entries)
        text += entry.utf8_string() + "\n";
    return text;
}

}  // namespace

// The objects the window publishes follow the World's list edits at idle time (appends added
// at the end of the property, a removal rewriting it, a new list or a list changed behind the
// World's back read whole), each compared with the scene's own entries; a large scene's
// selector lists them when it drops down.
TEST_F(GuiTest, PublishedObjectsFollowTheScenesEditsAndItsNewLists) {
    wxComboBox* combo = m_Frame->GetComboObject();
    World& world = TheWorld();
    for (int i = 0; i < 1100; ++i)
        world.OnMenu(Commands::NewSphere);
    EXPECT_EQ(ObjectsProperty(*m_Frame), Lines(world.SelectorEntries()));
    EXPECT_EQ(combo->GetCount(), 1u) << "a large list went into GTK's combo box";

    world.OnMenu(Commands::NewCone);
    world.OnText("Hi");
    EXPECT_EQ(ObjectsProperty(*m_Frame), Lines(world.SelectorEntries()));
    world.m_SelObject = ObjectAt(500);
    world.OnMenu(Commands::Delete);
    world.m_SelObject = ObjectAt(1);
    world.OnMenu(Commands::Delete);
    const std::string afterDeletes = ObjectsProperty(*m_Frame);
    EXPECT_EQ(afterDeletes, Lines(world.SelectorEntries()));
    EXPECT_EQ(afterDeletes.find("Sphere::500\n"), std::string::npos);
    EXPECT_EQ(afterDeletes.find("\nSphere::1\n"), std::string::npos);

    // More edits than the World keeps, and an object added to the list directly.
    for (int i = 0; i < 300; ++i)
        world.OnMenu(Commands::NewTorus);
    world.m_Objects->Append(new Sphere(world.m_NextName++));
    EXPECT_EQ(ObjectsProperty(*m_Frame), Lines(world.SelectorEntries()));

    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, WindowId::ObjectSelector);
    m_Frame->ProcessWindowEvent(drop);
    wxTheApp->ProcessPendingEvents();
    ASSERT_NE(m_Frame->GetSelectorList(), nullptr);
    EXPECT_EQ(m_Frame->GetSelectorList()->GetEntries(), world.SelectorEntries());
    m_Frame->GetSelectorList()->Choose(wxNOT_FOUND);

    // A new list: a document opened over the scene.
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zorvroot version=\"1.0\">\n" +
        Doc::NewSphere() + Doc::NewSphere() + "\n</zorvroot>\n";
    ASSERT_TRUE(world.OnXMLFileOpenUtf8(document));
    EXPECT_EQ(ObjectsProperty(*m_Frame), "Coordinate system::99999999\nSphere::1\nSphere::2\n");
    m_Frame->ProcessWindowEvent(drop);
    EXPECT_EQ(combo->GetStrings(), world.SelectorEntries());
}
