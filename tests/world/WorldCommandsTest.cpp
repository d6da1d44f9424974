// The World's commands: every command code and key with its message, field-2 format and
// return value, the pan and zoom codes, scene rotation, the object selector, text, colour.
#include <vector>

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>

#include "ItemList.h"
#include "WorldFixture.h"
#include "scene/Commands.h"

namespace {

using Entries = ItemList;

}  // namespace

using WorldCommands = WorldFixture;

// Runs through the creation codes in one scene, so names and list positions build up from case to
// case: the first object is 1, the twelfth is 12.
TEST_F(WorldCommands, EveryCreationCode) {
    struct Case {
        int code;
        const char* label;
        const char* message;
        // Expected size of a shape. The two surface rows hold 0, 0, which are never compared
        // because the loop moves on before the size checks.
        float w, h;
    } cases[] = {
        {Commands::NewNurbs, "NURBS", "Add control points", 0, 0},
        {Commands::NewBezier, "BEZIER", "Add control points", 0, 0},
        {Commands::NewCylinder, "Cylinder", "Change dimensions or move", 2, 5},
        {Commands::NewSphere, "Sphere", "Change dimensions or move", 2, 2},
        {Commands::NewCone, "Cone", "Change dimension or move", 2, 5},
        {Commands::NewTeapot, "Teapot", "Change dimension or move", 2, 2},
        {Commands::NewTetrahedron, "Tetrahedron", "Change dimension or move", 2, 2},
        {Commands::NewOctahedron, "Octahedron", "Change dimension or move", 2, 2},
        {Commands::NewDodecahedron, "Dodecahedron", "Change dimension or move", 2, 2},
        {Commands::NewIcosahedron, "Icosahedron", "Change dimension or move", 2, 2},
        {Commands::NewRhombicDodecahedron, "RhombicDodecahedron", "Change dimension or move", 2, 2},
        {Commands::NewTorus, "Torus", "Change dimension or move", 2, 2},
    };
    // A pan away from the origin shows that new shapes are placed at the view centre, here (3,
    // -6), with z fixed at 1.
    W().m_CenterX = 3;
    W().m_CenterY = -6;
    unsigned int name = 1;
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the flag set by the previous creation would hide a code
        // that fails to set it.
        W().m_KeepStatus = false;
        W().OnMenu(c.code);
        Box* obj = W().m_SelObject;
        ASSERT_NE(obj, nullptr) << c.code;
        EXPECT_EQ(obj, Nth(Count() - 1));
        EXPECT_EQ(obj->GetName(), name++);
        EXPECT_EQ(m_View.Field(4), c.message) << c.code;
        EXPECT_TRUE(W().m_KeepStatus);
        Entries entries;
        W().OnComboObject(entries);
        EXPECT_EQ(entries.m_Items.Last(), wxString(c.label) << "::" << obj->GetName());
        if (Surface* surface = dynamic_cast<Surface*>(obj)) {
            ASSERT_NE(surface->GetCtrlPoints(), nullptr);
            EXPECT_EQ(surface->GetCtrlPoints()->GetCount(), 0u);
            EXPECT_EQ(surface->m_Limit, 64);
            // A new surface has no control points yet, so its position and size are not compared.
            continue;
        }
        const Tool::Vector3D p = obj->GetCoords();
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(p.y, -6.0f);
        EXPECT_EQ(p.z, 1.0f);
        EXPECT_EQ(obj->GetWidth(), c.w) << c.code;
        EXPECT_EQ(obj->GetHeight(), c.h) << c.code;
    }
    // Twelve creations plus the axis.
    EXPECT_EQ(Count(), 13);
}

