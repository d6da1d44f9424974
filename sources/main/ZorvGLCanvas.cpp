// The canvas's painting, input handlers, pick pass, context menu, forwarders and export.
// Every call ends in the World operation of the same name; the canvas decides the repaints.
#include "main/ZorvGLCanvas.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "main/WindowIds.h"
#include "main/ZorvApp.h"
#include "platform/FreedMemory.h"
#include "platform/ParallelFrame.h"
#include "render/GLScene.h"
#include "render/GeometryCapture.h"
#include "scene/SceneDamage.h"
#include "scene/SceneView.h"
#include "scene/World.h"

// clang-format off
wxBEGIN_EVENT_TABLE(ZorvGLCanvas, wxGLCanvas)
    EVT_LEFT_DOWN(ZorvGLCanvas::OnMouseLDown)
    EVT_RIGHT_DOWN(ZorvGLCanvas::OnMouseRDown)
    EVT_RIGHT_DCLICK(ZorvGLCanvas::OnMouseRDoubleDown)
    EVT_MOTION(ZorvGLCanvas::OnMouseMove)
    EVT_LEFT_UP(ZorvGLCanvas::OnMouseLUp)
    EVT_RIGHT_UP(ZorvGLCanvas::OnMouseRUp)
    EVT_MOUSEWHEEL(ZorvGLCanvas::OnMouseWheel)
    EVT_PAINT(ZorvGLCanvas::OnPaint)
    EVT_KEY_DOWN(ZorvGLCanvas::OnKeyDown)
    EVT_SIZE(ZorvGLCanvas::OnSize)
    EVT_MENU(wxID_DELETE, ZorvGLCanvas::OnPopupClick)
    EVT_MENU(WindowId::TransformQuadric, ZorvGLCanvas::OnPopupClick)
    EVT_IDLE(ZorvGLCanvas::OnIdle)
wxEND_EVENT_TABLE();
// clang-format on

ZorvGLCanvas::ZorvGLCanvas(wxFrame* frame)
    : wxGLCanvas(frame, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE, "GLCanvas", wxNullPalette),
      m_World(nullptr),
      m_WheelRotation(0),
      m_Transforming(false),
      m_PopupMenu(nullptr),
      m_Frame(frame),
      m_LastMotion(wxDefaultPosition),
      m_PopupPending(false) {}

ZorvGLCanvas::~ZorvGLCanvas() {
    // The kept picture's framebuffer lives in the shared context, which outlives this canvas.
    if (m_Kept.IsOffscreen() && GetSharedContext(this))
        m_Kept.Release();
    else
        m_Kept.Forget();
    DestroyWorld();
}

void ZorvGLCanvas::InitWorld() {
    DestroyWorld();
    m_World = new World(dynamic_cast<SceneView*>(m_Frame), dynamic_cast<SceneMessages*>(m_Frame));
    // As many save threads as the processors this process may run on (as for frames).
    m_World->SetSaveThreads(static_cast<unsigned int>(ParallelFrame::DefaultThreads()));
}

void ZorvGLCanvas::DestroyWorld() {
    if (m_World == nullptr)
        return;
    // GLU quadric and NURBS renderers are freed without GL calls, so no context is needed.
    delete m_World;
    m_World = nullptr;
    // A large scene's memory goes back to the system with it.
    FreedMemory::ReturnToSystem();
}

wxSize ZorvGLCanvas::GetGLSize() const {
    return GLScene::PhysicalSize(GetClientSize(), GetContentScaleFactor());
}

Tool::Idents* ZorvGLCanvas::DetectUnder(int x, int y) {
    const double scale = GetContentScaleFactor();
    const wxRealPoint at = GLScene::WindowPoint(x, y, GetClientSize().y, scale);
    return Detect(at.x, at.y, GLScene::PixelSide(scale));
}

bool ZorvGLCanvas::MakeCurrent() {
    if (GetSharedContext(this) == nullptr)
        return false;
    const wxSize size = GetGLSize();
    GLScene::SetViewport(size.x, size.y);
    return true;
}

bool ZorvGLCanvas::DrawFrame() {
    if (m_World == nullptr || !MakeCurrent())
        return false;
    // A paint after which nothing changed (an expose, a closed dialog or menu, the second
    // paint after Open) shows the kept picture again; a change the World could bound is
    // redrawn only where it shows.
    m_Kept.Paint(*m_World);
    return true;
}

void ZorvGLCanvas::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);  // GTK wants the paint acknowledged even though GL draws everything.
    if (DrawFrame())
        SwapBuffers();
}

