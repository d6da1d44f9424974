// zorvbench: the program's work on large scenes measured beside the best this machine does
// with the same libraries, in one run: open, save, one frame, one pick pass and the list
// operations a user triggers. Scenes come from zorvscenegen (see scripts/bench.sh).
// Usage: zorvbench [--scenes=DIR] [--max-n=N] [benchmark flags]
//        zorvbench --memory=FILE   (peak memory of opening FILE, in a fresh process)
//        zorvbench --pick-memory=N (memory kept per click over N clicks, in a fresh process)
//        zorvbench --pick-memory=N --pick-immediate (the same with the pass's glBegin/glEnd
//                                  vertices in immediate mode, as before SelectionArrays)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <rapidxml/rapidxml.hpp>
#include <wx/defs.h>
#include <wx/string.h>

#include "GLTestContext.h"
#include "ItemList.h"
#include "scene/SceneMix.h"
#include "scene/ShapeKinds.h"
#include "Startup.h"
#include "TestFiles.h"
#include "document/DocumentFile.h"
#include "document/DocumentSplit.h"
#include "objects/Object.h"
#include "render/GLScene.h"
#include "render/GeometryCapture.h"
#include "render/KeptFrame.h"
#include "render/OffscreenTarget.h"
#include "platform/ParallelFrame.h"
#include "platform/Platform.h"
#include "platform/SelectionArrays.h"
#include "scene/Commands.h"
#include "scene/SceneExport.h"
#include "scene/World.h"
#include "shapes/Quadric.h"