TEST_F(WorldCommands, UnlistedCodesDoNothing) {
    W().OnMenu(Commands::NewSphere);
    m_View.ClearFields();
    const unsigned int next = W().m_NextName;
    // Codes that name no command (7 to 10 are free numbers among the program's own; an
    // export command is no menu code and no control order).
    for (int code : {0, 7, 8, 9, 10, 19, 5000, int(Commands::ExportJpeg), -1}) {
        W().OnMenu(code);
        // Both entry points get the same number, since a code unknown to one could still be acted
        // on by the other.
        W().OnSetControlOrder(code);
    }
    EXPECT_EQ(Count(), 2);
    // A failed paste uses up a name without adding an object, so the object count alone would not
    // prove that nothing was tried.
    EXPECT_EQ(W().m_NextName, next);
    EXPECT_TRUE(m_View.m_StatusLog.empty());
    EXPECT_TRUE(m_View.m_Messages.empty());
    // TransformQuadric without a quadric selected does nothing at all.
    for (Box* sel : {static_cast<Box*>(nullptr), static_cast<Box*>(W().m_Axis)}) {
        W().m_SelObject = sel;
        W().m_KeepStatus = true;
        W().OnMenu(Commands::TransformQuadric);
        EXPECT_FALSE(W().GetInModelMove());
        EXPECT_TRUE(W().m_KeepStatus);
    }
    W().OnMenu(Commands::NewBezier);
    // A surface is selected here, and it is no quadric, so move mode must stay off for it too.
    W().OnMenu(Commands::TransformQuadric);
    EXPECT_FALSE(W().GetInModelMove());
}

// With nothing selected these commands change no object, yet they still write their message and
// set m_KeepStatus. Code that reads the message cannot take it as proof of success.
TEST_F(WorldCommands, EditCodesWriteTheirMessagesWhateverTheyFound) {
    struct Case {
        int code;
        const char* message;
    } cases[] = {{Commands::Undo, "Just undone!"},
                 {Commands::Redo, "Just redone!"},
                 {Commands::Cut, "Ready to paste"},
                 {Commands::Copy, "Ready to paste"},
                 {Commands::Delete, "Object deleted"}};
    for (const Case& c : cases) {
        W().m_KeepStatus = false;
        m_View.ClearFields();
        W().OnMenu(c.code);  // nothing selected
        EXPECT_EQ(m_View.Field(4), c.message);
        EXPECT_TRUE(W().m_KeepStatus);
    }
    // Paste writes nothing and keeps the flag as it was.
    W().m_KeepStatus = false;
    m_View.ClearFields();
    W().OnMenu(Commands::Paste);
    EXPECT_TRUE(m_View.m_StatusLog.empty());
    EXPECT_FALSE(W().m_KeepStatus);
}

TEST_F(WorldCommands, KeysWithTheirFormatsMessagesAndResults) {
    struct Case {
        // The letter, F1 and numpad Enter return true and write nothing. The arrows, the numpad
        // scene keys and also the space bar return false.
        int key;
        bool result;
        // The formats differ by key and are compared exactly: the right arrow pads X to three
        // places without decimals, and the up arrow separates the angles with a double colon.
        const char* field2;
        const char* field4;
    } cases[] = {
        {WXK_RIGHT, false, "X-angle =   0, Y-angle = 5.000", "Action rotating Y+"},
        {WXK_LEFT, false, "X-angle = 0.000, Y-angle = -5.000", "Action rotating Y-"},
        {WXK_UP, false, "X-angle = 5.000 :: Y-angle = 0.000", "Action rotating X+"},
        {WXK_DOWN, false, "X-angle = -5.000, Y-angle = 0.000", "Action rotating X-"},
        {WXK_NUMPAD_ADD, false, "", "Zooming Z+"},
        {WXK_NUMPAD_SUBTRACT, false, "", "Zooming Z-"},
        {WXK_NUMPAD8, false, "", ""},
        {WXK_SPACE, false, "", ""},
        {'A', true, "", ""},
        {WXK_F1, true, "", ""},
        {WXK_NUMPAD_ENTER, true, "", ""},
    };
    for (const Case& c : cases) {
        // A new World starts the angles at zero, so one key press shows the plain step of 5
        // degrees.
        World world(&m_View, &m_View);
        world.OnMenu(Commands::NewSphere);
        // Creating the sphere sets the flag, which would hold back the rotation messages expected
        // in field 4.
        world.m_KeepStatus = false;
        m_View.ClearFields();
        EXPECT_EQ(world.OnKeyDown(c.key), c.result) << c.key;
        EXPECT_EQ(m_View.Field(2), c.field2) << c.key;
        EXPECT_EQ(m_View.Field(4), c.field4) << c.key;
    }
}

