// Every entry of the kind table through each path that treats the kinds one by one: made by
// its command (text by its own), found again by its type test and form, labelled in the
// object selector, copied through the clipboard, saved and read back, and picked by its grab
// handle and, with the pick pass's culling, where its drawing reaches farthest.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "DocumentLiterals.h"
#include "WorldFixture.h"
#include "scene/Memory.h"
#include "scene/ShapeKinds.h"

namespace {

class ShapeKindsWalk : public WorldFixture {
protected:
    // A new object of kind, made as the user makes one (the message checked); a surface
    // with one row of points.
    Box* Make(const ShapeKind& kind) {
        if (kind.command == 0)
            W().OnText("Zo&");
        else
            W().OnMenu(kind.command);
        EXPECT_EQ(m_View.Field(4), wxString(kind.status));
        if (dynamic_cast<Surface*>(W().m_SelObject))
            for (int i = 0; i < Surface::kGridSide; ++i) {
                const PixelPos p = ScenePixel(2.0f + static_cast<float>(i), 3.0f + 0.5f * (i % 2));
                W().OnMouseRDown(p.x, p.y, new Tool::Idents(0), kW, kH);
            }
        return W().m_SelObject;
    }

    // Whether a pick at window pixel (x, y) records obj.
    bool PickHits(int x, int y, const Box& obj) {
        std::unique_ptr<Tool::Idents> hits(PickPixel(x, y));
        for (int i = 0; i < hits->GetReadableHits(); ++i)
            if (obj.CompareName(hits->GetItem(i)))
                return true;
        return false;
    }

    std::string Document() {
        wxString line;
        EXPECT_TRUE(W().OnXMLFileSave(line));
        return Doc::kDeclaration + Doc::kRoot + line.utf8_string() + Doc::kEnd;
    }
};

}  // namespace

