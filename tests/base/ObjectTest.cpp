// The base classes: placement, Z steps, scene rotation and own spin round trips, undo
// positions and the Copy member set.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "objects/Object.h"
#include "scene/Axis.h"

namespace {

// A vertex box that can be instantiated: Draw is the only pure operation left.
class Vertex : public VertexBox {
public:
    using VertexBox::VertexBox;
    void Draw() override {}
};

class Shape : public QuadricBox {
public:
    using QuadricBox::QuadricBox;
    void Draw() override {}
    void DrawBox() override {}
};

void ExpectShownAt(const Object& o, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(o.m_tx, x, eps);
    EXPECT_NEAR(o.m_ty, y, eps);
    EXPECT_NEAR(o.m_tz, z, eps);
}

}  // namespace

TEST(Object, ConstructorsSetEveryMember) {
    Vertex d;
    EXPECT_EQ(d.m_z, 1.0f);
    EXPECT_EQ(d.m_tz, 1.0f);
    EXPECT_EQ(d.m_MouseX, 512);
    EXPECT_EQ(d.m_MouseY, 384);
    EXPECT_EQ(d.m_Color, wxColour(255, 255, 255));
    EXPECT_EQ(d.m_Alpha, 100);
    EXPECT_TRUE(d.m_PassR);
    EXPECT_TRUE(d.m_PassV);
    Vertex v(1.75f, -2.5f, 3.0f, 4.0f, 5.0f);
    EXPECT_EQ(v.m_tx, 1.75f);
    EXPECT_EQ(v.m_UndoX, 1);
    EXPECT_EQ(v.m_UndoY, -2);
    EXPECT_EQ(v.m_RedoX, 1);
    EXPECT_EQ(v.m_RedoY, -2);
}

TEST(Object, MovePasteAndZoomPlaceModelAndShownTogether) {
    Vertex v;
    v.m_PassR = v.m_PassV = false;
    v.Move(410, 300, 1.0f, 2.0f, 800, 600, 0.0f);
    EXPECT_NEAR(v.m_x, 1.7f, 1e-5);
    EXPECT_NEAR(v.m_y, 2.0f, 1e-5);
    EXPECT_EQ(v.m_tx, v.m_x);
    EXPECT_EQ(v.m_ty, v.m_y);
    EXPECT_TRUE(v.m_PassR);
    EXPECT_TRUE(v.m_PassV);

    Shape s;
    s.m_PassR = false;
    s.Paste(3.0f, 4.0f, -1.0f, -1.0f);
    EXPECT_EQ(s.m_x, 2.0f);
    EXPECT_EQ(s.m_ty, 3.0f);
    EXPECT_TRUE(s.m_PassR);

    // From the default z = 1, 249 steps reach 250; further steps change nothing but
    // still set the pass flag.
    for (int i = 0; i < 249; ++i)
        s.ZoomPlus();
    EXPECT_EQ(s.m_z, 250.0f);
    s.m_PassR = false;
    s.ZoomPlus();
    EXPECT_EQ(s.m_z, 250.0f);
    EXPECT_EQ(s.m_tz, 250.0f);
    EXPECT_TRUE(s.m_PassR);
    for (int i = 0; i < 600; ++i)
        s.ZoomMinus();
    EXPECT_EQ(s.m_z, -250.0f);
}

TEST(Object, SceneRotationPlacesAndRoundTrips) {
    Shape s(0.0f, 1.0f, 0.0f, 1.0f, 1.0f);
    s.m_PassR = false;
    s.RotateScene(90.0f, 0.0f);
    ExpectShownAt(s, 0.0f, 0.0f, 1.0f);

    // Right after a Move, a rotation by (0, 0) shows the model position.
    Shape m;
    m.Move(410, 250, 0.0f, 0.0f, 800, 600, 0.0f);
    m.RotateScene(0.0f, 0.0f);
    ExpectShownAt(m, m.m_x, m.m_y, m.m_z);

    // After a Move under a rotated scene, the next rotation with the same angles keeps the
    // object where it was dropped.
    for (float ax : {30.0f, -45.0f, 170.0f}) {
        for (float ay : {0.0f, 20.0f, -135.0f}) {
            Shape r(2.0f, 3.0f, 4.0f, 1.0f, 1.0f);
            r.m_PassR = false;
            r.RotateScene(ax, ay);
            r.Paste(5.0f, -6.0f, 0.0f, 0.0f);
            const float z = r.m_tz;
            r.RotateScene(ax, ay);
            ExpectShownAt(r, 5.0f, -6.0f, z, 1e-3f);
        }
    }
}