// Either m_KeepStatus or a held left button holds back the field 4 message. The rotation itself
// and the angles in field 2 go ahead regardless.
TEST_F(WorldCommands, SpinMessagesGiveWayToAStandingMessageOrDrag) {
    W().OnMenu(Commands::NewSphere);  // keeps "Change dimensions or move"
    EXPECT_FALSE(W().OnKeyDown(WXK_UP));
    EXPECT_EQ(m_View.Field(4), "Change dimensions or move");
    EXPECT_EQ(m_View.Field(2), "X-angle = 5.000 :: Y-angle = 0.000");
    EXPECT_EQ(W().m_SelObject->GetAngleX(), 5.0f);
    W().m_KeepStatus = false;
    W().m_LeftDown = true;
    W().OnSetControlOrder(Commands::RotateYPlus);
    EXPECT_EQ(m_View.Field(4), "Change dimensions or move");
    // X still holds the 5 degrees from the up arrow, so the padded format shows it as two blanks
    // and a 5.
    EXPECT_EQ(m_View.Field(2), "X-angle =   5, Y-angle = 5.000");
    W().m_LeftDown = false;
    W().OnSetControlOrder(Commands::RotateYMinus);
    EXPECT_EQ(m_View.Field(4), "Action rotating Y-");
    // The minus step takes Y from 5 back to 0, and with both blocks gone the message gets through.
    EXPECT_EQ(m_View.Field(2), "X-angle = 5.000, Y-angle = 0.000");
}

TEST_F(WorldCommands, SpinWithoutSelection) {
    // The controller's two codes say so in a box; the arrow keys stay silent.
    for (int code : {Commands::RotateYPlus, Commands::RotateYMinus}) {
        // Emptied for each code so that exactly one box per call can be checked.
        m_View.m_Messages.clear();
        W().OnSetControlOrder(code);
        ASSERT_EQ(m_View.m_Messages.size(), 1u);
        EXPECT_EQ(m_View.m_Messages[0].text, "You must select a 3D object");
        EXPECT_EQ(m_View.m_Messages[0].caption, "Message");
        EXPECT_EQ(m_View.m_Messages[0].style, wxOK | wxCENTRE);
    }
    m_View.m_Messages.clear();
    m_View.ClearFields();
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN})
        EXPECT_FALSE(W().OnKeyDown(key));
    EXPECT_TRUE(m_View.m_Messages.empty());
    EXPECT_TRUE(m_View.m_StatusLog.empty());
    // With no selection the arrow keys must not fall back to turning the axis.
    EXPECT_EQ(W().m_Axis->GetAngleX(), 0.0f);
}

