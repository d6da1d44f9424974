// Scene documents written out literally for the tests (not through the program's writers):
// the declaration and root lines, value and block elements, and the objects of the format's
// examples, so that a test states the exact bytes it expects.
#pragma once

#include <initializer_list>
#include <string>

#include <wx/string.h>

namespace Doc {

inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
inline const std::string kRoot = "<zorvroot version=\"1.0\">";
inline const std::string kEnd = "</zorvroot>";

inline std::string V(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

// A block element with its values in the order of names.
inline std::string Block(const char* block, std::initializer_list<const char*> names,
                         std::initializer_list<const char*> values) {
    std::string text = std::string("<") + block + ">";
    auto v = values.begin();
    for (const char* n : names)
        text += V(n, *v++);
    return text + "</" + block + ">";
}

inline std::string Colour(const char* r = "255", const char* g = "255", const char* b = "255",
                          const char* a = "100") {
    return Block("zorvobjectcolor", {"m_Red", "m_Green", "m_Blue", "m_Alpha"}, {r, g, b, a});
}

inline std::string ObjectBlock(std::initializer_list<const char*> values) {
    return Block("zorvobject",
                 {"m_x", "m_y", "m_z", "m_w", "m_h", "m_tx", "m_ty", "m_tz", "m_xAngle", "m_yAngle",
                  "m_MouseX", "m_MouseY", "m_UndoX", "m_UndoY"},
                 values);
}

inline std::string SurfaceBlock(std::initializer_list<const char*> values) {
    return Block("zorvsurface",
                 {"m_LimitCount", "m_OldTX", "m_OldTY", "m_MaxX", "m_MaxY", "m_MinX", "m_MinY",
                  "m_Pass", "m_Red", "m_Green", "m_Blue", "m_Alpha"},
                 values);
}

inline std::string Vertex(const char* corX = "0", const char* corY = "0") {
    return Block("zorvvertex", {"m_CorX", "m_CorY"}, {corX, corY});
}

inline std::string Form(const char* form, const std::string& children) {
    return std::string("<zorvform form = \"") + form + "\">" + children + "</zorvform>";
}

// The colour and object blocks of a new shape of size 2 at (0, 0, 1).
inline std::string NewShapeBlocks() {
    return Colour() +
           ObjectBlock({"0.000000", "0.000000", "1.000000", "2.000000", "2.000000", "0.000000",
                        "0.000000", "1.000000", "0", "0", "512", "384", "0", "0"});
}

// A new sphere as the Sphere command makes it with no pan.
inline std::string NewSphere() {
    return Form("Sphere", NewShapeBlocks());
}

// The surface block of a surface without points.
inline std::string EmptySurfaceBlock() {
    return SurfaceBlock({"0", "0.000000", "0.000000", "-9999999.000000", "-9999999.000000",
                         "9999999.000000", "9999999.000000", "1", "255", "255", "255", "100"});
}

// A control point created at (x, y) (whole numbers) as a right click makes it.
inline std::string Point(const char* x, const char* y, const char* ux, const char* uy) {
    return "<zorvcontrolpoint>" + Vertex() +
           ObjectBlock({x, y, "1.000000", "0.500000", "0.500000", x, y, "1.000000", "0", "0", "512",
                        "384", ux, uy}) +
           "</zorvcontrolpoint>";
}

// The Bezier surface of the format's example: points (-2, -2) and (2, 2).
inline std::string ExampleBezier() {
    return Form("Bezier",
                SurfaceBlock({"2", "0.000000", "0.000000", "2.000000", "2.000000", "-2.000000",
                              "-2.000000", "1", "255", "255", "255", "100"}) +
                    Point("-2.000000", "-2.000000", "-2", "-2") +
                    Point("2.000000", "2.000000", "2", "2"));
}

inline std::string File(const std::string& line) {
    return kDeclaration + "\n" + kRoot + "\n" + line + "\n" + kEnd + "\n";
}

// The document text as the frame hands it to the World: the lines joined.
inline wxString Joined(const std::string& line) {
    return wxString::FromUTF8((kDeclaration + kRoot + line + kEnd).c_str());
}

inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace Doc
