// Writes the fuzzer's seed corpus: real scene documents made by the program's own commands
// (every form, surfaces with 0, 8, 16 and 64 points, text with entity characters), plus a
// surface listing more points than a surface can take, which only a hand-edited file has.
#include <GL/freeglut.h>

#include <cstdio>
#include <string>

#include <wx/defs.h>
#include <wx/init.h>
#include <wx/string.h>

#include "document/DocumentText.h"
#include "scene/World.h"

namespace {

std::string DocumentOf(World& world) {
    wxString line;
    world.OnXMLFileSave(line);
    return std::string(Document::kDeclaration) + "\n" + Document::kRootStart + "\n" +
           std::string(line.utf8_str()) + "\n" + Document::kRootEnd + "\n";
}

bool WriteFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A new surface (command 1 or 2) with count points added by right clicks on a spiral.
void AddSurface(World& world, int code, int count) {
    world.OnMenu(code);
    for (int i = 0; i < count; ++i) {
        const int x = 512 + (i % 8) * 40 - 140 + (i / 8) * 7;
        const int y = 384 + (i / 8) * 35 - 140 + (i % 3) * 5;
        world.OnMouseRDown(x, y, new Tool::Idents(0), 1024, 768);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "fuzz/corpus";
    glutInit(&argc, argv);
    wxInitializer init;
    bool ok = true;

    // One document per form, each shape moved, turned and recoloured a little.
    const int shapes[] = {3, 4, 5, 6, 13, 14, 15, 16, 17, 18};
    for (int code : shapes) {
        World world(nullptr, nullptr);
        world.OnMenu(code);
        world.OnColor(wxColour(12, 200, 77));
        world.OnAlpha(40);
        world.OnKeyDown(WXK_NUMPAD8);
        ok &= WriteFile(dir, "form-" + std::to_string(code) + ".xml", DocumentOf(world));
    }
    {
        World world(nullptr, nullptr);
        world.OnText(wxString::FromUTF8("a&b <c> \"q\" 'x' \xc3\xbc\xe2\x82\xac &amp;"));
        ok &= WriteFile(dir, "text-entities.xml", DocumentOf(world));
    }
    {
        World world(nullptr, nullptr);
        world.OnText("Line1\nLine2\r\n\tend\r");
        ok &= WriteFile(dir, "text-control.xml", DocumentOf(world));
    }
    const int counts[] = {0, 8, 16, 64};
    for (int code : {1, 2})
        for (int count : counts) {
            World world(nullptr, nullptr);
            AddSurface(world, code, count);
            ok &= WriteFile(
                dir, std::string(code == 1 ? "nurbs-" : "bezier-") + std::to_string(count) + ".xml",
                DocumentOf(world));
        }
    {
        // Every kind in one scene, after the view was turned.
        World world(nullptr, nullptr);
        for (int code : shapes)
            world.OnMenu(code);
        world.OnText("mixed");
        AddSurface(world, 1, 9);
        AddSurface(world, 2, 5);
        world.OnKeyDown(WXK_LEFT);
        ok &= WriteFile(dir, "scene-all.xml", DocumentOf(world));
    }
    {
        // 70 points: the commands stop at 64, a hand-edited document need not.
        World world(nullptr, nullptr);
        AddSurface(world, 2, 64);
        std::string doc = DocumentOf(world);
        const std::string open = "<zorvcontrolpoint>", close = "</zorvcontrolpoint>";
        const std::size_t a = doc.find(open);
        const std::size_t b = doc.find(close, a) + close.size();
        const std::string point = doc.substr(a, b - a);
        for (int i = 0; i < 6; ++i)
            doc.insert(b, point);
        ok &= WriteFile(dir, "bezier-70.xml", doc);
    }
    {
        World world(nullptr, nullptr);
        ok &= WriteFile(dir, "empty-scene.xml", DocumentOf(world));
    }
    if (!ok)
        std::fprintf(stderr, "cannot write the corpus into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
