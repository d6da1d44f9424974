// The scene controller: the ordered object list (the axis first), the selection, the view
// transform, the interaction flags, command dispatch, rendering, undo and the clipboard.
// It reaches its window only through SceneView and SceneMessages.
#pragma once

#include <functional>
#include <string>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "document/Utf8.h"
#include "objects/Lists.h"
#include "scene/GeometrySource.h"
#include "scene/ListEdits.h"
#include "scene/SceneDamage.h"
#include "scene/SceneIndex.h"
#include "scene/Memory.h"
#include "scene/SceneView.h"
#include "base/Tool.h"

class wxItemContainer;
class GLUnurbs;  // as GLU declares it for C++
class Axis;
class Box;
class CtrlPoint;
class OneDimension;
struct ShapeKind;
class TwoDimension;

class World {
public:
    World(SceneView* view, SceneMessages* messages);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Create();
    void Destroy();

    // Draws every object in list order; picking leaves out the surface meshes.
    void Render(bool picking);
    // Draws in list order only the objects keep accepts (a frame redrawn in part, under a
    // scissor); every surface's control points are still processed, as a full frame does.
    void RenderPart(const std::function<bool(const Box&)>& keep);
    // The changes a frame makes to the scene (each surface's grid and rectangle, a NURBS
    // patch's rows and knots), made once before RenderPrepared.
    void PrepareFrame();
    // RenderPart of a prepared scene, which it only reads, with NURBS patches drawn through
    // nurbs: several threads may draw one scene at once, each into its own context and with
    // its own renderer (NURBS::NewRenderer).
    void RenderPrepared(const std::function<bool(const Box&)>& keep, GLUnurbs* nurbs);

    // Where the objects are drawn under projector's view (a frame's matrices and viewport),
    // brought up to date with every change recorded since: on the thread that changes the
    // scene, before any other reads it. The selections it gives stay valid until the scene
    // changes.
    const SceneIndex& Index(const DrawExtent::Projector& projector);
    // Draws in list order only the objects of `objects` (taken from Index): a frame redrawn
    // in part, under a scissor that holds whatever else would have drawn there. Only their
    // surfaces are processed: every other one is as the last frame that drew it left it.
    // With a renderer the objects were prepared (PrepareObjects) and are only read.
    void RenderOnly(const SceneIndex::Selection& objects, GLUnurbs* nurbs);
    // PrepareFrame for the surfaces of objects only.
    void PrepareObjects(const SceneIndex::Selection& objects);
    // The selection pass over the side x side square of window pixels centred on (x, y), in
    // the view of projector (taken before the pick matrix was loaded), in selection mode:
    // with pick culling only the objects whose rectangle meets the square are drawn, the hit
    // records the same as Render(true)'s.
    void RenderPick(const DrawExtent::Projector& projector, double x, double y, double side);

    // What changed in the picture since the caller last drew it: the operations record it,
    // the canvas reads it to redraw only that and clears it. A new World is damaged whole.
    const SceneDamage& GetDamage() const { return m_Damage; }
    void ClearDamage() { m_Damage.Clear(); }
    // For a change made to the scene other than through the World's operations.
    void TouchAll() { m_Damage.All(); }
    void OnSaving(bool saving);
    bool GetInModeling() const { return m_InModeling; }
    bool GetInModelMove() const { return m_InModelMove; }

    // Mouse (the World owns and deletes every hit record handed to it).
    void OnMouseLDown(Tool::Idents* hits);
    void OnMouseRDown(int x, int y, Tool::Idents* hits, int w, int h);
    void OnMouseMove(int x, int y, int w, int h);
    void OnMouseLUp(int x, int y);
    void OnMouseRUp();
    void OnMouseWheel(int steps);
    void OnSpin(float dx, float dy);
    void RotateScene();
    void ChangeOneDim(int mx, OneDimension* shape);
    void ChangeTwoDim(int mx, int my, TwoDimension* shape);

    // Commands (the codes are scene/Commands.h's).
    void OnMenu(int code);
    void OnSetControlOrder(int code);
    // Returns false when the key was handled, true when it should go on to the toolkit.
    bool OnKeyDown(int key);
    // Appends one entry per scene object (the object selector clears itself first).
    void OnComboObject(wxItemContainer& combo);
    // The entries of every scene object, in list order.
    wxArrayString SelectorEntries() const;
    void OnComboSelect(const wxString& entry);
    // The object selector's entry for an object ("Sphere::1").
    static wxString SelectorEntry(const Box& obj);
    void OnText(const wxString& text);
    void OnColor(const wxColour& colour);
    void OnAlpha(int alpha);

    // Deletion, undo/redo and clipboard (codes of OnCopyPaste: Commands::Clipboard).
    void DeleteSelected();
    void OnDoUndoRedo();
    void OnCopyPaste(int code);

    // The scene document: the scene line of a document, and a scene from a document.
    bool OnXMLFileSave(wxString& text);
    // The same scene line appended to text in UTF-8, as a document file holds it: each object's
    // elements are converted as they are made, so a large scene is never held in wide
    // characters. The same bytes, status texts and error box as OnXMLFileSave. With drain,
    // drain is called after each object (a writer passing the bytes on to a file as they
    // come); when it returns false the save stops and returns false without a box: the
    // drain's owner reports why.
    bool OnXMLFileSaveUtf8(Document::Utf8Text& text, const std::function<bool()>& drain = {});
    bool OnXMLFileOpen(const wxString& text);
    // The same from the text's UTF-8 bytes, which the parser reads in place: they are left
    // changed. Opens exactly what OnXMLFileOpen opens from the same text.
    bool OnXMLFileOpenUtf8(std::string& bytes);

