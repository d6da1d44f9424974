// The thumbnailer run as the desktop runs it, without DISPLAY in its environment: its picture
// is the editor's own picture export of the same document at the same size, taken here in the
// test process through the model's export path; and it refuses, without output and without
// hanging, every document that Open refuses, from the fuzzer's corpus and a few hostile files.
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "GLTestContext.h"
#include "PictureCompare.h"
#include "RecordingView.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "document/DocumentFile.h"
#include "document/FileRead.h"
#include "render/GLScene.h"
#include "render/KeptFrame.h"
#include "render/OffscreenTarget.h"
#include "scene/Commands.h"
#include "scene/SceneMix.h"
#include "scene/ShapeKinds.h"
#include "scene/World.h"

extern char** environ;

namespace {

const std::string kSource = std::string(ZORV_TEST_DATA) + "/../..";

enum class Display { kNone, kGiven, kUnreachable };

// The environment of this process, with DISPLAY taken out, kept or pointing nowhere.
std::vector<std::string> Environment(Display display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.push_back(*e);
    if (display == Display::kGiven && std::getenv("DISPLAY"))
        env.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
    if (display == Display::kUnreachable)
        env.push_back("DISPLAY=:31999");
    return env;
}

// One run of the thumbnailer, started at once and waited for with Finish.
class ThumbnailerRun {
public:
    // The thumbnailer with args, or (whole) the command line args.
    ThumbnailerRun(const std::vector<std::string>& args, Display display = Display::kNone,
                   bool whole = false) {
        std::vector<std::string> argv;
        if (!whole)
            argv.push_back(ZORV_THUMBNAILER);
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> a, e;
        for (std::string& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        std::vector<std::string> env = Environment(display);
        for (std::string& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, m_Errors.File("stderr").fn_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_Start = std::chrono::steady_clock::now();
        if (posix_spawn(&m_Pid, a[0], &actions, nullptr, a.data(), e.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ThumbnailerRun() {
        if (m_Pid > 0 && !m_Done) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    ThumbnailerRun(const ThumbnailerRun&) = delete;
    ThumbnailerRun& operator=(const ThumbnailerRun&) = delete;

    // Waits at most limit seconds: the exit status (-1: did not start; -2: still running,
    // then killed; 128 + n: ended by signal n).
    int Finish(double limit = 60) {
        if (m_Pid <= 0)
            return -1;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(m_Pid, &status, WNOHANG);
            if (done == m_Pid)
                break;
            if (Seconds() > limit) {
                kill(m_Pid, SIGKILL);
                waitpid(m_Pid, nullptr, 0);
                m_Done = true;
                return -2;
            }
            usleep(2000);
        }
        m_Seconds = Seconds();
        m_Done = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    double Elapsed() const { return m_Seconds; }
    std::string Errors() const { return TestFiles::Read(m_Errors.File("stderr")); }

private:
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    }
    TempDir m_Errors{"zorvthumberr"};
    pid_t m_Pid = -1;
    bool m_Done = false;
    double m_Seconds = 0;
    std::chrono::steady_clock::time_point m_Start;
};

// Whether the editor's Open accepts the document at path, and the scene it then holds.
bool OpenAccepts(World& world, const wxString& path) {
    std::string bytes;
    wxString reason;
    try {
        if (Document::ReadDocumentFile(path, bytes, reason) != Document::ReadResult::Ok)
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return world.OnXMLFileOpenUtf8(bytes);
}

// The editor's picture export of the document at path from a fresh size x size canvas: the
// document opened as Open opens it, the frame drawn and read back as the canvas's export does
// (markers off, the kept picture's framebuffer, PNG).
void ExportPicture(const wxString& path, int size, const wxString& png) {
    GLTestContext::Shared(size, size);
    GLScene::SetViewport(size, size);
    RecordingView view;
    view.m_ViewSize = wxSize(size, size);
    World world(&view, &view);
    ASSERT_TRUE(OpenAccepts(world, path)) << path;
    KeptFrame kept;
    world.OnSaving(true);
    kept.DrawFull(world);
    ASSERT_TRUE(kept.IsOffscreen());
    wxString reason;
    EXPECT_TRUE(GLScene::SaveImage(Commands::ExportPng, png, reason)) << reason;
    kept.Release();
    OffscreenTarget::BindWindow();
}

// A PNG file as a picture (the exported PNG's transparency follows from its colours: black).
Picture ReadPng(const wxString& path) {
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return Picture(0, 0, {});
    const std::uint8_t* rgb = image.GetData();
    return Picture(image.GetWidth(), image.GetHeight(),
                   std::vector<std::uint8_t>(rgb, rgb + 3 * image.GetWidth() * image.GetHeight()));
}

// A scene of every object kind, twice over, saved through the program's own save path.
wxString SaveMix(const TempDir& dir) {
    World world(nullptr, nullptr);
    SceneMix::Append(world, 2 * static_cast<int>(ShapeKinds::All().size()));
    Document::Utf8Text line;
    wxString reason;
    const wxString path = dir.File("mix.xml");
    EXPECT_TRUE(world.OnXMLFileSaveUtf8(line));
    EXPECT_TRUE(Document::WriteSceneFile(path, line, reason)) << reason;
    return path;
}

}  // namespace

TEST(Thumbnailer, PictureIsTheEditorsPictureExportWithoutADisplay) {
    TempDir dir("zorvthumb");
    std::vector<wxString> documents = {SaveMix(dir),
                                       ZORV_TEST_DATA "/regressions/nurbs-far-point.xml"};
    wxArrayString examples;
    wxDir::GetAllFiles(kSource + "/resources/examples", &examples, "*.xml");
    ASSERT_FALSE(examples.empty());
    for (const wxString& e : examples)
        documents.push_back(e);
    struct Case {
        int size;
        Display display;
    };
    // The desktop's usual sizes; the given display and one that does not open draw alike.
    const Case cases[] = {{128, Display::kNone},
                          {256, Display::kNone},
                          {100, Display::kNone},
                          {256, Display::kGiven},
                          {256, Display::kUnreachable}};
    for (const wxString& document : documents) {
        for (const Case& c : cases) {
            const wxString name = wxString::Format("%s-%d-%d", wxFileName(document).GetName(),
                                                   c.size, static_cast<int>(c.display));
            SCOPED_TRACE(name.ToStdString());
            const wxString expected = dir.File(name + "-export.png");
            const wxString actual = dir.File(name + ".png");
            ExportPicture(document, c.size, expected);
            ThumbnailerRun run(
                {"-s", std::to_string(c.size), document.ToStdString(), actual.ToStdString()},
                c.display);
            ASSERT_EQ(run.Finish(), 0) << run.Errors();
            EXPECT_TRUE(SamePicture(ReadPng(expected), ReadPng(actual)));
        }
    }
}

// GNOME's thumbnail factory runs a thumbnailer in a sandbox: nothing of the system but /usr,
// no network (so no X server's socket), a /tmp of its own that must hold only the picture
// afterwards. These are the factory's own bubblewrap arguments (gnome-desktop 43), with the
// build's folder in place of the installed program. The build's folder is seen at a path of its
// own: a build under /tmp would otherwise be hidden by the sandbox's /tmp.
TEST(Thumbnailer, RunsInTheThumbnailFactorysSandbox) {
    ASSERT_TRUE(wxFileName::IsFileExecutable("/usr/bin/bwrap")) << "bubblewrap is not installed";
    TempDir tmp("zorvsandbox");
    const wxFileName program(ZORV_THUMBNAILER);
    const std::string build = program.GetPath().ToStdString();
    const std::string inside = "/zorvbuild";
    const std::string document = kSource + "/resources/examples/wire-solids.xml";
    const std::vector<std::string> line = {"/usr/bin/bwrap",
                                           "--ro-bind",
                                           "/usr",
                                           "/usr",
                                           "--ro-bind-try",
                                           "/etc/ld.so.cache",
                                           "/etc/ld.so.cache",
                                           "--symlink",
                                           "/usr/bin",
                                           "/bin",
                                           "--symlink",
                                           "/usr/lib64",
                                           "/lib64",
                                           "--symlink",
                                           "/usr/lib",
                                           "/lib",
                                           "--symlink",
                                           "/usr/sbin",
                                           "/sbin",
                                           "--ro-bind-try",
                                           "/etc/alternatives",
                                           "/etc/alternatives",
                                           "--proc",
                                           "/proc",
                                           "--dev",
                                           "/dev",
                                           "--chdir",
                                           "/",
                                           "--setenv",
                                           "GIO_USE_VFS",
                                           "local",
                                           "--unshare-all",
                                           "--die-with-parent",
                                           "--ro-bind",
                                           build,
                                           inside,
                                           "--bind",
                                           tmp.Path().ToStdString(),
                                           "/tmp",
                                           "--ro-bind",
                                           document,
                                           "/tmp/gnome-desktop-file-to-thumbnail.xml",
                                           inside + "/" + program.GetFullName().ToStdString(),
                                           "-s",
                                           "128",
                                           "/tmp/gnome-desktop-file-to-thumbnail.xml",
                                           "/tmp/gnome-desktop-thumbnailer.png"};
    ThumbnailerRun run(line, Display::kGiven, true);
    ASSERT_EQ(run.Finish(), 0) << run.Errors();
    const wxString expected = tmp.File("export.png");
    ExportPicture(document, 128, expected);
    EXPECT_TRUE(SamePicture(ReadPng(expected), ReadPng(tmp.File("gnome-desktop-thumbnailer.png"))));
    wxRemoveFile(expected);
    // Only the document and the picture: no socket folder, lock or keymap of the X server.
    wxDir folder(tmp.Path());
    wxString name;
    std::set<std::string> left;
    for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = folder.GetNext(&name))
        left.insert(name.ToStdString());
    EXPECT_EQ(left, (std::set<std::string>{"gnome-desktop-file-to-thumbnail.xml",
                                           "gnome-desktop-thumbnailer.png"}));
}

TEST(Thumbnailer, RefusesWhatOpenRefusesWithoutOutputOrHang) {
    TempDir dir("zorvthumb");
    wxArrayString files;
    wxDir::GetAllFiles(kSource + "/fuzz/corpus", &files);
    wxDir::GetAllFiles(ZORV_TEST_DATA, &files);
    ASSERT_GT(files.size(), 100u);
    // Beside the corpus: what a file manager may meet in a folder of documents.
    TestFiles::Write(dir.File("empty.xml"), "");
    TestFiles::Write(dir.File("hello.xml"), "hello");
    TestFiles::Write(dir.File("picture.xml"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    TestFiles::Write(dir.File("other.xml"), "<?xml version=\"1.0\"?>\n<other/>\n");
    TestFiles::Write(dir.File("deep.xml"), "<zorvroot>" + std::string(200000, '<'));
    std::string nested =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zorvroot version=\"1.0\">\n";
    for (int i = 0; i < 100000; ++i)
        nested += "<zorvform form = \"Sphere\">";
    TestFiles::Write(dir.File("nested.xml"), nested);
    wxMkdir(dir.File("folder.xml"));
    ASSERT_EQ(mkfifo(dir.File("pipe.xml").fn_str(), 0600), 0);
    // One byte past the size Open reads, without the disk space (a sparse file).
    {
        const int fd = open(dir.File("huge.xml").fn_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(Document::kMaxDocumentBytes) + 1), 0);
        close(fd);
    }
    for (const char* name : {"empty.xml", "hello.xml", "picture.xml", "other.xml", "deep.xml",
                             "nested.xml", "folder.xml", "pipe.xml", "huge.xml", "missing.xml"})
        files.push_back(dir.File(name));

    // Several at a time: each is a process of its own.
    constexpr size_t kBatch = 8;
    int accepted = 0, refused = 0;
    for (size_t first = 0; first < files.size(); first += kBatch) {
        std::vector<std::unique_ptr<ThumbnailerRun>> runs;
        std::vector<wxString> outputs;
        for (size_t i = first; i < std::min(files.size(), first + kBatch); ++i) {
            outputs.push_back(dir.File(wxString::Format("out-%zu.png", i)));
            runs.push_back(std::make_unique<ThumbnailerRun>(std::vector<std::string>{
                "-s", "64", files[i].ToStdString(), outputs.back().ToStdString()}));
        }
        for (size_t k = 0; k < runs.size(); ++k) {
            const wxString& file = files[first + k];
            SCOPED_TRACE(file.ToStdString());
            const int status = runs[k]->Finish();
            ASSERT_NE(status, -2) << "still running after a minute";
            ASSERT_NE(status, -1) << "did not start";
            // The thumbnailer's own bound is 20 seconds.
            EXPECT_LT(runs[k]->Elapsed(), 25.0);
            World world(nullptr, nullptr);
            const bool opens = OpenAccepts(world, file);
            if (opens) {
                ++accepted;
                EXPECT_EQ(status, 0) << runs[k]->Errors();
                wxImage image;
                EXPECT_TRUE(image.LoadFile(outputs[k], wxBITMAP_TYPE_PNG));
                EXPECT_EQ(image.GetSize(), wxSize(64, 64));
            } else {
                ++refused;
                EXPECT_EQ(status, 1) << runs[k]->Errors();
                EXPECT_FALSE(wxFileExists(outputs[k]));
                EXPECT_FALSE(runs[k]->Errors().empty());
            }
        }
    }
    // The corpus holds both kinds.
    EXPECT_GT(accepted, 10);
    EXPECT_GT(refused, 10);
    // Nothing but the outputs of accepted documents was left in the folder.
    wxArrayString left;
    wxDir::GetAllFiles(dir.Path(), &left, "*.png");
    EXPECT_EQ(static_cast<int>(left.size()), accepted);
}

TEST(Thumbnailer, AWrongCommandLineWritesNothing) {
    TempDir dir("zorvthumb");
    const std::string document = kSource + "/resources/examples/quadrics.xml";
    const std::string out = dir.File("out.png").ToStdString();
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"-s", "128", document},
        {"-s", "0", document, out},
        {"-s", "2049", document, out},
        {"-s", "12x", document, out},
        {"--size", "128", document, out},
        {"-s", "128", document, out, "extra"},
    };
    for (const auto& line : lines) {
        std::string shown;
        for (const std::string& a : line)
            shown += a + " ";
        SCOPED_TRACE(shown);
        ThumbnailerRun run(line);
        EXPECT_EQ(run.Finish(), 2);
        EXPECT_NE(run.Errors().find("usage:"), std::string::npos) << run.Errors();
        EXPECT_FALSE(wxFileExists(out));
    }
}
