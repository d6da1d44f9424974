// Scenes exported as OBJ and STL by the World on the offscreen context: the scenes of the
// export tests, made as the commands make them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <wx/string.h>

#include "Importers.h"
#include "SceneTest.h"

class Box;
class Surface;

class ExportFixture : public SceneTest<1024, 768> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in this test's own folder.
    std::string File(const std::string& name) const { return m_Dir + "/" + name; }
    // A new shape by its command code, placed, turned and coloured as the table wants it.
    Box* Shape(int code);
    // A new surface (command 1 or 2) with n points on a curved sheet.
    Surface* SurfaceWith(int code, int n);

    std::string m_Dir;

private:
    void RemoveDir();
};