// Zoom moves in steps of 2 and stops at 250 either way, by menu code and by key alike. The message
// is written even when the value can go no further.
TEST_F(WorldCommands, ZoomStopsAtItsLimitsButStillTalks) {
    struct Case {
        int code;  // 0: use the key
        int key;
        float limit;
        const char* message;
    } cases[] = {{Commands::ZoomIn, 0, 250, "Zooming Z+"},
                 {0, WXK_NUMPAD_ADD, 250, "Zooming Z+"},
                 {Commands::ZoomOut, 0, -250, "Zooming Z-"},
                 {0, WXK_NUMPAD_SUBTRACT, -250, "Zooming Z-"}};
    for (const Case& c : cases) {
        World world(&m_View, &m_View);
        // Sends one zoom step by whichever route the case names, a control order if the code is
        // not 0 and a key press otherwise.
        auto step = [&] {
            if (c.code)
                world.OnSetControlOrder(c.code);
            else
                world.OnKeyDown(c.key);
        };
        // 124 steps of 2 reach 248, one step short. The next gives 250, and the one after that
        // must change nothing.
        for (int i = 0; i < 124; ++i)
            step();
        EXPECT_EQ(world.m_Zoom, c.limit - (c.limit > 0 ? 2 : -2));
        step();
        EXPECT_EQ(world.m_Zoom, c.limit);
        // Cleared so that the message checked below can only come from the step made at the limit.
        m_View.ClearFields();
        step();
        EXPECT_EQ(world.m_Zoom, c.limit);
        EXPECT_EQ(m_View.Field(4), c.message);
    }
}

TEST_F(WorldCommands, SceneRotationWrapsByRemainder) {
    for (int i = 0; i < 179; ++i)
        W().OnKeyDown(WXK_NUMPAD8);
    // 179 steps of 2 degrees give 358, and the 180th makes 360, which wraps to 0.
    EXPECT_EQ(W().m_SceneAngleX, 358);
    W().OnKeyDown(WXK_NUMPAD8);
    EXPECT_EQ(W().m_SceneAngleX, 0);
    for (int i = 0; i < 179; ++i)
        W().OnKeyDown(WXK_NUMPAD4);
    // The remainder keeps its sign, so turning the other way gives -358 and not 2. Code that uses
    // these angles has to accept negative values.
    EXPECT_EQ(W().m_SceneAngleY, -358);
    W().OnKeyDown(WXK_NUMPAD6);
    W().OnKeyDown(WXK_NUMPAD2);
    EXPECT_EQ(W().m_SceneAngleY, -356);
    EXPECT_EQ(W().m_SceneAngleX, -2);
}

TEST_F(WorldCommands, SceneRotationPlacesObjects) {
    W().OnMenu(Commands::NewSphere);
    Box* sphere = W().m_SelObject;
    sphere->Paste(0, 1, 0, 0);  // model (0, 1, 1)
    sphere->SetPassR(false);    // placed for the unrotated scene
    for (int i = 0; i < 45; ++i)
        W().OnKeyDown(WXK_NUMPAD8);  // 90 degrees about X
    EXPECT_EQ(W().m_SceneAngleX, 90);
    // Turning (0, 1, 1) by 90 degrees about X gives y = 0 - 1 = -1 and z = 1 + 0 = 1. The
    // tolerance allows for floating-point error.
    EXPECT_NEAR(sphere->m_ty, -1.0f, 1e-4);
    EXPECT_NEAR(sphere->m_tz, 1.0f, 1e-4);
    // The axis turns with the scene (re-based at the first step, so by 88 degrees).
    EXPECT_LT(W().m_Axis->m_tz, -19.9f);
}

TEST_F(WorldCommands, PanCodesAndPlacement) {
    W().OnSetControlOrder(Commands::PanRight);
    W().OnSetControlOrder(Commands::PanRight);
    W().OnMenu(Commands::NewCone);
    // Two pans of 3 put the view centre at x = 6, and the cone is created there.
    EXPECT_EQ(W().m_SelObject->GetCoords().x, 6.0f);
    W().OnText("abc");
    EXPECT_EQ(W().m_SelObject->GetCoords().x, 0.0f);
    m_View.ClearFields();
    struct Case {
        int code;
        // The centre expected after each step. The steps build on each other from (6, 0), so the
        // order of the rows matters.
        float x, y;
    } cases[] = {{Commands::PanUp, 6, 3},
                 {Commands::PanDown, 6, 0},
                 {Commands::PanDown, 6, -3},
                 {Commands::PanLeft, 3, -3},
                 {Commands::CenterView, 0, 0}};
    for (const Case& c : cases) {
        W().OnSetControlOrder(c.code);
        EXPECT_EQ(W().m_CenterX, c.x);
        EXPECT_EQ(W().m_CenterY, c.y);
    }
    EXPECT_TRUE(m_View.m_StatusLog.empty());
}

