// The OpenGL canvas of a main window: owns the window's World, turns pointer, key, paint and
// size events into World calls, picks with OpenGL selection mode and exports the picture.
#pragma once

#include <functional>
#include <string>

#include <wx/glcanvas.h>

#include "document/Utf8.h"
#include "render/KeptFrame.h"
#include "base/Tool.h"

class wxComboBox;
class wxFrame;
class wxMenu;
class SceneMessages;
class World;

class ZorvGLCanvas : public wxGLCanvas {
public:
    explicit ZorvGLCanvas(wxFrame* frame);
    virtual ~ZorvGLCanvas();

    // The World talks to the frame when the frame implements SceneView and SceneMessages.
    void InitWorld();
    void DestroyWorld();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    void OnMouseLDown(wxMouseEvent& event);
    void OnMouseLUp(wxMouseEvent& event);
    void OnMouseRDown(wxMouseEvent& event);
    void OnMouseRUp(wxMouseEvent& event);
    void OnMouseRDoubleDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnPopupClick(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    // Forwarding operations of the frame and the controller dialog.
    void OnMenu(int code);
    void OnSetControlOrder(int code);
    void OnComboSelect(wxComboBox* combo);
    // The same for an entry chosen from the selector's own list of a large scene.
    void OnComboSelect(const wxString& entry);
    void OnComboObject(wxComboBox* combo);
    void OnAlpha(int alpha);
    void OnColor(wxColour& colour);
    void OnText(wxString& text);
    // Draws a frame without decorations and saves it; false (after telling the user) when
    // the picture could not be written.
    bool OnExport(int id, wxString& path);
    // The scene's geometry as OBJ or STL (SceneExport's identifiers) with this canvas's
    // view; the World tells the user the outcome.
    bool OnExportScene(int id, const wxString& path);
    bool OnXMLFileOpen(wxString& text);
    bool OnXMLFileOpenUtf8(std::string& bytes);
    bool OnXMLFileSave(wxString& text);
    bool OnXMLFileSaveUtf8(Document::Utf8Text& text, const std::function<bool()>& drain);

    // The hits of a selection pass over the side x side square of physical pixels centred on
    // OpenGL window point (x, y), origin bottom left (GLScene::Pick). The caller owns the
    // record.
    Tool::Idents* Detect(double x, double y, double side);
    bool SaveImage(int id, wxString& path, wxString& reason);

    // Brings the kept picture of the scene up to date (redrawing only what changed since the
    // last paint) and copies it into the back buffer without swapping; false while the canvas
    // cannot take the context yet.
    bool DrawFrame();

    World* GetWorld() const { return m_World; }
    int GetWheelRotation() const { return m_WheelRotation; }
    bool IsTransforming() const { return m_Transforming; }
    const KeptFrame& GetKeptFrame() const { return m_Kept; }

private:
    // Makes the shared context current for this canvas with the viewport of this canvas
    // (the viewport is context state, and the context is shared by every window).
    bool MakeCurrent();
    void ShowPopup(int x, int y);
    // Hands the World a motion to (x, y) and repaints as a motion event would.
    void ApplyMotion(int x, int y, bool leftDown);
    // The toolkit drops the last motions of a drag that arrive while a long frame is painted
    // (it merges motions, and the merged one never comes): when the pointer is no longer where
    // the World last saw it, the World is given that position first.
    void CatchUpMotion(int x, int y, bool leftDown);
    // The drawing surface in physical pixels: the client size times the content scale
    // (GDK_SCALE), which is what the viewport and the read-back need.
    wxSize GetGLSize() const;
    // Detect for a pointer position in the toolkit's logical pixels, origin top left.
    Tool::Idents* DetectUnder(int x, int y);

    World* m_World;
    int m_WheelRotation;
    bool m_Transforming;
    wxMenu* m_PopupMenu;
    wxFrame* m_Frame;
    KeptFrame m_Kept;      // the last picture painted, in the shared context
    wxPoint m_LastMotion;  // the pointer position the World saw last (motion or press)
    bool m_PopupPending;   // a right press that opens the context menu at its release

    wxDECLARE_EVENT_TABLE();
};