namespace {

constexpr int kSizes[] = {100, 1000, 10000, 100000};
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::string g_Dir = "bench/scenes";
int g_MaxN = 100000;

std::string ScenePath(int n) {
    return g_Dir + "/scene-" + std::to_string(n) + ".xml";
}

bool Exists(const std::string& path) {
    std::ifstream in(path);
    return in.good();
}

// One generated document: its bytes, and a scene opened from it for the benchmarks that
// only read the scene.
struct SceneData {
    std::string bytes;
    std::unique_ptr<World> world;
    std::unique_ptr<World> edited;  // for the operations that change the scene
};

std::map<int, SceneData>& Scenes() {
    static std::map<int, SceneData> scenes;
    return scenes;
}

// The whole Open command after the file dialog: the file read as the program reads it, and
// the scene built from it.
bool OpenFromFile(const std::string& path, World& world) {
    std::string bytes;
    wxString reason;
    return Document::ReadDocumentFile(wxString::FromUTF8(path), bytes, reason) ==
               Document::ReadResult::Ok &&
           world.OnXMLFileOpenUtf8(bytes);
}

std::unique_ptr<World> OpenWorld(int n) {
    auto world = std::make_unique<World>(nullptr, nullptr);
    if (!OpenFromFile(ScenePath(n), *world)) {
        std::fprintf(stderr, "zorvbench: %s did not open\n", ScenePath(n).c_str());
        std::exit(1);
    }
    return world;
}

SceneData& Scene(int n) {
    SceneData& s = Scenes()[n];
    if (s.bytes.empty()) {
        s.bytes = TestFiles::Read(ScenePath(n));
        s.world = OpenWorld(n);
    }
    return s;
}

World& EditedWorld(int n) {
    SceneData& s = Scene(n);
    if (!s.edited)
        s.edited = OpenWorld(n);
    return *s.edited;
}

GLTestContext& Context() {
    static GLTestContext* context = new GLTestContext(kWidth, kHeight);
    context->MakeCurrent();
    OffscreenTarget::BindWindow();
    return *context;
}

// The context with the offscreen buffer bound that every full frame of the program is drawn
// into (the window's kept picture): Mesa rasterises a few edge pixels of framebuffer objects
// and of window buffers differently, so frames are compared and timed in the program's own.
void FrameContext() {
    Context();
    static OffscreenTarget* target = new OffscreenTarget;
    if (target->Width() != kWidth && !target->Resize(kWidth, kHeight))
        return;  // no framebuffer objects: the back buffer
    target->Bind();
}

std::string TempPath(const char* what) {
    return g_Dir + "/" + what + ".tmp.xml";
}

// ---- Open ----------------------------------------------------------------------------------

void OpenOurs(benchmark::State& state, int n) {
    Scene(n);
    const std::string path = ScenePath(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(nullptr, nullptr);
        state.ResumeTiming();
        const bool ok = OpenFromFile(path, *world);
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("open failed");
        world.reset();
        state.ResumeTiming();
    }
}

// Every value text of the parsed tree converted to its number.
void ConvertValues(const rapidxml::xml_node<char>* node, double& sum) {
    for (const rapidxml::xml_node<char>* child = node->first_node(); child;
         child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        if (child->first_node() && child->first_node()->type() == rapidxml::node_element) {
            ConvertValues(child, sum);
            continue;
        }
        const char* p = child->value();
        const char* end = p + child->value_size();
        if (std::memchr(p, '.', child->value_size())) {
            double v = 0;
            std::from_chars(p, end, v);
            sum += v;
        } else {
            long v = 0;
            std::from_chars(p, end, v);
            sum += static_cast<double>(v);
        }
    }
}

// The file read in one call, its line breaks removed, each element under the root parsed on
// its own (as the program parses a saved document, one object's nodes at a time) and every
// value converted.
void OpenLimit(benchmark::State& state, int n) {
    Scene(n);
    const std::string path = ScenePath(n);
    auto doc = std::make_unique<rapidxml::xml_document<char>>();
    for (auto _ : state) {
        std::string buffer;
        {
            FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) {
                state.SkipWithError("cannot read the scene");
                return;
            }
            std::fseek(f, 0, SEEK_END);
            const long size = std::ftell(f);
            std::fseek(f, 0, SEEK_SET);
            buffer.reserve(static_cast<size_t>(size) + 1);
            buffer.resize(static_cast<size_t>(size));
            const size_t got = std::fread(&buffer[0], 1, buffer.size(), f);
            std::fclose(f);
            if (got != buffer.size()) {
                state.SkipWithError("short read");
                return;
            }
        }
        Document::JoinLines(buffer);
        const size_t size = buffer.size();
        buffer.push_back('\0');
        std::vector<Document::Span> children;
        if (!Document::SplitPlain(buffer.data(), size, 256, children)) {
            state.SkipWithError("the scene is not a plain document");
            return;
        }
        double sum = 0;
        for (const Document::Span& span : children) {
            const char saved = buffer[span.end];
            buffer[span.end] = '\0';
            doc->clear();
            doc->parse<0>(&buffer[span.begin]);
            ConvertValues(doc.get(), sum);
            buffer[span.end] = saved;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// ---- Save ----------------------------------------------------------------------------------

void SaveOurs(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    // As the window's World: as many save threads as the processors it may run on.
    world.SetSaveThreads(static_cast<unsigned int>(ParallelFrame::DefaultThreads()));
    const wxString path = wxString::FromUTF8(TempPath("save-ours"));
    // As the program saves: the scene line goes to the file block by block as it is made.
    for (auto _ : state) {
        Document::SceneFileWriter writer(path);
        wxString reason;
        if (!world.OnXMLFileSaveUtf8(writer.Line(), [&writer] { return writer.Drain(); }) ||
            !writer.Finish(reason))
            state.SkipWithError("save failed");
    }
    // The scene was opened from the generated document: saving it gives back its bytes.
    if (TestFiles::Read(TempPath("save-ours")) != Scene(n).bytes)
        state.SkipWithError("the saved document differs from the one opened");
    std::remove(TempPath("save-ours").c_str());
}

// The document split into literal runs and the numbers between tags, so that the limit
// formats exactly the numbers the document holds and reproduces its bytes.
struct Token {
    enum Kind { kLiteral, kReal, kInteger } kind;
    size_t offset, length;
    double real;
    long integer;
};

bool IsNumberText(const char* p, size_t n, bool& real) {
    real = false;
    size_t i = 0;
    if (i < n && p[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < n && p[i] >= '0' && p[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    if (i < n && p[i] == '.') {
        real = true;
        ++i;
        const size_t decimals = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        if (i - decimals != 6)
            return false;
    }
    return i == n;
}

std::vector<Token> Tokenize(const std::string& bytes) {
    std::vector<Token> tokens;
    size_t literal = 0, i = 0;
    while ((i = bytes.find('>', i)) != std::string::npos) {
        const size_t start = ++i;
        const size_t end = bytes.find('<', start);
        if (end == std::string::npos)
            break;
        bool real;
        if (end > start && IsNumberText(bytes.data() + start, end - start, real)) {
            tokens.push_back({Token::kLiteral, literal, start - literal, 0, 0});
            Token t{real ? Token::kReal : Token::kInteger, start, end - start, 0, 0};
            if (real)
                std::from_chars(bytes.data() + start, bytes.data() + end, t.real);
            else
                std::from_chars(bytes.data() + start, bytes.data() + end, t.integer);
            tokens.push_back(t);
            literal = end;
        }
        i = end;
    }
    tokens.push_back({Token::kLiteral, literal, bytes.size() - literal, 0, 0});
    return tokens;
}

std::string Format(const std::string& bytes, const std::vector<Token>& tokens) {
    std::string out;
    out.reserve(bytes.size());
    char number[64];
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::kLiteral:
                out.append(bytes, t.offset, t.length);
                break;
            case Token::kReal: {
                const auto r = std::to_chars(number, number + sizeof number, t.real,
                                             std::chars_format::fixed, 6);
                out.append(number, r.ptr);
                break;
            }
            case Token::kInteger: {
                const auto r = std::to_chars(number, number + sizeof number, t.integer);
                out.append(number, r.ptr);
                break;
            }
        }
    }
    return out;
}

// The bytes written as the program writes a document: into a new file beside the target,
// synced, closed, renamed over the target, and the folder synced.
bool WriteReplacing(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".limit-tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    const int folder = open(g_Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void SaveLimit(benchmark::State& state, int n) {
    const std::string& bytes = Scene(n).bytes;
    const std::vector<Token> tokens = Tokenize(bytes);
    if (Format(bytes, tokens) != bytes) {
        state.SkipWithError("the limit does not reproduce the document");
        return;
    }
    const std::string path = TempPath("save-limit");
    for (auto _ : state) {
        if (!WriteReplacing(path, Format(bytes, tokens)))
            state.SkipWithError("write failed");
    }
    std::remove(path.c_str());
}

// ---- Frame and pick ------------------------------------------------------------------------

// The single-threaded frame's pixels at N: every frame measured must equal them.
const Picture& ReferenceFrame(int n) {
    static std::map<int, Picture> frames;
    auto frame = frames.find(n);
    if (frame == frames.end()) {
        FrameContext();
        GLScene::DrawScene(false, Scene(n).world.get());
        frame = frames.emplace(n, ReadBackBuffer(kWidth, kHeight)).first;
    }
    return frame->second;
}

// A frame whose pixels differ from the single-threaded frame's is not a result.
void CheckFrame(benchmark::State& state, int n) {
    if (!(ReadBackBuffer(kWidth, kHeight) == ReferenceFrame(n)))
        state.SkipWithError("the pixels differ from the single-threaded frame");
}

// How evenly the pool's last full frame was cut, in processor time (which a busy machine
// does not inflate as it does the frame's wall time): the slowest part and the mean of the
// parts, ms, added up over the iterations counted so far.
struct PartTimes {
    double slowest = 0.0, mean = 0.0;
    int frames = 0;
    void Add(const ParallelFrame& pool) {
        const std::vector<double> seconds = pool.PartSeconds();
        if (seconds.empty())
            return;
        double sum = 0.0;
        for (double s : seconds)
            sum += s;
        slowest += 1e3 * *std::max_element(seconds.begin(), seconds.end());
        mean += 1e3 * sum / static_cast<double>(seconds.size());
        ++frames;
    }
    void Report(benchmark::State& state) const {
        if (frames == 0)
            return;
        state.counters["part_cpu_max_ms"] = slowest / frames;
        state.counters["part_cpu_mean_ms"] = mean / frames;
    }
};

// Full frames through GLScene::DrawFullFrame with pool, checked against the reference.
void TimeFullFrames(benchmark::State& state, int n, ParallelFrame& pool) {
    World& world = *Scene(n).world;
    GLScene::SetFramePool(&pool);
    GLScene::DrawFullFrame(&world);  // the first frame is measured by Frame/first-*
    PartTimes parts;
    for (auto _ : state) {
        GLScene::DrawFullFrame(&world);
        glFinish();
        parts.Add(pool);
    }
    GLScene::SetFramePool(nullptr);
    parts.Report(state);
    CheckFrame(state, n);
}

// The program's full frame: the pool the program sets up (one thread per processor, for
// scenes of ParallelFrame::kMinObjects or more; else the single-threaded frame).
void FrameOurs(benchmark::State& state, int n) {
    ReferenceFrame(n);
    FrameContext();
    ParallelFrame pool;
    pool.WaitUntilReady();
    state.counters["threads"] = pool.Threads();
    TimeFullFrames(state, n, pool);
}

// The first full frame of a scene just opened, as after Open in the editor: a new World
// read from the file (none of its objects measured yet), drawn by a pool that has drawn
// nothing before (fresh: the editor's pool, which declines the empty scene it starts with)
// or one that has drawn the scene once before, opened separately (warm).
void FrameFirst(benchmark::State& state, int n, bool warm) {
    ReferenceFrame(n);
    FrameContext();
    PartTimes parts;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = OpenWorld(n);
        auto pool = std::make_unique<ParallelFrame>();
        pool->WaitUntilReady();
        GLScene::SetFramePool(pool.get());
        if (warm) {
            GLScene::DrawFullFrame(Scene(n).world.get());
            glFinish();
        }
        state.ResumeTiming();
        GLScene::DrawFullFrame(world.get());
        glFinish();
        state.PauseTiming();
        parts.Add(*pool);
        GLScene::SetFramePool(nullptr);
        CheckFrame(state, n);
        pool.reset();
        world.reset();
        state.ResumeTiming();
    }
    parts.Report(state);
}

// The first full frame after the pool went idle (or before it ever ran): a scene the editor
// has drawn before, and a pool with no worker, which the frame starts and waits for.
void FrameAfterIdle(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    ReferenceFrame(n);
    FrameContext();
    GLScene::DrawFullFrame(&world);  // measured before, as the editor's last frame was
    for (auto _ : state) {
        state.PauseTiming();
        auto pool = std::make_unique<ParallelFrame>();
        GLScene::SetFramePool(pool.get());
        state.ResumeTiming();
        GLScene::DrawFullFrame(&world);
        glFinish();
        state.PauseTiming();
        state.counters["threads"] = pool->Threads();
        GLScene::SetFramePool(nullptr);
        CheckFrame(state, n);
        pool.reset();
        state.ResumeTiming();
    }
}

// The limit is the fastest frame measured on this machine whose pixels are the
// single-threaded frame's: each way of drawing it is a benchmark "Frame/limit-<way>/N", and
// the summary takes the fastest of those that drew the same pixels.
void FrameSingle(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    ReferenceFrame(n);
    FrameContext();
    for (auto _ : state) {
        GLScene::DrawScene(false, &world);
        glFinish();
    }
    CheckFrame(state, n);
}

// The same geometry recorded once into a display list and replayed. (Never replayed in
// selection mode: Mesa crashes there.)
void FrameList(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    ReferenceFrame(n);
    FrameContext();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    world.Render(false);
    glEndList();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(list);
        glFinish();
    }
    glDeleteLists(list, 1);
    CheckFrame(state, n);
}

// Strips in `threads` threads, whatever the size of the scene.
void FrameStrips(benchmark::State& state, int n, int threads) {
    ReferenceFrame(n);
    FrameContext();
    ParallelFrame pool(threads);
    if (!pool.WaitUntilReady() || pool.Threads() != threads) {
        state.SkipWithError("the threads' contexts did not start");
        return;
    }
    pool.SetMinObjects(0);
    TimeFullFrames(state, n, pool);
}

// Thread counts tried for the limit: powers of two up to, and, the processors here.
std::vector<int> StripThreads() {
    std::vector<int> counts;
    const int most = ParallelFrame::DefaultThreads();
    for (int t = 2; t < most; t *= 2)
        counts.push_back(t);
    if (most > 1)
        counts.push_back(most);
    return counts;
}

// A paint after which nothing changed (an expose, a closed dialog): the kept picture is
// copied into the back buffer.
void PaintKept(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    Context();
    KeptFrame kept;
    world.TouchAll();
    kept.Paint(world);
    for (auto _ : state) {
        kept.Paint(world);
        glFinish();
    }
    if (kept.Count(KeptFrame::Drawn::kNothing) == 0)
        state.SkipWithError("the kept picture was drawn again");
}

// One motion of a drag of a sphere near the centre, `step` pixels back or forth, and its
// paint: the rectangles the sphere leaves and enters are redrawn (one rectangle for a short
// step, two apart for a long one), with the frame pool the program sets up (threads) or
// without one (the calling thread draws everything).
void Drag(benchmark::State& state, int n, int step, bool threads) {
    World& world = EditedWorld(n);
    Context();
    Box* sphere = nullptr;
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node && !sphere;
         node = node->GetNext())
        if (dynamic_cast<Sphere*>(node->GetData()))
            sphere = node->GetData();
    if (!sphere) {
        state.SkipWithError("no sphere in the scene");
        return;
    }
    ParallelFrame pool;
    if (threads) {
        pool.WaitUntilReady();
        GLScene::SetFramePool(&pool);
    }
    KeptFrame kept;
    world.m_SelObject = sphere;
    world.m_LeftDown = true;
    world.OnMouseMove(kWidth / 2, kHeight / 2, kWidth, kHeight);
    world.TouchAll();
    kept.Paint(world);
    int at = 0;
    std::size_t rects = 0, objects = 0;
    for (auto _ : state) {
        world.OnMouseMove(kWidth / 2 + (++at % 2) * step, kHeight / 2, kWidth, kHeight);
        kept.Paint(world);
        glFinish();
        rects += kept.LastRects().size();
        objects += kept.LastObjects();
    }
    world.m_LeftDown = false;
    GLScene::SetFramePool(nullptr);
    state.counters["rects"] = static_cast<double>(rects) / static_cast<double>(state.iterations());
    state.counters["objects"] =
        static_cast<double>(objects) / static_cast<double>(state.iterations());
    state.counters["by_threads"] =
        static_cast<double>(pool.RectFrames()) / static_cast<double>(state.iterations());
    if (kept.Count(KeptFrame::Drawn::kFull) > 1)
        state.SkipWithError("a motion drew a full frame");
}

void PaintDrag(benchmark::State& state, int n) {
    Drag(state, n, 8, true);
}

// A motion long enough that the rectangles left and entered lie apart (a drag whose paint
// took all the motions of a slow frame at once).
void PaintDragFar(benchmark::State& state, int n) {
    Drag(state, n, 150, true);
}

void PaintDragFarOneThread(benchmark::State& state, int n) {
    Drag(state, n, 150, false);
}

// A click on one of two spheres near the middle of the view in turn, as the canvas takes it:
// the pick at the sphere's pixel, the press and the release, and the paint that shows the
// new selection (the rectangles about the object left and the one selected, and the axis
// when it takes other angles), with the frame pool the program sets up.
void Click(benchmark::State& state, int n) {
    World& world = EditedWorld(n);
    Context();
    std::vector<PixelPos> at;
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst();
         node && at.size() < 2; node = node->GetNext()) {
        const Box* b = node->GetData();
        if (!dynamic_cast<const Sphere*>(b))
            continue;
        const PixelPos p = ProjectToWindow(world, b->m_tx, b->m_ty, b->m_tz);
        if (p.x > kWidth / 4 && p.x < 3 * kWidth / 4 && p.y > kHeight / 4 && p.y < 3 * kHeight / 4)
            at.push_back(p);
    }
    if (at.size() < 2) {
        state.SkipWithError("no two spheres in the middle of the view");
        return;
    }
    ParallelFrame pool;
    pool.WaitUntilReady();
    GLScene::SetFramePool(&pool);
    KeptFrame kept;
    world.m_LeftDown = false;
    world.TouchAll();
    kept.Paint(world);
    std::size_t i = 0, objects = 0, rects = 0;
    int missed = 0;
    for (auto _ : state) {
        const PixelPos p = at[i++ % 2];
        world.OnMouseLDown(PickAt(world, p.x, p.y));
        world.OnMouseLUp(p.x, p.y);
        kept.Paint(world);
        glFinish();
        objects += kept.LastObjects();
        rects += kept.LastRects().size();
        missed += world.m_SelObject == nullptr;
    }
    GLScene::SetFramePool(nullptr);
    state.counters["objects"] =
        static_cast<double>(objects) / static_cast<double>(state.iterations());
    state.counters["rects"] = static_cast<double>(rects) / static_cast<double>(state.iterations());
    state.counters["by_threads"] =
        static_cast<double>(pool.RectFrames()) / static_cast<double>(state.iterations());
    if (missed > 0)
        state.SkipWithError("a click selected nothing");
    if (kept.Count(KeptFrame::Drawn::kFull) > 1)
        state.SkipWithError("a click drew a full frame");
}

