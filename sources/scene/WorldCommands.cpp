// The scene controller's command entry points: command codes from the menus, toolbar and
// context menu, the controller dialog's view codes, keys, the object selector, text,
// colour and opacity.
#include <cstdlib>

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>
#include <wx/defs.h>
#include <wx/intl.h>

#include "document/DocumentText.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/ShapeKinds.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/ControlPoint.h"
#include "surfaces/Surface.h"

namespace {

constexpr float kPanStep = 3.0f;
constexpr float kZoomStep = 2.0f;
constexpr float kZoomLimit = 250.0f;
constexpr float kSpinStep = 5.0f;
constexpr float kSceneStep = 2.0f;

// Formats of field 2 after a spin; the width-only X format is what the Y+ commands show.
const char* const kAnglesComma = "X-angle = %.3f, Y-angle = %.3f";
const char* const kAnglesCommaWide = "X-angle = %3.f, Y-angle = %.3f";
const char* const kAnglesColons = "X-angle = %.3f :: Y-angle = %.3f";

}  // namespace

void World::AddObject(Box* obj, const ShapeKind& kind) {
    const SelectionTouch touch(*this);
    m_SelObject = obj;
    // A surface starts with an empty list of control points; a shape stands at the view's
    // centre with its kind's size.
    if (Surface* surface = dynamic_cast<Surface*>(obj))
        surface->SetCtrlPoints(new ControlPoint);
    AppendObject(obj);
    if (Quadric* quadric = dynamic_cast<Quadric*>(obj))
        quadric->ChangeCoords(m_CenterX, m_CenterY, 1.0f);
    if (TwoDimension* two = dynamic_cast<TwoDimension*>(obj))
        two->ChangeDimensions(kind.size[0], kind.size[1]);
    else if (OneDimension* one = dynamic_cast<OneDimension*>(obj))
        one->ChangeDimensions(kind.size[0]);
    SetStatus(kind.status, 4);
    m_KeepStatus = true;
}

void World::OnMenu(int code) {
    if (const ShapeKind* kind = ShapeKinds::ForCommand(code)) {
        AddObject(kind->make(TakeName()), *kind);
        return;
    }
    switch (code) {
        case Commands::Undo:
        case Commands::Redo:
            OnDoUndoRedo();
            SetStatus(code == Commands::Undo ? "Just undone!" : "Just redone!", 4);
            m_KeepStatus = true;
            break;
        case Commands::Cut:
        case Commands::Copy:
            OnCopyPaste(code == Commands::Cut ? Commands::ClipCut : Commands::ClipCopy);
            SetStatus("Ready to paste", 4);
            m_KeepStatus = true;
            break;
        case Commands::Paste:
            OnCopyPaste(Commands::ClipPaste);
            break;
        case Commands::Delete:
            DeleteSelected();
            SetStatus("Object deleted", 4);
            m_KeepStatus = true;
            break;
        case Commands::TransformQuadric:
            if (dynamic_cast<Quadric*>(m_SelObject)) {
                m_InModelMove = true;
                m_KeepStatus = false;
                SetStatus("Transforming. Press right button to finish", 4);
            }
            break;
        default:
            break;
    }
}

void World::OnText(const wxString& entered) {
    // U+0000 and the other control characters that no XML document can hold are dropped
    // here, where a text enters the scene, so that every scene is saved as a document that
    // this program and every other XML reader read back. (None of them has a stroke glyph:
    // the text draws and measures the same without them.)
    const wxString text = Document::WithoutUnstorable(entered);
    if (text.empty())
        return;
    const SelectionTouch touch(*this);
    Text* shape = new Text(TakeName());
    m_SelObject = shape;
    AppendObject(shape);
    shape->SetText(text);
    shape->ChangeCoords(0.0f, 0.0f, 1.0f);
    const ShapeKind& kind = *ShapeKinds::Of(*shape);
    shape->ChangeDimensions(kind.size[0], kind.size[1]);
    SetStatus(kind.status, 4);
    m_KeepStatus = true;
}

void World::ShowAxisAngles(const char* format) {
    PutStatus(wxString::Format(wxGetTranslation(format), m_Axis->GetAngleX(), m_Axis->GetAngleY()),
              2);
}

void World::SpinCommand(float dx, float dy, const char* format, const char* message) {
    if (!m_SelObject)
        return;
    OnSpin(dx, dy);
    ShowAxisAngles(format);
    if (!m_InModelMove && !m_KeepStatus && !m_LeftDown)
        SetStatus(message, 4);
}

void World::ZoomBy(float step, const char* message) {
    m_Damage.All();
    if (step > 0.0f ? m_Zoom < kZoomLimit : m_Zoom > -kZoomLimit)
        m_Zoom += step;
    SetStatus(message, 4);
}

