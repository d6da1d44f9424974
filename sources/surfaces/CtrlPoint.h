// A control point of a free-form surface: a vertex box drawn as a small blue marker.
#pragma once

#include "objects/Object.h"

class CtrlPoint : public VertexBox {
public:
    explicit CtrlPoint(unsigned int name);
    // Note the angle order: the Y angle comes before the X angle.
    CtrlPoint(unsigned int name, float x, float y, float z, float angleY, float angleX, float w,
              float h);
    ~CtrlPoint() override;

    Tool::Vector3D GetVectorT() const { return {m_tx, m_ty, m_tz}; }
    Tool::Vector3D GetVectorM() const { return {m_x, m_y, m_z}; }
    // Shown position := v; the next spin or scene rotation re-bases the model position on it.
    void SetVector(const Tool::Vector3D& v);

    void Draw() override;
    void DrawBox() override;
};