void PickOurs(benchmark::State& state, int n) {
    World& world = *Scene(n).world;
    Context();
    int hits = 0;
    for (auto _ : state) {
        const Tool::Idents* idents =
            GLScene::Pick(&world, kWidth / 2 + 0.5, kHeight / 2 + 0.5, 1.0);
        hits = idents->GetHits();
        delete idents;
    }
    // The records under the pixel: what the pick's work follows.
    state.counters["hits"] = hits;
}

// The scene's geometry exported as OBJ with its materials, the heavier of the two exports
// (text rather than binary), on the context the frames are drawn on.
void ExportOurs(benchmark::State& state, int n) {
    if (n > 10000) {
        state.SkipWithError("exports are measured up to 10,000 objects");  // 3.5 GB a run
        return;
    }
    World& world = *Scene(n).world;
    Context();
    const std::string path = g_Dir + "/export-ours.tmp.obj";
    for (auto _ : state)
        if (!world.OnExportScene(Commands::ExportObj, wxString::FromUTF8(path),
                                 GeometryCapture::Start))
            state.SkipWithError("export failed");
    std::remove(path.c_str());
    std::remove(SceneExport::MaterialPath(wxString::FromUTF8(path)).utf8_str());
}

// ---- List operations -----------------------------------------------------------------------