void World::OnSetControlOrder(int code) {
    // Panning moves the whole view (a spin touches only the selection, in OnSpin).
    if (code == Commands::PanUp || code == Commands::PanDown || code == Commands::PanLeft ||
        code == Commands::PanRight || code == Commands::CenterView)
        m_Damage.All();
    switch (code) {
        case Commands::PanUp:
            m_CenterY += kPanStep;
            break;
        case Commands::PanDown:
            m_CenterY -= kPanStep;
            break;
        case Commands::PanLeft:
            m_CenterX -= kPanStep;
            break;
        case Commands::PanRight:
            m_CenterX += kPanStep;
            break;
        case Commands::ZoomOut:
            ZoomBy(-kZoomStep, "Zooming Z-");
            break;
        case Commands::ZoomIn:
            ZoomBy(kZoomStep, "Zooming Z+");
            break;
        case Commands::RotateYPlus:
        case Commands::RotateYMinus:
            if (!m_SelObject) {
                ShowMessage(wxGetTranslation("You must select a 3D object"),
                            wxGetTranslation("Message"), wxOK | wxCENTRE);
                break;
            }
            if (code == Commands::RotateYPlus)
                SpinCommand(0.0f, kSpinStep, kAnglesCommaWide, "Action rotating Y+");
            else
                SpinCommand(0.0f, -kSpinStep, kAnglesComma, "Action rotating Y-");
            break;
        case Commands::CenterView:
            m_CenterX = 0.0f;
            m_CenterY = 0.0f;
            break;
        default:
            break;
    }
}

void World::RotateSceneBy(float dx, float dy) {
    if (dx != 0.0f)
        m_SceneAngleX = Tool::Math::AddAngle(m_SceneAngleX, dx);
    if (dy != 0.0f)
        m_SceneAngleY = Tool::Math::AddAngle(m_SceneAngleY, dy);
    RotateScene();
    m_Axis->Spin(dx, dy);
}

bool World::OnKeyDown(int key) {
    switch (key) {
        case WXK_DELETE:
            DeleteSelected();
            m_KeepStatus = true;
            SetStatus("Object deleted", 4);
            return false;
        case WXK_SPACE:
            return false;
        case WXK_LEFT:
            SpinCommand(0.0f, -kSpinStep, kAnglesComma, "Action rotating Y-");
            return false;
        case WXK_RIGHT:
            SpinCommand(0.0f, kSpinStep, kAnglesCommaWide, "Action rotating Y+");
            return false;
        case WXK_UP:
            SpinCommand(kSpinStep, 0.0f, kAnglesColons, "Action rotating X+");
            return false;
        case WXK_DOWN:
            SpinCommand(-kSpinStep, 0.0f, kAnglesComma, "Action rotating X-");
            return false;
        case WXK_NUMPAD8:
            RotateSceneBy(kSceneStep, 0.0f);
            return false;
        case WXK_NUMPAD2:
            RotateSceneBy(-kSceneStep, 0.0f);
            return false;
        case WXK_NUMPAD6:
            RotateSceneBy(0.0f, kSceneStep);
            return false;
        case WXK_NUMPAD4:
            RotateSceneBy(0.0f, -kSceneStep);
            return false;
        case WXK_NUMPAD_ADD:
            ZoomBy(kZoomStep, "Zooming Z+");
            return false;
        case WXK_NUMPAD_SUBTRACT:
            ZoomBy(-kZoomStep, "Zooming Z-");
            return false;
        default:
            return true;
    }
}

wxString World::SelectorEntry(const Box& box) {
    if (box.GetName() == Axis::kName)
        return wxGetTranslation("Coordinate system::99999999");
    const ShapeKind* kind = ShapeKinds::Of(box);
    wxString entry = kind ? wxGetTranslation(kind->label) : wxString();
    entry << "::" << Tool::Math::ConvertNumber<int>(static_cast<int>(box.GetName()));
    return entry;
}

void World::OnComboObject(wxItemContainer& combo) {
    // One entry per object in list order, given in one call: the toolkit's GTK combo box
    // counts its rows by walking them at every call that adds some (wxChoice::GetCount), so
    // a call per entry took time in the square of the entries (minutes at 100,000).
    combo.Append(SelectorEntries());
}

wxArrayString World::SelectorEntries() const {
    wxArrayString entries;
    entries.reserve(m_Objects->GetCount());
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node; node = node->GetNext())
        entries.push_back(SelectorEntry(*node->GetData()));
    return entries;
}

void World::OnComboSelect(const wxString& entry) {
    const int colons = entry.Find("::");
    const size_t start = colons == wxNOT_FOUND ? 1 : static_cast<size_t>(colons) + 2;
    const wxString rest = start < entry.length() ? entry.Mid(start) : wxString();
    // atoi's leading decimal digits, without its undefined behaviour on overflow.
    const long number = std::strtol(rest.utf8_str().data(), nullptr, 10);
    if (number < 0)
        return;
    for (ListBox::compatibility_iterator node = m_Objects->GetFirst(); node;
         node = node->GetNext()) {
        Box* obj = node->GetData();
        if (static_cast<long>(obj->GetName()) != number)
            continue;
        m_Damage.All();  // the view centres on the object
        m_SelObject = obj;
        const Tool::Vector3D c = obj->GetCoords();
        m_CenterX = c.x;
        m_CenterY = c.y;
        return;
    }
}

void World::OnColor(const wxColour& colour) {
    Touch(m_SelObject);
    if (m_SelObject)
        m_SelObject->SetColor(colour);
}

void World::OnAlpha(int alpha) {
    Touch(m_SelObject);
    if (m_SelObject)
        m_SelObject->SetAlpha(alpha);
}
