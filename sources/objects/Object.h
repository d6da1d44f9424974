// The root of the scene's class tree: Object (state and undo data), Box (a drawable,
// placeable object), and the two family bases VertexBox (points and surfaces, spun about a
// pivot) and QuadricBox (shapes, turned about their own centre when drawn).
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include "base/Tool.h"

namespace rapidxml {
template <class Ch>
class xml_node;
}
using XmlNode = rapidxml::xml_node<char>;

class Object {
public:
    Object();
    Object(float x, float y, float z, float w, float h);

    // Appends the object's scene-document elements to text.
    virtual void Save(wxString& text);
    // Reads the object members from the first child of an object block.
    virtual void Load(XmlNode* node);

    float GetWidth() const { return m_w; }
    float GetHeight() const { return m_h; }
    float GetAngleX() const { return static_cast<float>(m_xAngle); }
    float GetAngleY() const { return static_cast<float>(m_yAngle); }
    void SetAngleX(float angle);
    void SetAngleY(float angle);
    Tool::Vector3D GetCoords() const { return {m_x, m_y, m_z}; }
    void SetMouse(int x, int y);
    Tool::COORDS GetMouse() const;
    void SetUndo(Tool::COORDS c);
    Tool::COORDS GetUndo() const;
    void SetRedo(Tool::COORDS c);
    Tool::COORDS GetRedo() const;
    bool isUndoToggle() const { return m_UndoToggle; }
    void SetUndoToggle(bool toggle) { m_UndoToggle = toggle; }
    void SetName(unsigned int name) { m_Name = name; }
    unsigned int GetName() const { return m_Name; }
    void SetColor(const wxColour& colour) { m_Color = colour; }
    void SetAlpha(int alpha) { m_Alpha = alpha; }

    // Copies position, size, angles, mouse and undo positions, colour, alpha and name.
    // Redo position, undo toggle and moved flag stay the target's own.
    void Copy(Object* target) const;
    void DoCopy(float x, float y, float z, float w, float h, float tx, float ty, float tz,
                float xAngle, float yAngle, int mouseX, int mouseY, int undoX, int undoY,
                const wxColour& colour, int alpha, unsigned int name);

    float m_x, m_y, m_z;     // model position
    float m_w, m_h;          // size parameters, meaning per class
    float m_tx, m_ty, m_tz;  // shown position
    int m_xAngle, m_yAngle;  // own rotation, whole degrees
    unsigned int m_Name = 0;
    int m_MouseX, m_MouseY;
    int m_UndoX, m_UndoY;
    int m_RedoX, m_RedoY;
    bool m_UndoToggle;
    bool m_Moved;
    wxColour m_Color;
    int m_Alpha;

protected:
    // Objects are owned and deleted through Box pointers only.
    ~Object() = default;
};

class Box : public Object {
public:
    Box();
    Box(float x, float y, float z, float w, float h);
    virtual ~Box();

    virtual void DrawBox() = 0;
    virtual void Draw() = 0;
    virtual void Move(int mx, int my, float offX, float offY, int w, int h, float zoom) = 0;
    virtual void Paste(float x, float y, float offX, float offY) = 0;
    virtual void ZoomPlus() = 0;
    virtual void ZoomMinus() = 0;
    virtual void Spin(float dx, float dy) = 0;

    bool CompareName(unsigned int name) const { return m_Name == name; }
    void SetSelected(bool selected) { m_Selected = selected; }
    bool GetSelected() const { return m_Selected; }
    void SetPassR(bool pass) { m_PassR = pass; }

    // Places the object in the scene rotated by the absolute angles (degrees).
    void RotateScene(float ax, float ay);
    // Model position from shown position: the inverse of RotateScene.
    void RestoreR(float ax, float ay);

    void Copy(Box* target) const;
    void DoCopy(bool selected) { m_Selected = selected; }

    bool m_Selected;
    bool m_PassR;  // next scene rotation first recomputes the model position

protected:
    // Shared by both families: Move, Paste and the Z steps place the model and shown
    // positions together and mark the next scene rotation to re-base on them.
    void PlaceAt(float x, float y);
    void StepZ(float step);
};

class VertexBox : public Box {
public:
    VertexBox();
    VertexBox(float x, float y, float z, float w, float h);

    void Save(wxString& text) override;
    void Load(XmlNode* node) override;
    ~VertexBox() override;
    void DrawBox() override;
    void Move(int mx, int my, float offX, float offY, int w, int h, float zoom) override;
    void Paste(float x, float y, float offX, float offY) override;
    void ZoomPlus() override;
    void ZoomMinus() override;
    void Spin(float dx, float dy) override;

    void SetPassV(bool pass) { m_PassV = pass; }
    void SetAverage(const Tool::Vector3D& average) { m_Average = average; }
    // Model position from shown position: the inverse of the own spin about m_Average.
    void RestoreM();

    void Copy(VertexBox* target) const;
    void DoCopy(bool corX, bool corY);

    bool m_CorX, m_CorY;
    bool m_PassV;  // next own spin first recomputes the model position
    Tool::Vector3D m_Average;
};

class QuadricBox : public Box {
public:
    QuadricBox();
    QuadricBox(float x, float y, float z, float w, float h);

    void Save(wxString& text) override;
    void Load(XmlNode* node) override;
    ~QuadricBox() override;
    void Move(int mx, int my, float offX, float offY, int w, int h, float zoom) override;
    void Paste(float x, float y, float offX, float offY) override;
    void ZoomPlus() override;
    void ZoomMinus() override;
    void Spin(float dx, float dy) override;

    void Copy(QuadricBox* target) const { Box::Copy(target); }
};