void ComboRefill(benchmark::State& state, int n) {
    World& world = EditedWorld(n);
    ItemList items;
    for (auto _ : state) {
        items.Clear();
        world.OnComboObject(items);
    }
    state.counters["entries"] = static_cast<double>(items.GetCount());
}

void DeleteLast(benchmark::State& state, int n) {
    World& world = EditedWorld(n);
    unsigned int seed = 7;
    for (auto _ : state) {
        world.m_SelPoint = nullptr;
        world.m_SelObject = world.m_Objects->GetLast()->GetData();
        world.DeleteSelected();
        state.PauseTiming();
        SceneMix::Append(world, 1, seed++);
        state.ResumeTiming();
    }
}

void Paste(benchmark::State& state, int n) {
    World& world = EditedWorld(n);
    world.m_SelPoint = nullptr;
    world.m_SelObject = world.m_Objects->Item(1)->GetData();
    world.OnCopyPaste(Commands::ClipCopy);
    for (auto _ : state) {
        world.OnCopyPaste(Commands::ClipPaste);
        state.PauseTiming();
        world.m_SelObject = world.m_Objects->GetLast()->GetData();
        world.DeleteSelected();
        state.ResumeTiming();
    }
}

void RotateKey(benchmark::State& state, int n) {
    World& world = EditedWorld(n);
    for (auto _ : state)
        world.OnKeyDown(WXK_NUMPAD8);
}