TEST_F(WorldCommands, TextIsPlacedAtTheOriginAndSized) {
    // A panned view would give x = 9 if text followed the view centre as shapes do, but it has to
    // stay at 0.
    W().m_CenterX = 9;
    W().OnText("a<b");
    Text* text = Selected<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_Str, "a<b");
    EXPECT_EQ(text->GetCoords().x, 0.0f);
    EXPECT_EQ(text->GetCoords().z, 1.0f);
    EXPECT_FLOAT_EQ(text->m_ScaleW, 0.02f);
    // Only a positive width is asked for, since the exact value may depend on the font.
    EXPECT_GT(text->GetWidth(), 0.0f);
    EXPECT_EQ(m_View.Field(4), "Change dimension or move");
    EXPECT_TRUE(W().m_KeepStatus);
}

TEST_F(WorldCommands, ComboEntriesAndSelection) {
    W().OnMenu(Commands::NewSphere);
    W().OnMenu(Commands::NewNurbs);
    Entries entries;
    W().OnComboObject(entries);
    ASSERT_EQ(entries.m_Items.size(), 3u);
    // All in one call: GTK's combo box walks its rows at every call that adds some.
    EXPECT_EQ(entries.m_Insertions, 1);
    EXPECT_EQ(entries.m_Items[0], "Coordinate system::99999999");
    EXPECT_EQ(entries.m_Items[1], "Sphere::1");
    EXPECT_EQ(entries.m_Items[2], "NURBS::2");

    Box* sphere = Nth(1);
    // Moves the sphere off the origin so that centring the view on it can be told from a view that
    // never moved.
    sphere->Paste(4, 5, 0, 0);
    struct Case {
        // Rows run in order and keep the state left by the row before, so an entry that names no
        // object must leave the sphere and (4, 5) in place. Text after the digits is ignored:
        // 1junk still finds object 1. A number too large to hold selects the axis.
        const char* entry;
        Box* selected;
        float cx, cy;
    } cases[] = {
        {"Coordinate system::99999999", W().m_Axis, -20, -20},
        {"Sphere::1", sphere, 4, 5},
        {"Sphere::77", sphere, 4, 5},  // names no object: nothing changes
        {"", sphere, 4, 5},
        {"Torus::", sphere, 4, 5},
        {"x99999999", W().m_Axis, -20, -20},  // no "::": the number starts at index 1
        {"Sphere::99999999999999999999", W().m_Axis, -20, -20},
        {"Sphere::1junk", sphere, 4, 5},
    };
    for (const Case& c : cases) {
        W().OnComboSelect(c.entry);
        EXPECT_EQ(W().m_SelObject, c.selected) << c.entry;
        EXPECT_EQ(W().m_CenterX, c.cx) << c.entry;
        EXPECT_EQ(W().m_CenterY, c.cy) << c.entry;
    }
}

TEST_F(WorldCommands, ColourAndAlphaApplyToTheSelection) {
    wxColour red(255, 0, 0);
    // Colour and alpha sent without a selection are dropped. The alpha of 40 sent later differs
    // from this 30, so the final check cannot pass on the early call.
    W().OnColor(red);  // nothing selected
    W().OnAlpha(30);
    W().OnMenu(Commands::NewSphere);
    W().OnColor(red);
    W().OnAlpha(40);
    EXPECT_EQ(W().m_SelObject->m_Color, red);
    EXPECT_EQ(W().m_SelObject->m_Alpha, 40);
    // Unlike delete and copy, an alpha change is accepted for the axis.
    W().m_SelObject = W().m_Axis;
    W().OnAlpha(10);
    EXPECT_EQ(W().m_Axis->m_Alpha, 10);
}