TEST(Object, OwnSpinTurnsAboutThePivot) {
    // With the pivot at the model position the point stays put whatever the angles.
    Vertex v(3.0f, 4.0f, 1.0f, 0.5f, 0.5f);
    v.m_PassV = false;
    Tool::Vector3D pivot{3.0f, 4.0f, 1.0f};
    v.SetAverage(pivot);
    v.Spin(37.0f, -80.0f);
    ExpectShownAt(v, 3.0f, 4.0f, 1.0f);

    // A quarter turn about Y moves +X of the pivot to -Z of it.
    Vertex p(1.0f, 0.0f, 0.0f, 0.5f, 0.5f);
    p.m_PassV = false;
    p.Spin(0.0f, 90.0f);
    ExpectShownAt(p, 0.0f, 0.0f, -1.0f);
    // Angles are absolute: spinning back returns to the model position exactly enough.
    p.Spin(0.0f, -90.0f);
    ExpectShownAt(p, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(p.m_yAngle, 0);

    // RestoreM is the inverse of the spin about the pivot.
    Vertex q(2.0f, -1.0f, 3.0f, 0.5f, 0.5f);
    q.m_PassV = false;
    Tool::Vector3D c{1.0f, 1.0f, 1.0f};
    q.SetAverage(c);
    q.Spin(25.0f, 40.0f);
    q.m_x = q.m_y = q.m_z = 0.0f;
    q.RestoreM();
    EXPECT_NEAR(q.m_x, 2.0f, 1e-4);
    EXPECT_NEAR(q.m_y, -1.0f, 1e-4);
    EXPECT_NEAR(q.m_z, 3.0f, 1e-4);
}

TEST(Object, SpinOfShapesAndAxisChangesOnlyAngles) {
    Shape s(1.0f, 2.0f, 3.0f, 1.0f, 1.0f);
    s.Spin(370.0f, -30.0f);
    EXPECT_EQ(s.m_xAngle, 10);
    EXPECT_EQ(s.m_yAngle, -30);
    ExpectShownAt(s, 1.0f, 2.0f, 3.0f);
    Axis a(Axis::kName, -20.0f, -20.0f, 0.0f, 2.5f, 2.5f);
    a.Spin(10.0f, 0.9f);
    a.Spin(0.0f, 0.9f);
    EXPECT_EQ(a.m_xAngle, 10);
    EXPECT_EQ(a.m_yAngle, 0);
    ExpectShownAt(a, -20.0f, -20.0f, 0.0f);
}

TEST(Object, UndoPositionsAreWholeNumbers) {
    Shape s;
    s.SetUndo({1.75f, -2.5f});
    EXPECT_EQ(s.GetUndo().x, 1.0f);
    EXPECT_EQ(s.GetUndo().y, -2.0f);
    s.SetRedo({-0.5f, 9.99f});
    EXPECT_EQ(s.GetRedo().x, 0.0f);
    EXPECT_EQ(s.GetRedo().y, 9.0f);
    s.SetAngleX(-12.9f);
    EXPECT_EQ(s.m_xAngle, -12);
    s.SetUndo({3e38f, -3e38f});  // saturates instead of overflowing
    EXPECT_EQ(s.m_UndoX, 2147483647);
}

TEST(Object, CopyCarriesExactlyItsMemberSet) {
    Vertex source(1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    source.m_tx = 6.0f;
    source.m_ty = 7.0f;
    source.m_tz = 8.0f;
    source.m_xAngle = 30;
    source.m_yAngle = -40;
    source.m_MouseX = 11;
    source.m_MouseY = 12;
    source.m_UndoX = 13;
    source.m_UndoY = 14;
    source.m_RedoX = 15;
    source.m_RedoY = 16;
    source.m_UndoToggle = true;
    source.m_Moved = true;
    source.m_Color = wxColour(10, 20, 30);
    source.m_Alpha = 40;
    source.m_Name = 77;
    source.m_Selected = true;
    source.m_CorX = true;
    source.m_PassR = source.m_PassV = false;
    source.m_Average = {1.0f, 1.0f, 1.0f};

    Vertex target;
    source.Copy(&target);
    EXPECT_EQ(target.m_x, 1.0f);
    EXPECT_EQ(target.m_h, 5.0f);
    EXPECT_EQ(target.m_tz, 8.0f);
    EXPECT_EQ(target.m_xAngle, 30);
    EXPECT_EQ(target.m_yAngle, -40);
    EXPECT_EQ(target.m_MouseY, 12);
    EXPECT_EQ(target.m_UndoX, 13);
    EXPECT_EQ(target.m_Color, wxColour(10, 20, 30));
    EXPECT_EQ(target.m_Alpha, 40);
    EXPECT_EQ(target.m_Name, 77u);
    EXPECT_TRUE(target.m_Selected);
    EXPECT_TRUE(target.m_CorX);
    EXPECT_FALSE(target.m_CorY);
    // Not carried: redo position, toggle, moved flag, pass flags and pivot.
    EXPECT_EQ(target.m_RedoX, 0);
    EXPECT_EQ(target.m_RedoY, 0);
    EXPECT_FALSE(target.m_UndoToggle);
    EXPECT_FALSE(target.m_Moved);
    EXPECT_TRUE(target.m_PassR);
    EXPECT_TRUE(target.m_PassV);
    EXPECT_EQ(target.m_Average.x, 0.0f);
}

namespace {

// The inverse rotations as the rule states them, written out independently: radians in
// single precision, sines and cosines of them in double precision, each member rounded to
// float when it is stored and read back rounded; locals stay double.
struct Trig {
    double ca, sa, cb, sb;
    float a, b;
};
Trig TrigOf(float ax, float ay) {
    const float a = ax * 3.141592f / 180.0f, b = ay * 3.141592f / 180.0f;
    return {
        std::cos(double(a)), std::sin(double(a)), std::cos(double(b)), std::sin(double(b)), a, b};
}

void RuleRestoreR(Object& o, float ax, float ay) {
    const Trig t = TrigOf(ax, ay);
    o.m_x = static_cast<float>(t.cb * o.m_tx - t.sb * o.m_tz);
    const double z1 = t.b == 0.0f ? o.m_tz : (o.m_tx - o.m_x * t.cb) / t.sb;
    o.m_z = static_cast<float>(t.a == 0.0f ? z1 : t.ca * z1 - t.sa * o.m_ty);
    o.m_y = static_cast<float>((t.sa * o.m_z + o.m_ty) / t.ca);
}

void RuleRestoreM(Object& o, const Tool::Vector3D& average) {
    const Trig t = TrigOf(o.GetAngleX(), o.GetAngleY());
    const float tx = o.m_tx - average.x, ty = o.m_ty - average.y, tz = o.m_tz - average.z;
    const double x = t.cb * tx - t.sb * tz;
    const double z1 = t.b == 0.0f ? tz : (tx - x * t.cb) / t.sb;
    const double z = t.a == 0.0f ? z1 : t.ca * z1 - t.sa * ty;
    const double y = (t.sa * z + ty) / t.ca;
    o.m_x = static_cast<float>(x + average.x);
    o.m_y = static_cast<float>(y + average.y);
    o.m_z = static_cast<float>(z + average.z);
}

}  // namespace

// The inverse rotations give exactly the rule's bits for shown positions and angles of every
// kind (nine in ten of these differ in some bit when the trigonometry is taken in single
// precision and widened).
TEST(Object, InverseRotationsFollowTheRuleBitForBit) {
    std::mt19937 random(13);
    std::uniform_real_distribution<float> position(-30.0f, 30.0f);
    std::uniform_int_distribution<int> angle(-359, 359);
    int differing = 0;
    for (int i = 0; i < 5000; ++i) {
        const float tx = position(random), ty = position(random), tz = position(random);
        const float ax = static_cast<float>(i % 7 == 0 ? 0 : angle(random));
        const float ay = static_cast<float>(i % 5 == 0 ? 0 : angle(random));

        Shape box(0, 0, 0, 1, 1), expected(0, 0, 0, 1, 1);
        box.m_tx = expected.m_tx = tx;
        box.m_ty = expected.m_ty = ty;
        box.m_tz = expected.m_tz = tz;
        box.RestoreR(ax, ay);
        RuleRestoreR(expected, ax, ay);

        Vertex point(0, 0, 0, 1, 1), rule(0, 0, 0, 1, 1);
        Tool::Vector3D pivot{position(random), position(random), position(random)};
        point.SetAverage(pivot);
        point.m_tx = rule.m_tx = tx;
        point.m_ty = rule.m_ty = ty;
        point.m_tz = rule.m_tz = tz;
        point.SetAngleX(ax);
        point.SetAngleY(ay);
        rule.SetAngleX(ax);
        rule.SetAngleY(ay);
        point.RestoreM();
        RuleRestoreM(rule, pivot);

        const bool same = box.m_x == expected.m_x && box.m_y == expected.m_y &&
                          box.m_z == expected.m_z && point.m_x == rule.m_x &&
                          point.m_y == rule.m_y && point.m_z == rule.m_z;
        differing += !same;
        if (!same && differing <= 3)
            ADD_FAILURE() << "shown (" << tx << ", " << ty << ", " << tz << "), angles (" << ax
                          << ", " << ay << ")";
    }
    EXPECT_EQ(differing, 0);
}