// ---- Registration and the summary of pairs -------------------------------------------------

using Body = void (*)(benchmark::State&, int);

struct Operation {
    const char* name;
    Body ours;
    Body limit;           // null: no limit of its own
    const char* against;  // the operation whose ours is the limit, when limit is null
    double target;        // ours / limit at most (0: no ratio target)
    int fromN = 0;        // the target holds from scenes of this size on
};

const Operation kOperations[] = {
    {"Open", OpenOurs, OpenLimit, nullptr, 1.5},
    {"Save", SaveOurs, SaveLimit, nullptr, 1.5},
    {"Frame", FrameOurs, nullptr, nullptr, 1.2},  // limit: the fastest Frame/limit-*
    {"Pick", PickOurs, nullptr, "Frame", 0.03},
    {"Click", Click, nullptr, "Frame", 0.05, 100000},
    {"PaintKept", PaintKept, nullptr, "Frame", 0},
    {"PaintDrag", PaintDrag, nullptr, "Frame", 0},
    {"PaintDragFar", PaintDragFar, nullptr, "Frame", 0},
    {"Export", ExportOurs, nullptr, "Frame", 2.0},
    {"ComboRefill", ComboRefill, nullptr, nullptr, 0},
    {"DeleteLast", DeleteLast, nullptr, nullptr, 0},
    {"Paste", Paste, nullptr, nullptr, 0},
    {"RotateKey", RotateKey, nullptr, nullptr, 0},
};

// The bounds that are not a pair's ratio; `make bench` ends with one verdict per bound.
struct Bound {
    const char* name;
    double value;
};
const Bound kBounds[] = {
    {"growth", 12.0},         // ours from N to 10 N, at most (linear is 10)
    {"frame-threads", 0.3},   // the full frame at 10,000 over the single-threaded one
    {"memory", 4.0},          // peak of the whole open from the file, in documents
    {"click-kb", 1.0},        // memory kept per click, KB
    {"interactive-ms", 150},  // a click and a drag motion at 100,000 objects, ms
    {"drawn-growth", 1.0},    // their growth from 10,000 to 100,000 over the objects drawn's
    {"startup-ms", 2300},     // launch to the main window shown, splash included
    {"frame-warm", 1.1},      // the full frame at 10,000, warm, over kFrameBeforeMs
    {"threads", 8},           // the editor's threads with an empty scene, on every processor
    {"rss", 1.3},             // its memory then, over the same program's on one processor
};