    // The scene's geometry as OBJ (Commands::ExportObj), STL (ExportStl) or glTF
    // (ExportGltf: .gltf and .bin, or .glb by the path's extension), taken from
    // a source made with start (on the current OpenGL context: GeometryCapture::Start) while
    // the files are written; the outcome goes to the status bar, a failure to a message box.
    bool OnExportScene(int id, const wxString& path, const GeometrySource::Start& start);

    const ListBox* GetObjects() const { return m_Objects; }
    // What the operations did to the object list (appends, removals, a new list), for a view
    // that mirrors it without comparing the whole list.
    const ListEdits& GetListEdits() const { return m_ListEdits; }

    // The pick pass leaves out the objects whose bounds cannot meet its volume (the hit
    // records stay the same); false draws every object, as the reference for that culling.
    void SetPickCulling(bool cull) { m_PickCulling = cull; }
    // The threads that make a large scene line in OnXMLFileSaveUtf8 (0: as many as the
    // machine has processors, at most kMostSaveThreads; 1: the calling thread alone, the
    // reference for the threads' bytes). The window gives the processors the process may
    // run on.
    void SetSaveThreads(unsigned int threads) { m_SaveThreads = threads; }
    static constexpr unsigned int kMostSaveThreads = 8;
    // Scenes with fewer objects are saved by the calling thread: threads would cost more
    // than they save.
    static constexpr size_t kThreadedSaveObjects = 2000;

    bool m_LeftDown;
    bool m_InModeling;
    bool m_InModelMove;
    bool m_KeepStatus;
    bool m_Saving;
    bool m_PastePending;
    bool m_AxisFromSpin;
    bool m_AxisFromPick;
    int m_LastMouseX, m_LastMouseY;
    int m_SceneAngleX, m_SceneAngleY;
    int m_ViewWidth, m_ViewHeight;
    unsigned int m_NextName;
    float m_CenterX, m_CenterY;
    float m_Zoom;
    int m_ClipMode;
    SceneView* m_View;
    SceneMessages* m_Messages;
    Axis* m_Axis;
    CtrlPoint* m_SelPoint;
    Box* m_SelObject;
    Memory m_Memory;
    ListBox* m_Objects;
    float m_PressX, m_PressY;

private:
    bool m_PickCulling = true;
    unsigned int m_SaveThreads = 0;
    SceneDamage m_Damage;
    SceneIndex m_Index;
    unsigned int m_IndexGeneration = 0;
    ListEdits m_ListEdits;

    // Appends obj to the object list and records the append.
    void AppendObject(Box* obj);

    // nurbs: null, or the calling thread's renderer for a prepared scene. only: draws those
    // (in list order) instead of the whole list, which keep then filters.
    void RenderObjects(bool picking, const std::function<bool(const Box&)>* keep,
                       const SceneIndex::Selection* only, GLUnurbs* nurbs);
    // obj's picture is about to change: the area it is drawn in now is damaged, and so is
    // wherever it is drawn next.
    void Touch(const Box* obj);
    // The same for the selection (the selected object with the selected point's frame).
    void TouchSelection();
    // Touches the selection now and again when it goes out of scope, for an operation that
    // may select another object.
    class SelectionTouch {
    public:
        explicit SelectionTouch(World& world) : m_World(world) { m_World.TouchSelection(); }
        ~SelectionTouch() { m_World.TouchSelection(); }
        SelectionTouch(const SelectionTouch&) = delete;
        SelectionTouch& operator=(const SelectionTouch&) = delete;

    private:
        World& m_World;
    };

    // Status field 1 to 4 through the translation lookup.
    void SetStatus(const wxString& text, int field);
    // A text already translated and formatted.
    void PutStatus(const wxString& shown, int field);
    // text and caption are shown as given (the callers translate them).
    void ShowMessage(const wxString& text, const wxString& caption, long style);
    void SetCursor(wxStockCursor cursor);
    unsigned int TakeName() { return m_NextName++; }
    // Replaces the scene by the document in buffer (its UTF-8 bytes, parsed in place), or
    // when text is given by the document in text, converted into buffer first.
    bool OpenDocument(std::string& buffer, const wxString* text);
    // Hands every stored object to save in list order (the axis, always first, is not
    // stored). When one fails, cutBack removes what was appended and the user is told; when
    // save returns false, the save stops there and the caller tells why.
    bool SaveDocument(const std::function<bool(Box&)>& save, const std::function<void()>& cutBack);
    // The UTF-8 scene line of a large scene made in chunks of objects by worker threads (made
    // for this save and joined before it returns), appended to text in list order with drain
    // called after each chunk: the same bytes as one thread makes.
    bool SaveInChunks(Document::Utf8Text& text, const std::function<bool()>& drain,
                      const std::function<void()>& cutBack, unsigned int threads);

    // Whether one of the readable hit records names box.
    static bool IsHit(const Box* box, const Tool::Idents* hits);
    // Field 2 with the axis angles in the given (untranslated) format.
    void ShowAxisAngles(const char* format);
    void SpinCommand(float dx, float dy, const char* format, const char* message);
    void RotateSceneBy(float dx, float dy);
    void ZoomBy(float step, const char* message);
    // A new object of kind, made by the kind's command: selected and appended.
    void AddObject(Box* obj, const ShapeKind& kind);

    // The view size for placing a pasted object: the size seen at the last mouse motion,
    // or the canvas's current size when no motion has reached the scene yet.
    wxSize PasteViewSize() const;
    void InsertPasted(Box* obj);
    static void ToggleStep(Box* o);
};
