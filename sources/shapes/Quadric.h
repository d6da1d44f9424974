// The quadric shapes: GLU quadrics, the GLUT wire solids, the rhombic dodecahedron and
// stroked text. Each owns a GLU quadric object and draws itself as a wire frame.
#pragma once

#include <string>

#include "objects/Object.h"

struct GLUquadric;

class Quadric : public QuadricBox {
public:
    Quadric();
    Quadric(float x, float y, float z, float w, float h);
    ~Quadric() override;
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;

    // Model and shown position together; the pass flags are left alone.
    void ChangeCoords(float x, float y, float z);
    // The 2 x 2 grab handle at the shown position, counted for the name drawn just before.
    void DrawSelection();
    // Releases the GLU quadric (once).
    void Destroy();
    void Copy(Quadric* target) const { QuadricBox::Copy(target); }

    GLUquadric* m_Quadric;

protected:
    // Steps 1 to 5 of every shape's Draw: colour, push, translate, own rotation, name.
    // The caller scales (where it does) before loading the name, draws, then pops.
    void BeginDraw();
    void LoadName();
    void EndDraw();
    // The dashed yellow selection frame with the given corners (z = 0) at the shown position.
    void DrawFrame(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
};

class OneDimension : public Quadric {
public:
    OneDimension() = default;
    void DrawBox() override;
    void ChangeDimensions(float d);

protected:
    // Draw of the freeglut solids: drawn at unit size and scaled by m_w, the wire form (or
    // the filled one while the geometry is captured).
    void DrawScaledSolid(void (*wire)(), void (*filled)());
};

class TwoDimension : public Quadric {
public:
    TwoDimension() = default;
    void DrawBox() override;
    virtual void ChangeDimensions(float a, float b);

    void Copy(TwoDimension* target) const;
    void DoCopy(float scaleW, float scaleH);

    float m_ScaleW = 0.0f;
    float m_ScaleH = 0.0f;
};

class Sphere : public OneDimension {
public:
    explicit Sphere(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Teapot : public OneDimension {
public:
    explicit Teapot(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Tetrahedron : public OneDimension {
public:
    explicit Tetrahedron(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Octahedron : public OneDimension {
public:
    explicit Octahedron(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Dodecahedron : public OneDimension {
public:
    explicit Dodecahedron(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Icosahedron : public OneDimension {
public:
    explicit Icosahedron(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class RombicDodecahedron : public OneDimension {
public:
    explicit RombicDodecahedron(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Cylinder : public TwoDimension {
public:
    explicit Cylinder(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Cone : public TwoDimension {
public:
    explicit Cone(unsigned int name);
    void Save(wxString& text) override;
    void Draw() override;
};

class Torus : public TwoDimension {
public:
    explicit Torus(unsigned int name);
    void Save(wxString& text) override;
    void Load(XmlNode* node) override;
    void DrawBox() override;
    void Draw() override;
    // a and b are the tube and ring diameters.
    void ChangeDimensions(float a, float b) override;
};

class Text : public TwoDimension {
public:
    explicit Text(unsigned int name);
    void Save(wxString& text) override;
    void Load(XmlNode* node) override;
    void DrawBox() override;
    void Draw() override;
    // Frame width from the measured stroke length of the text.
    void ChangeDimensions(float sw, float sh) override;

    void SetText(const wxString& s);
    void Copy(Text* target) const;
    void DoCopy(const wxString& s) { SetText(s); }
    // The bytes the stroke font draws (Textout::Glyphs of m_Str).
    const std::string& GetBytes() const { return m_Bytes; }

    wxString m_Str;

private:
    // Textout::Glyphs of m_Str, each byte one stroke character; kept with m_Str so that
    // drawing converts nothing.
    std::string m_Bytes;
};