// The full frame at 10,000 objects with the pool warm, in the tree before the frame threads
// followed the scene (they started with the context, eight workers with fifteen rasteriser
// threads each; 15 processors, 1024 x 768): the median of three runs of Frame/ours/10000.
constexpr double kFrameBeforeMs = 362.0;

double BoundOf(const std::string& name) {
    for (const Bound& b : kBounds)
        if (name == b.name)
            return b.value;
    return 0;
}

// Verdict lines for scripts/bench.sh: what, value, bound, where; tab-separated, appended to
// the file given with --targets= (none: not written).
std::string g_Targets;

void Target(const std::string& what, double value, double bound, const std::string& where) {
    if (g_Targets.empty())
        return;
    std::ofstream out(g_Targets, std::ios::app);
    out << what << '\t' << value << '\t' << bound << '\t' << where << '\n';
}

std::string Name(const char* op, const char* side, int n) {
    return std::string(op) + "/" + side + "/" + std::to_string(n);
}

class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) {
                // With repetitions the pairs take each benchmark's median.
                if (run.run_type == Run::RT_Aggregate ? run.aggregate_name != "median"
                                                      : run.repetitions > 1)
                    continue;
                const std::string name = BaseName(run.run_name.str());
                const double ms = run.GetAdjustedRealTime();
                m_Ms[name] = ms;
                const auto objects = run.counters.find("objects");
                if (objects != run.counters.end())
                    m_Objects[name] = objects->second;
                // Frame/limit-<way>/N: the fastest way becomes Frame/limit/N.
                const std::string way = "Frame/limit-";
                if (name.compare(0, way.size(), way) == 0) {
                    const std::string limit = "Frame/limit" + name.substr(name.rfind('/'));
                    const double best = Get(limit);
                    if (best < 0 || ms < best) {
                        m_Ms[limit] = ms;
                        m_Fastest[limit] = name;
                    }
                }
            }
        ConsoleReporter::ReportRuns(runs);
    }

    void Summary(const std::vector<int>& sizes) const {
        std::printf("\nPairs (ms per operation; ratio = ours / limit)\n");
        std::printf("%-12s %8s %14s %14s %8s %8s\n", "operation", "N", "ours", "limit", "ratio",
                    "target");
        for (const Operation& op : kOperations) {
            double worst = -1;
            int worstN = 0;
            for (int n : sizes) {
                const double ours = Get(Name(op.name, "ours", n));
                double limit = -1;
                if (op.limit || std::string(op.name) == "Frame")
                    limit = Get(Name(op.name, "limit", n));
                else if (op.against)
                    limit = Get(Name(op.against, "ours", n));
                if (ours < 0)
                    continue;
                if (limit > 0) {
                    std::printf("%-12s %8d %14.6f %14.6f %8.3f %8.2f\n", op.name, n, ours, limit,
                                ours / limit, op.target);
                    if (n >= op.fromN && ours / limit > worst) {
                        worst = ours / limit;
                        worstN = n;
                    }
                } else {
                    std::printf("%-12s %8d %14.6f %14s %8s %8s\n", op.name, n, ours, "-", "-", "-");
                }
            }
            if (op.target > 0 && worst >= 0)
                Target(std::string(op.name) + " ours / " + (op.against ? op.against : "limit"),
                       worst, op.target, "worst at N = " + std::to_string(worstN));
        }
        // A click and a drag motion at 100,000 objects: within what a person waits for, and
        // dearer than at 10,000 only as far as they draw more objects (the objects inside the
        // damaged rectangles).
        for (const char* op : {"Click", "PaintDrag"}) {
            const double big = Get(Name(op, "ours", 100000)), mid = Get(Name(op, "ours", 10000));
            if (big > 0)
                Target(std::string(op) + " at 100,000, ms", big, BoundOf("interactive-ms"),
                       "N = 100000");
            const auto drawnBig = m_Objects.find(Name(op, "ours", 100000));
            const auto drawnMid = m_Objects.find(Name(op, "ours", 10000));
            if (big > 0 && mid > 0 && drawnBig != m_Objects.end() && drawnMid != m_Objects.end() &&
                drawnMid->second > 0 && drawnBig->second > 0) {
                const double drawn = drawnBig->second / drawnMid->second;
                std::printf(
                    "%s 10,000 -> 100,000: time x %.2f, objects drawn x %.2f (%.0f -> %.0f)\n", op,
                    big / mid, drawn, drawnMid->second, drawnBig->second);
                Target(std::string(op) + " growth 10,000 -> 100,000 / objects drawn's",
                       big / mid / drawn, BoundOf("drawn-growth"), "N = 10000 -> 100000");
            }
        }
        std::printf(
            "\nFrame: the fastest identical way (the limit) and ours against the "
            "single-threaded frame (at most %.1f at 10,000 on 8 processors or more)\n",
            BoundOf("frame-threads"));
        for (int n : sizes) {
            const auto fastest = m_Fastest.find(Name("Frame", "limit", n));
            const double ours = Get(Name("Frame", "ours", n));
            const double single = Get(Name("Frame", "limit-single", n));
            const double first = Get(Name("Frame", "first-fresh", n));
            std::printf("%8d  limit %-28s ours / single %s  first frame of a new scene / ours %s\n",
                        n, fastest == m_Fastest.end() ? "-" : fastest->second.c_str(),
                        ours > 0 && single > 0 ? std::to_string(ours / single).c_str() : "-",
                        ours > 0 && first > 0 ? std::to_string(first / ours).c_str() : "-");
            // The bound holds on 8 processors or more.
            if (n == 10000 && ours > 0 && single > 0 && ParallelFrame::DefaultThreads() >= 8)
                Target("Frame ours / single-threaded frame", ours / single,
                       BoundOf("frame-threads"), "N = 10000");
            // What the pool's start costs the first frame after it went idle.
            const double idle = Get(Name("Frame", "after-idle", n));
            if (ours > 0 && idle > 0)
                std::printf("%8d  first frame after idle %.1f ms, warm %.1f ms: %.2f times\n", n,
                            idle, ours, idle / ours);
            if (n == 10000 && ours > 0 && ParallelFrame::DefaultThreads() >= 8) {
                Target("Frame at 10,000 warm / before (" + std::to_string(int(kFrameBeforeMs)) +
                           " ms)",
                       ours / kFrameBeforeMs, BoundOf("frame-warm"), "warm pool");
            }
        }
        const double growthBound = BoundOf("growth");
        std::printf("\nGrowth of ours from N to 10 N (linear is 10, at most %.0f)\n", growthBound);
        std::printf("%-12s", "operation");
        for (size_t i = 0; i + 1 < sizes.size(); ++i)
            std::printf(" %8d->%-8d", sizes[i], sizes[i + 1]);
        std::printf("\n");
        for (const Operation& op : kOperations) {
            std::printf("%-12s", op.name);
            double worst = -1;
            size_t worstAt = 0;
            for (size_t i = 0; i + 1 < sizes.size(); ++i) {
                const double a = Get(Name(op.name, "ours", sizes[i]));
                const double b = Get(Name(op.name, "ours", sizes[i + 1]));
                if (a > 0 && b > 0) {
                    std::printf(" %18.2f", b / a);
                    if (b / a > worst) {
                        worst = b / a;
                        worstAt = i;
                    }
                } else {
                    std::printf(" %18s", "-");
                }
            }
            std::printf("\n");
            if (worst >= 0)
                Target(std::string(op.name) + " growth from N to 10 N", worst, growthBound,
                       "worst " + std::to_string(sizes[worstAt]) + " -> " +
                           std::to_string(sizes[worstAt + 1]));
        }
    }

