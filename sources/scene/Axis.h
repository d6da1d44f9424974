// The coordinate-system marker: always the first object of a scene, named 99999999.
#pragma once

#include "objects/Object.h"

class Axis : public VertexBox {
public:
    static constexpr unsigned int kName = 99999999;

    Axis(unsigned int name, float x, float y, float z, float w, float h);
    ~Axis() override;
    void Draw() override;
    void Spin(float dx, float dy) override;
};