TEST_F(ShapeKindsWalk, EveryKindIsMadeLabelledCopiedSavedAndPicked) {
    ASSERT_GT(ShapeKinds::All().size(), 0u);
    for (const ShapeKind& kind : ShapeKinds::All()) {
        SCOPED_TRACE(kind.form);
        m_World = std::make_unique<World>(&m_View, &m_View);
        Box* obj = Make(kind);
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(typeid(*obj) == kind.type);
        EXPECT_TRUE(kind.is(*obj));
        EXPECT_EQ(ShapeKinds::Of(*obj), &kind);
        for (const ShapeKind& other : ShapeKinds::All())
            EXPECT_EQ(other.is(*obj), &other == &kind) << other.form;
        EXPECT_EQ(ShapeKinds::ForForm(kind.form), &kind);
        EXPECT_EQ(World::SelectorEntry(*obj), wxString(kind.label) << "::" << obj->GetName());

        // The clipboard's copy is of the kind and writes the same element.
        Memory memory;
        memory.OnCopy(obj, 90);
        std::unique_ptr<Box> copy(memory.switchClass(91));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ShapeKinds::Of(*copy), &kind);
        EXPECT_EQ(copy->GetName(), 91u);
        // (A surface's copy takes the shown corner as the one a paste moves it from.)
        if (auto* surface = dynamic_cast<Surface*>(copy.get())) {
            EXPECT_EQ(surface->m_OldTX, obj->m_tx);
            EXPECT_EQ(surface->m_OldTY, obj->m_ty);
            surface->m_OldTX = static_cast<Surface*>(obj)->m_OldTX;
            surface->m_OldTY = static_cast<Surface*>(obj)->m_OldTY;
        }
        wxString original, copied;
        obj->Save(original);
        copy->Save(copied);
        EXPECT_EQ(copied, original) << "copy:\n" << copied << "\noriginal:\n" << original;

        // Read back, the document makes the same kind and writes itself again unchanged.
        const std::string document = Document();
        World loaded(&m_View, &m_View);
        ASSERT_TRUE(loaded.OnXMLFileOpen(wxString::FromUTF8(document)));
        ASSERT_EQ(loaded.m_Objects->GetCount(), 2u);
        EXPECT_EQ(ShapeKinds::Of(*loaded.m_Objects->Item(1)->GetData()), &kind);
        wxString again;
        ASSERT_TRUE(loaded.OnXMLFileSave(again));
        EXPECT_EQ(Doc::kDeclaration + Doc::kRoot + again.utf8_string() + Doc::kEnd, document);

        // A click on the grab handle at the shown position (a surface's once a frame has
        // placed it) selects the object.
        W().m_SelObject = nullptr;
        RenderWorld(W());
        ClickScene(obj->m_tx + 1.0f, obj->m_ty + 1.0f, obj->m_tz);
        EXPECT_EQ(W().m_SelObject, obj);
        if (!kind.radius)
            continue;  // a surface is picked by its handle and points only

        // The drawn pixel farthest from the centre that a full pass hits is hit with culling
        // too: the kind's radius holds all it draws. The shape is grown to three times its
        // size, so that it reaches farther than its grab handle; text is one tall letter.
        W().m_SelObject = nullptr;
        if (Text* text = dynamic_cast<Text*>(obj))
            text->SetText("H");
        if (TwoDimension* two = dynamic_cast<TwoDimension*>(obj))
            two->ChangeDimensions(3 * kind.size[0], 3 * kind.size[1]);
        else if (OneDimension* one = dynamic_cast<OneDimension*>(obj))
            one->ChangeDimensions(3 * kind.size[0]);
        const Picture picture = RenderWorld(W());
        const PixelPos centre = At(obj->m_tx, obj->m_ty, obj->m_tz);
        std::vector<std::pair<int, PixelPos>> drawn;
        for (int y = centre.y - 250; y < centre.y + 250; ++y)
            for (int x = centre.x - 250; x < centre.x + 250; ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH && !picture.IsBackground(picture.At(x, y)))
                    drawn.push_back(
                        {(x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y),
                         PixelPos{x, y}});
        std::sort(drawn.begin(), drawn.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        ASSERT_FALSE(drawn.empty());
        // A pick is centred on a pixel's corner: of the four corners of a drawn pixel, one
        // at least records what was drawn there.
        std::optional<PixelPos> farthest;
        W().SetPickCulling(false);
        for (std::size_t i = 0; i < std::min<std::size_t>(drawn.size(), 400) && !farthest; ++i)
            for (const PixelPos corner :
                 {PixelPos{0, 0}, PixelPos{1, 0}, PixelPos{0, 1}, PixelPos{1, 1}}) {
                const PixelPos p{drawn[i].second.x + corner.x, drawn[i].second.y + corner.y};
                if (!farthest && PickHits(p.x, p.y, *obj))
                    farthest = p;
            }
        W().SetPickCulling(true);
        ASSERT_TRUE(farthest.has_value());
        EXPECT_TRUE(PickHits(farthest->x, farthest->y, *obj))
            << "at " << farthest->x << ", " << farthest->y << ", "
            << std::sqrt(static_cast<double>((farthest->x - centre.x) * (farthest->x - centre.x) +
                                             (farthest->y - centre.y) * (farthest->y - centre.y)))
            << " pixels from the centre";
    }
}

// Of takes a class's own entry by its type and anything else by the type tests: a class derived
// from a kind's is that kind, the axis and a control point are none.
TEST_F(ShapeKindsWalk, AClassDerivedFromAKindsIsThatKind) {
    class Probe : public Torus {
    public:
        Probe() : Torus(7) {}
    };
    const Probe probe;
    const ShapeKind* torus = ShapeKinds::ForForm("Torus");
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(ShapeKinds::Of(probe), torus);
    EXPECT_EQ(ShapeKinds::Of(*W().m_Axis), nullptr);
    const CtrlPoint point(1, 0, 0, 1, 0, 0, 0.5f, 0.5f);
    EXPECT_EQ(ShapeKinds::Of(point), nullptr);
    EXPECT_EQ(ShapeKinds::ForForm("torus"), nullptr);
    EXPECT_EQ(ShapeKinds::ForCommand(0), nullptr);
}