private:
    // The registered name, without the suffix that real-time measurement adds.
    static std::string BaseName(std::string name) {
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        return name;
    }
    double Get(const std::string& name) const {
        const auto it = m_Ms.find(name);
        return it == m_Ms.end() ? -1 : it->second;
    }
    std::map<std::string, double> m_Ms;
    std::map<std::string, double> m_Objects;       // objects a paint drew, by benchmark
    std::map<std::string, std::string> m_Fastest;  // Frame/limit/N: the way it was measured
};

// ---- Peak memory of opening ----------------------------------------------------------------

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

void ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

// Peak memory of the whole Open, from the file to the built scene, in a fresh process.
int MeasureOpenMemory(const std::string& path) {
    long fileBytes = 0;
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        fileBytes = static_cast<long>(in.tellg());
    }
    World world(nullptr, nullptr);
    malloc_trim(0);
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    if (!OpenFromFile(path, world)) {
        std::fprintf(stderr, "zorvbench: cannot open %s\n", path.c_str());
        return 1;
    }
    const long peak = StatusKb("VmHWM:");
    malloc_trim(0);
    const long after = StatusKb("VmRSS:");
    const double mb = 1024.0, doc = fileBytes / 1024.0;
    std::printf("Peak memory of opening %s (from the file)\n", path.c_str());
    std::printf("  document                     %10.1f MB\n", fileBytes / 1048576.0);
    const double ratio = (peak - before) / doc;
    const double bound = BoundOf("memory");
    std::printf("  whole open, peak above start %10.1f MB  = %.2f x the document (target %.0f)\n",
                (peak - before) / mb, ratio, bound);
    std::printf("  scene built                  %10.1f MB  = %.2f x the document\n",
                (after - before) / mb, (after - before) / doc);
    std::printf("  peak beyond the scene        %10.1f MB  = %.2f x the document\n",
                (peak - after) / mb, (peak - after) / doc);
    Target("Open from the file, peak memory / document", ratio, bound,
           std::to_string(fileBytes / 1048576) + " MB document");
    return 0;
}