void ZorvGLCanvas::OnSize(wxSizeEvent&) {
    // Only the viewport follows the window: the projection keeps its aspect ratio of 1.
    MakeCurrent();
}

Tool::Idents* ZorvGLCanvas::Detect(double x, double y, double side) {
    if (m_World == nullptr || !MakeCurrent())
        return new Tool::Idents(0);
    // The pass runs in the pick context (see GetPickContext): the same state, the same hit
    // records, without keeping the frames' vertex buffers alive.
    if (GetPickContext(this) == nullptr)
        return GLScene::Pick(m_World, x, y, side);
    const wxSize size = GetGLSize();
    GLScene::SetViewport(size.x, size.y);
    Tool::Idents* hits = GLScene::Pick(m_World, x, y, side);
    MakeCurrent();  // whatever draws next expects the shared context
    return hits;
}

void ZorvGLCanvas::OnMouseLDown(wxMouseEvent& event) {
    SetFocus();
    m_World->OnMouseLDown(DetectUnder(event.GetX(), event.GetY()));
    m_Transforming = false;
    // A drag moves the object from here: a release at this point is a click, not a motion.
    m_LastMotion = event.GetPosition();
}

void ZorvGLCanvas::OnMouseLUp(wxMouseEvent& event) {
    // The release's own position ends the drag, even if the motions that led there were lost.
    CatchUpMotion(event.GetX(), event.GetY(), true);
    m_World->OnMouseLUp(event.GetX(), event.GetY());
    Refresh(true);
}

void ZorvGLCanvas::OnMouseRDown(wxMouseEvent& event) {
    const wxSize size = GetClientSize();
    const int x = event.GetX(), y = event.GetY();
    m_World->OnMouseRDown(x, y, DetectUnder(x, y), size.x, size.y);
    if (m_World->GetInModeling() || m_World->GetInModelMove()) {
        Refresh(true);
        return;
    }
    // The menu opens at the release: opened at the press, the release of the same button a
    // few pixels away would choose the item under the pointer, and the first one deletes.
    m_PopupPending = true;
}

void ZorvGLCanvas::ShowPopup(int x, int y) {
    m_PopupMenu = new wxMenu;
    m_PopupMenu->Append(wxID_DELETE, _("&Delete object/control point"));
    m_PopupMenu->AppendSeparator();
    m_PopupMenu->Append(wxID_COPY, _("&Copy object\tCtrl+C"));
    m_PopupMenu->Append(wxID_PASTE, _("&Paste object\tCtrl+V"));
    m_PopupMenu->Append(wxID_CUT, _("Cu&t object\tCtrl+X"));
    m_PopupMenu->AppendSeparator();
    m_PopupMenu->Append(WindowId::TransformQuadric, _("Trans&form Quadric"));
    PopupMenu(m_PopupMenu, x, y);
    delete m_PopupMenu;
    m_PopupMenu = nullptr;
}

void ZorvGLCanvas::OnMouseRUp(wxMouseEvent& event) {
    m_World->OnMouseRUp();
    Refresh(true);
    if (m_PopupPending) {
        m_PopupPending = false;
        ShowPopup(event.GetX(), event.GetY());
    }
}

void ZorvGLCanvas::OnMouseRDoubleDown(wxMouseEvent&) {}

void ZorvGLCanvas::OnMouseMove(wxMouseEvent& event) {
    ApplyMotion(event.GetX(), event.GetY(), event.LeftIsDown());
}

void ZorvGLCanvas::ApplyMotion(int x, int y, bool leftDown) {
    // Every motion reaches the World at once; the repaint is only requested, so that the
    // paints of motions arriving during a long frame merge into one.
    const wxSize size = GetClientSize();
    m_World->OnMouseMove(x, y, size.x, size.y);
    m_LastMotion = wxPoint(x, y);
    if (leftDown || m_Transforming)
        Refresh(true);
}

void ZorvGLCanvas::CatchUpMotion(int x, int y, bool leftDown) {
    if (m_World == nullptr || m_LastMotion == wxDefaultPosition || m_LastMotion == wxPoint(x, y))
        return;
    ApplyMotion(x, y, leftDown);
}

