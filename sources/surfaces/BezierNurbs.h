// The two concrete surfaces: BEZIER through OpenGL's 2D evaluator, NURBS through a GLU
// NURBS renderer with clamped single-segment knot vectors.
#pragma once

#include "surfaces/Surface.h"

class GLUnurbs;  // as GLU declares it for C++

class BEZIER : public Surface {
public:
    BEZIER(int limit, unsigned int name);
    void Save(wxString& text) override;
    // The surface block and the points are read by CtrlCPLoad; a surface's own vertex
    // flags are not stored, so they keep their constructor values.
    void Load(XmlNode*) override {}
    ~BEZIER() override;
    void DrawBox() override;
    void Draw() override;
    void DrawSelection() override;
    // True once the first row of eight control points is complete.
    bool GetReady() override;
};

class NURBS : public Surface {
public:
    NURBS(int limit, unsigned int name);
    void Save(wxString& text) override;
    void Load(XmlNode* node) override;
    ~NURBS() override;
    void DrawBox() override;
    // PrepareDraw, then DrawPrepared with the surface's own renderer.
    void Draw() override;
    void DrawSelection() override;
    bool GetReady() override;
    // The drawn rows follow the point count when it is a whole number of rows (new knots
    // when it changed).
    void PrepareDraw() override;
    // Changes nothing in the surface; renderer is one made by NewRenderer.
    void DrawPrepared(GLUnurbs* renderer) override;
    // A GLU NURBS renderer set up as every surface's: outline polygons, errors to the log.
    // A renderer belongs to one thread at a time.
    static GLUnurbs* NewRenderer();
    // The surface's own renderer (NewRenderer), made when first asked for. Each takes about
    // 160 KB that its creation fills in; a large scene's surfaces are drawn mostly by the
    // frame threads with renderers of their own, so opening one made thousands never used.
    GLUnurbs* Renderer();

    // Rebuilds m_SKnots for m_UpToRender: n = m_UpToRender / 4 knots, half 0 and half 1.
    void GenerateKnots();
    // Called right after one of the surface's control points was deleted.
    void RecalculateDeletedCP();
    void DoCopy(unsigned int upToRender) { m_UpToRender = upToRender; }
    void Copy(NURBS* target) const;
    void Destroy();

    GLUnurbs* m_Renderer;  // null until Renderer() is first called
    float* m_SKnots;
    float m_TKnots[16];
    unsigned int m_UpToRender;
    int m_OldCount;

private:
    // Complete rows the next draw may use: within m_UpToRender, the grid and the points.
    int DrawnRows() const;

    int m_KnotCount = 0;  // length of m_SKnots
};