long StatmResidentKb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Memory kept per click: a small scene of every kind, clicked as the canvas clicks (the pick
// in a context of its own and the press, the release and its repaint in the drawing context)
// on each object's centre and on empty canvas in turn, after a warm-up; the growth of the
// resident set over the clicks. immediate: the pass's glBegin/glEnd vertices go to the
// driver in immediate mode, as before they were drawn from client arrays.
int MeasurePickMemory(int clicks, bool immediate) {
    Context();
    SelectionArrays::SetEnabled(!immediate);
    GLTestContext pickContext(kWidth, kHeight);
    World world(nullptr, nullptr);
    SceneMix::Append(world, static_cast<int>(ShapeKinds::All().size()), 3);
    std::vector<PixelPos> points;
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
         node = node->GetNext()) {
        const Box* b = node->GetData();
        points.push_back(ProjectToWindow(world, b->m_tx, b->m_ty, b->m_tz));
    }
    points.push_back({kWidth - 10, 10});
    const auto click = [&](int i) {
        const PixelPos p = points[static_cast<size_t>(i) % points.size()];
        pickContext.MakeCurrent();
        const wxRealPoint at = GLScene::WindowPoint(p.x, p.y, kHeight, 1.0);
        world.OnMouseLDown(GLScene::Pick(&world, at.x, at.y, GLScene::PixelSide(1.0)));
        Context();
        world.OnMouseLUp(p.x, p.y);
        GLScene::DrawScene(false, &world);
        glFinish();
    };
    for (int i = 0; i < 300; ++i)
        click(i);
    malloc_trim(0);
    const long before = StatmResidentKb();
    const struct mallinfo2 heapBefore = mallinfo2();
    for (int i = 0; i < clicks; ++i)
        click(i);
    const struct mallinfo2 heapAfter = mallinfo2();
    malloc_trim(0);
    const long after = StatmResidentKb();
    std::printf("Memory kept per click over %d clicks (%zu points, %d objects%s)\n", clicks,
                points.size(), static_cast<int>(world.GetObjects()->GetCount()),
                immediate ? ", vertices in immediate mode" : "");
    const double kb = static_cast<double>(after - before) / clicks;
    const double bound = BoundOf("click-kb");
    std::printf("  resident set %+10.2f KB per click (target %.0f)\n", kb, bound);
    Target("Memory kept per click, KB", kb, bound, std::to_string(clicks) + " clicks");
    std::printf(
        "  heap in use  %+10.2f KB per click\n",
        (static_cast<double>(heapAfter.uordblks) - static_cast<double>(heapBefore.uordblks)) /
            1024.0 / clicks);
    return 0;
}

void RegisterFrameWays(int n) {
    const auto add = [](const std::string& name, auto body, auto... args) {
        benchmark::RegisterBenchmark(name.c_str(), body, args...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    add(Name("Frame", "first-fresh", n), FrameFirst, n, false);
    add(Name("Frame", "first-warm", n), FrameFirst, n, true);
    add(Name("Frame", "after-idle", n), FrameAfterIdle, n);
    add(Name("Frame", "limit-single", n), FrameSingle, n);
    add(Name("Frame", "limit-list", n), FrameList, n);
    for (int threads : StripThreads())
        add(Name("Frame", ("limit-strips" + std::to_string(threads)).c_str(), n), FrameStrips, n,
            threads);
}

}  // namespace

int main(int argc, char** argv) {
    // As the editor does first: the allocator's and the renderer's settings.
    Platform::PrepareProcess();
    std::string memoryFile;
    int pickClicks = 0;
    bool pickImmediate = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--scenes=", 0) == 0)
            g_Dir = a.substr(9);
        else if (a.rfind("--max-n=", 0) == 0)
            g_MaxN = std::atoi(a.c_str() + 8);
        else if (a.rfind("--memory=", 0) == 0)
            memoryFile = a.substr(9);
        else if (a.rfind("--pick-memory=", 0) == 0)
            pickClicks = std::atoi(a.c_str() + 14);
        else if (a == "--pick-immediate")
            pickImmediate = true;
        else if (a.rfind("--targets=", 0) == 0)
            g_Targets = a.substr(10);
        else if (a.rfind("--bound=", 0) == 0) {
            // For scripts/bench.sh, which measures the start-up itself.
            std::printf("%g\n", BoundOf(a.substr(8)));
            return 0;
        } else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    if (!BenchStartup::Init(count, rest.data()))
        return 2;
    if (!memoryFile.empty() || pickClicks > 0) {
        const int result = pickClicks > 0 ? MeasurePickMemory(pickClicks, pickImmediate)
                                          : MeasureOpenMemory(memoryFile);
        BenchStartup::Cleanup();
        return result;
    }

    std::vector<int> sizes;
    for (int n : kSizes)
        if (n <= g_MaxN && Exists(ScenePath(n)))
            sizes.push_back(n);
    if (sizes.empty()) {
        std::fprintf(stderr, "zorvbench: no scenes in %s (run scripts/bench.sh)\n", g_Dir.c_str());
        BenchStartup::Cleanup();
        return 2;
    }
    Context();
    std::printf("OpenGL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    for (const Operation& op : kOperations) {
        for (int n : sizes) {
            benchmark::RegisterBenchmark(Name(op.name, "ours", n).c_str(), op.ours, n)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            if (op.limit)
                benchmark::RegisterBenchmark(Name(op.name, "limit", n).c_str(), op.limit, n)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            if (std::string(op.name) == "Frame")
                RegisterFrameWays(n);
            // The same paints drawn by the calling thread alone, for the pool's threshold.
            if (std::string(op.name) == "PaintDragFar")
                benchmark::RegisterBenchmark(Name(op.name, "one-thread", n).c_str(),
                                             PaintDragFarOneThread, n)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        }
    }
    benchmark::Initialize(&count, rest.data());
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary(sizes);
    benchmark::Shutdown();
    Scenes().clear();
    BenchStartup::Cleanup();
    return 0;
}