void ZorvGLCanvas::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Only while the pointer drags or resizes: plain motion changes nothing drawn.
    if (m_World == nullptr || !(m_World->m_LeftDown || m_Transforming))
        return;
    const wxMouseState mouse = wxGetMouseState();
    if (m_World->m_LeftDown && !mouse.LeftIsDown())
        return;  // the release is on its way and brings its own position
    // A press changes the selection without a paint of its own (the release or the drag's
    // first motion shows it). Drawn into the kept picture while the window waits, it leaves
    // the drag's first paint only the motion to draw; nothing on the screen changes.
    if (m_World->m_LeftDown && !m_World->GetDamage().IsEmpty() && MakeCurrent())
        m_Kept.CatchUp(*m_World);
    const wxPoint at = ScreenToClient(mouse.GetPosition());
    // Without a pressed button the canvas sees motions only over itself.
    if (!mouse.LeftIsDown() && !GetClientRect().Contains(at))
        return;
    CatchUpMotion(at.x, at.y, mouse.LeftIsDown());
}

void ZorvGLCanvas::OnMouseWheel(wxMouseEvent& event) {
    const int delta = event.GetWheelDelta();
    if (delta == 0)
        return;  // nothing to divide by
    m_WheelRotation += event.GetWheelRotation();
    const int steps = m_WheelRotation / delta;
    m_WheelRotation -= steps * delta;
    m_World->OnMouseWheel(steps);
}

void ZorvGLCanvas::OnKeyDown(wxKeyEvent& event) {
    Refresh(true);
    if (m_World->OnKeyDown(event.GetKeyCode()))
        event.Skip();
}

void ZorvGLCanvas::OnPopupClick(wxCommandEvent& event) {
    const int id = event.GetId();
    m_World->OnMenu(id);
    if (id == WindowId::TransformQuadric) {
        m_Transforming = true;
        return;
    }
    Refresh(true);
}

void ZorvGLCanvas::OnMenu(int code) {
    m_World->OnMenu(code);
    Refresh(true);
}

void ZorvGLCanvas::OnSetControlOrder(int code) {
    m_World->OnSetControlOrder(code);
}

void ZorvGLCanvas::OnComboSelect(wxComboBox* combo) {
    m_World->OnComboSelect(combo->GetStringSelection());
}

void ZorvGLCanvas::OnComboSelect(const wxString& entry) {
    m_World->OnComboSelect(entry);
}

void ZorvGLCanvas::OnComboObject(wxComboBox* combo) {
    combo->Clear();
    m_World->OnComboObject(*combo);
}

void ZorvGLCanvas::OnAlpha(int alpha) {
    m_World->OnAlpha(alpha);
}

void ZorvGLCanvas::OnColor(wxColour& colour) {
    m_World->OnColor(colour);
}

void ZorvGLCanvas::OnText(wxString& text) {
    m_World->OnText(text);
}

bool ZorvGLCanvas::OnExportScene(int id, const wxString& path) {
    // The capture draws with the shared context, made current with this canvas's viewport,
    // which the NURBS surfaces are sampled by as in this view.
    if (m_World == nullptr || !MakeCurrent())
        return false;
    return m_World->OnExportScene(id, path, GeometryCapture::Start);
}

bool ZorvGLCanvas::OnXMLFileOpen(wxString& text) {
    return m_World->OnXMLFileOpen(text);
}

bool ZorvGLCanvas::OnXMLFileOpenUtf8(std::string& bytes) {
    return m_World->OnXMLFileOpenUtf8(bytes);
}

bool ZorvGLCanvas::OnXMLFileSave(wxString& text) {
    return m_World->OnXMLFileSave(text);
}

bool ZorvGLCanvas::OnXMLFileSaveUtf8(Document::Utf8Text& text, const std::function<bool()>& drain) {
    return m_World->OnXMLFileSaveUtf8(text, drain);
}

bool ZorvGLCanvas::OnExport(int id, wxString& path) {
    m_World->OnSaving(true);
    bool saved = false;
    wxString reason = _("the view could not be drawn");
    if (MakeCurrent()) {
        // The export's frame goes into the kept picture and is read from there (a swap leaves
        // the back buffer undefined in GLX); the window then shows it until the next paint,
        // which draws the decorations again.
        m_Kept.DrawFull(*m_World);
        saved = SaveImage(id, path, reason);
        m_Kept.Present();
        SwapBuffers();
    }
    m_World->OnSaving(false);
    if (!saved) {
        // Shown now rather than at the next idle time.
        wxLogError(_("The picture could not be exported to \"%s\": %s"), path, reason);
        wxLog::FlushActive();
    }
    return saved;
}

bool ZorvGLCanvas::SaveImage(int id, wxString& path, wxString& reason) {
    return GLScene::SaveImage(id, path, reason);
}
