// Feeds arbitrary bytes to the scene document reader the way the Open command does (decoded
// with encoding detection, lines joined), then saves the scene (wide and in UTF-8) and draws
// and picks it, so that the objects built from a hostile document are exercised too.
#include <GL/freeglut.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "GLTestContext.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "document/Utf8.h"
#include "render/GLScene.h"
#include "scene/World.h"
#include "shapes/Quadric.h"

namespace {

// Kept until the process ends: destroying it at exit unloads the OpenGL driver before the
// leak check runs, and the driver's own allocations would then be reported without names.
GLTestContext* g_Context = nullptr;

// The text of a file's bytes as Open decodes it (encoding, lines joined); empty when Open
// would refuse the file or find it empty.
wxString Decoded(const std::string& bytes) {
    wxString text, reason;
    if (Document::DecodeDocument(bytes, text, reason) != Document::ReadResult::Ok)
        text.clear();
    return text;
}

// Whether a text object shows spaces alone, which a document reads back as empty (line
// breaks and tabs are written as character references and survive).
bool IsBlank(const wxString& text) {
    return !text.empty() && text.find_first_not_of(' ') == wxString::npos;
}

// The texts of two scenes are the same, object by object (blank texts aside).
bool SameTexts(const World& a, const World& b) {
    auto x = a.GetObjects()->GetFirst();
    auto y = b.GetObjects()->GetFirst();
    for (; x && y; x = x->GetNext(), y = y->GetNext()) {
        const Text* s = dynamic_cast<const Text*>(x->GetData());
        const Text* t = dynamic_cast<const Text*>(y->GetData());
        if (!s != !t)
            return false;
        if (s && s->m_Str != t->m_Str && !IsBlank(s->m_Str))
            return false;
    }
    return !x && !y;
}

bool HasBlankText(const World& world) {
    for (auto node = world.GetObjects()->GetFirst(); node; node = node->GetNext())
        if (const Text* t = dynamic_cast<const Text*>(node->GetData()))
            if (IsBlank(t->m_Str))
                return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    glutInit(argc, *argv);
    wxInitialize();
    wxLog::EnableLogging(false);
    g_Context = new GLTestContext(64, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Decoded as the Open command decodes a file: a byte-order mark chooses the encoding,
    // otherwise the bytes must be UTF-8 (a file that is neither is refused before parsing).
    const wxString text = Decoded(std::string(reinterpret_cast<const char*>(data), size));
    if (text.empty())
        return 0;

    World world(nullptr, nullptr);
    const bool opened = world.OnXMLFileOpen(text);
    wxString saved;
    if (!world.OnXMLFileSave(saved))
        __builtin_trap();  // every scene that was read can be written
    // The program's Save makes the scene line in UTF-8: the wide line's bytes exactly, and
    // refused for writing where the wide line has no UTF-8 form.
    Document::Utf8Text utf8;
    if (!world.OnXMLFileSaveUtf8(utf8))
        __builtin_trap();
    std::string wideBytes;
    const bool convertible = Document::AppendUtf8(wideBytes, saved);
    if (utf8.convertible != convertible || (convertible && utf8.bytes != wideBytes))
        __builtin_trap();
    GLScene::DrawScene(false, &world);
    delete GLScene::Pick(&world, 32.5, 32.5, 1.0);
    if (!opened)
        return 0;

    // What was read is written back the same way the next time round: the saved document,
    // laid out in its four lines and read as the Open command reads a file (lines joined),
    // opens with the same texts, and saving that scene gives the same bytes (unless a text
    // is spaces alone, which a document reads back as empty).
    World again(nullptr, nullptr);
    const wxString file = wxString(Document::kDeclaration) + "\n" + Document::kRootStart + "\n" +
                          saved + "\n" + Document::kRootEnd + "\n";
    if (!again.OnXMLFileOpen(Decoded(std::string(file.utf8_str()))))
        __builtin_trap();
    if (!SameTexts(world, again))
        __builtin_trap();
    wxString resaved;
    again.OnXMLFileSave(resaved);
    if (resaved != saved && !HasBlankText(world))
        __builtin_trap();
    return 0;
}
