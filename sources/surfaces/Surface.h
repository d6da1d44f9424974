// The free-form surface base: owns its control points, lays them out in the 8 x 8 grid
// that the evaluators read, keeps the bounding rectangle, moves and spins all points.
#pragma once

#include "objects/Object.h"
#include "surfaces/ControlPoint.h"

class GLUnurbs;  // as GLU declares it for C++

class Surface : public VertexBox {
public:
    enum StateRot { ROT_SCENE = 0, ROT_SPIN = 1, ROT_NONE = 2 };

    static constexpr int kGridSide = 8;
    static constexpr int kGridCells = kGridSide * kGridSide;
    static constexpr float kSentinel = 9999999.0f;
    // The limit with which the scene creates, copies and reads every surface: one point
    // per grid cell.
    static constexpr int kSceneLimit = kGridCells;

    explicit Surface(int limit);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Save(wxString& text) override;
    ~Surface() override;
    void Move(int mx, int my, float offX, float offY, int w, int h, float zoom) override;
    void Spin(float dx, float dy) override;
    virtual void DrawSelection() = 0;
    virtual bool GetReady() = 0;
    // Draw in two halves, so that several threads can draw one surface at once: PrepareDraw
    // makes every change Draw would make (once, on one thread); DrawPrepared then changes
    // nothing, and draws a NURBS patch through renderer, which the calling thread owns.
    virtual void PrepareDraw() {}
    virtual void DrawPrepared(GLUnurbs* /*renderer*/) { Draw(); }

    void SetCtrlPoints(ControlPoint* points) { m_CtrlPoints = points; }
    ControlPoint* GetCtrlPoints() const { return m_CtrlPoints; }
    void Increment() { ++m_LimitCount; }
    void Decrement() { --m_LimitCount; }
    bool CheckLimit() const { return m_LimitCount == m_Limit; }
    void SetMkAverage(bool make) { m_MkAverage = make; }
    void MakeAllAverage();
    void SetRotState(StateRot state) { m_RotState = state; }
    StateRot GetRotState() const { return m_RotState; }
    void ResetPass() { m_Pass = false; }

    // Rebuilds the grid (at most 64 cells; later points stay markers outside the mesh)
    // and the bounding rectangle, which it copies into the Object members.
    void ProcessCtrlPoints();

    void Copy(Surface* target) const;
    void DoCopy(int count, float oldTX, float oldTY, float tx, float ty, float maxX, float maxY,
                float minX, float minY, ControlPoint* points);
    // Deletes every control point and the list itself.
    void Destroy();

    // Reads the surface block at start and the control points after it; returns the next
    // free identity number (a surface numbered n owns points n + 1 ... n + k).
    unsigned int CtrlCPLoad(XmlNode* start);

    bool m_MkAverage;
    int m_Limit;
    int m_LimitCount;
    float m_OldTX, m_OldTY;
    float m_MaxX, m_MaxY;
    float m_MinX, m_MinY;
    ControlPoint* m_CtrlPoints;
    float m_Grid[kGridSide][kGridSide][3];
    bool m_Pass;
    StateRot m_RotState;
    // Points written into m_Grid by the last ProcessCtrlPoints (at most 64).
    int m_GridCount;

protected:
    // Complete rows of eight actually in the grid: what a mesh may use.
    int GridRows() const { return m_GridCount / kGridSide; }
    // The dashed frame of the bounding rectangle and the 2 x 2 handle, shared by both kinds.
    void DrawRectangleFrame();
    void DrawHandle();
};
