// zorvshape-thumbnailer -s SIZE INPUT OUTPUT: the desktop's thumbnail of a scene document, a
// PNG of SIZE x SIZE pixels. The document is read as the editor's Open reads it (the same
// size bound and refusals) and drawn as a fresh editor's SIZE x SIZE canvas exports its
// picture (the same drawing, markers left out), into a framebuffer object of a context
// without a window system, so that a file manager may run it without a display. A refused
// document, or one that takes longer than the time bound, ends with a non-zero status and
// no output file.
#include <GL/glew.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <unistd.h>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "platform/GlutDisplay.h"
#include "platform/Platform.h"
#include "render/GLScene.h"
#include "render/KeptFrame.h"
#include "render/OffscreenTarget.h"
#include "scene/Commands.h"
#include "scene/SceneView.h"
#include "scene/World.h"
#include "thumbnailer/SurfacelessContext.h"

namespace {

const char kProgram[] = "zorvshape-thumbnailer";
// The largest thumbnail asked for is 1024 (the xx-large size); twice that is still a small
// framebuffer.
constexpr int kMaxSize = 2048;
// A document that is not drawn within this time is given up: the desktop waits for the
// thumbnailer, and Open's size bound still admits documents that take minutes.
constexpr unsigned kTimeBoundSeconds = 20;
constexpr int kDisplayTimeoutMs = 10000;

// The canvas the scene believes it is drawn in: SIZE x SIZE, without status bar or pointer.
// The first message box the scene would show is the reason the document is refused.
class ThumbnailView : public SceneView, public SceneMessages {
public:
    explicit ThumbnailView(int size) : m_Size(size) {}
    void SetStatusText(const wxString&, int) override {}
    void SetSceneCursor(wxStockCursor) override {}
    wxSize GetViewSize() const override { return wxSize(m_Size, m_Size); }
    void ShowMessage(const wxString& text, const wxString&, long) override {
        if (m_Message.empty())
            m_Message = text;
    }
    const wxString& Message() const { return m_Message; }

private:
    int m_Size;
    wxString m_Message;
};

void Fail(const char* input, const wxString& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, input,
                 static_cast<const char*>(reason.utf8_str()));
}

void OnTimeBound(int) {
    static const char text[] = "zorvshape-thumbnailer: the document took too long; given up\n";
    ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    (void)written;
    _exit(EXIT_FAILURE);
}

void OnGlutFatal(const char* format, va_list args) {
    std::fprintf(stderr, "%s: ", kProgram);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    _exit(EXIT_FAILURE);
}

int Usage() {
    std::fprintf(stderr, "usage: %s -s SIZE INPUT OUTPUT  (SIZE from 1 to %d)\n", kProgram,
                 kMaxSize);
    return 2;
}

// Reads the document at input into world as the editor's Open does; false with reason set
// when Open would refuse it.
bool ReadDocument(World& world, const ThumbnailView& view, const char* input, wxString& reason) {
    std::string bytes;
    Document::ReadResult result;
    try {
        result = Document::ReadDocumentFile(wxString::FromUTF8(input), bytes, reason);
    } catch (const std::bad_alloc& e) {
        reason = "Error opening XML ZORV file. Error description:" + Document::Description(e);
        return false;
    }
    switch (result) {
        case Document::ReadResult::Failed:
            return false;
        case Document::ReadResult::Empty:
            reason = "I'm sorry, but the file is empty";
            return false;
        case Document::ReadResult::Ok:
            break;
    }
    if (!world.OnXMLFileOpenUtf8(bytes)) {
        reason = view.Message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0)
        return Usage();
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 1 || size > kMaxSize)
        return Usage();
    const char* input = argv[3];
    const char* output = argv[4];

    std::signal(SIGALRM, OnTimeBound);
    alarm(kTimeBoundSeconds);

    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        Fail(input, "the toolkit did not start");
        return EXIT_FAILURE;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxImage::AddHandler(new wxPNGHandler);

    ThumbnailView view(static_cast<int>(size));
    World world(&view, &view);
    wxString reason;
    if (!ReadDocument(world, view, input, reason)) {
        Fail(input, reason);
        return EXIT_FAILURE;
    }

    std::string why;
    GlutDisplay glut;
    if (!glut.Init(kProgram, kDisplayTimeoutMs, OnGlutFatal, why)) {
        Fail(input, "freeglut needs an X display: " + wxString::FromUTF8(why));
        return EXIT_FAILURE;
    }
    SurfacelessContext context;
    if (!context.Create(why)) {
        Fail(input, wxString::FromUTF8(why));
        return EXIT_FAILURE;
    }
    GLScene::SetFixedState();
    // What the editor's context installs (the driver's libraries kept loaded to the end).
    Platform::InstallForContext();
    GLScene::SetViewport(static_cast<int>(size), static_cast<int>(size));
    bool saved = false;
    {
        // The picture export's frame: without the selection's markers, into the kept
        // picture's framebuffer, read back from there.
        // A context without a surface has no window framebuffer: a framebuffer object of the
        // view's size stands in for it, so that a draw meant for the window (the one that
        // turning the markers off makes) lands somewhere.
        OffscreenTarget window;
        KeptFrame kept;
        if (window.Resize(static_cast<int>(size), static_cast<int>(size)))
            window.Bind();
        world.OnSaving(true);
        kept.DrawFull(world);
        if (window.Framebuffer() == 0 || !kept.IsOffscreen()) {
            reason = "no framebuffer object of that size";
        } else {
            alarm(0);  // drawn: the write is short and must not be cut off
            saved = GLScene::SaveImage(Commands::ExportPng, wxString::FromUTF8(output), reason);
        }
        kept.Release();
        window.Release();
    }
    if (!saved) {
        Fail(input, reason);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
