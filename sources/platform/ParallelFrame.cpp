// A full frame drawn in parts by a pool of threads, each with its own X display connection,
// GLX pbuffer and context. Every context gets the program's fixed state and the full-size
// viewport; a part is only a scissor rectangle, so a pixel is computed exactly as in the
// single-threaded frame. Separate display connections give separate Mesa screens,
// whose rasterisers run side by side (contexts of one screen share one rasteriser).
#include "platform/ParallelFrame.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "scene/DrawExtent.h"
#include "platform/FreedMemory.h"
#include "platform/PbufferConfig.h"
#include "platform/Platform.h"
#include "platform/RendererThreads.h"
#include "render/FrameParts.h"
#include "render/GLScene.h"
#include "render/OffscreenTarget.h"
#include "scene/SceneMix.h"
#include "scene/ShapeKinds.h"
#include "scene/World.h"
#include "objects/Object.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/ControlPoint.h"

namespace {

// freeglut fills a static vertex cache for each solid on its first use: filled here once,
// on the calling thread and into a display list that is never called, before any worker
// draws, by one shape of every kind drawn as a frame draws it. (The teapot's cache is filled
// for the one size it is drawn at, see Teapot::Draw.)
void WarmFreeglutCaches() {
    World kinds(nullptr, nullptr);
    SceneMix::Append(kinds, static_cast<int>(ShapeKinds::All().size()));
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (ListBox::compatibility_iterator node = kinds.GetObjects()->GetFirst(); node;
         node = node->GetNext())
        if (Quadric* shape = dynamic_cast<Quadric*>(node->GetData()))
            shape->Draw();
    glEndList();
    glDeleteLists(list, 1);
}

// What drawing an object costs before it has been measured, in microseconds of one thread:
// the kinds differ fiftyfold, so a scene whose kinds are not spread evenly over the window
// would be cut badly by counting objects. Only the balance of the parts depends on it.
double CostBeforeMeasured(const Box& obj) {
    const ShapeKind* kind = ShapeKinds::Of(obj);
    if (!kind)
        return 50.0;  // the axis, and anything else: a few lines
    double points = 0.0;
    if (const auto* surface = dynamic_cast<const Surface*>(&obj))
        if (const ControlPoint* list = surface->GetCtrlPoints())
            points = static_cast<double>(list->GetCount());
    return kind->cost + kind->costPerPoint * points;
}

// The calling thread's processor time in seconds.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One worker's connection, pbuffer, context and NURBS renderer: made, used and released by
// the worker's own thread only.
class WorkerContext {
public:
    ~WorkerContext() { Close(); }

    bool Open(const std::string& display) {
        m_Display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
        if (!m_Display)
            return false;
        m_Config = PbufferConfig::Choose(m_Display);
        if (!m_Config)
            return false;
        m_Context = glXCreateNewContext(m_Display, m_Config, GLX_RGBA_TYPE, nullptr, True);
        if (!m_Context || !Resize(16, 16))
            return false;
        // GLEW's pointers were set by the program's own context (Mesa's entry points serve
        // every context); the workers use OpenGL 1.x and framebuffer objects.
        GLScene::ApplyFixedState();
        m_Nurbs = NURBS::NewRenderer();
        return m_Nurbs != nullptr;
    }

    // A part is drawn into an offscreen buffer of w x h, bound, the viewport over all of it:
    // the kept picture's own kind, so that the parts rasterise as the rectangles redrawn in
    // it do. The pbuffer only gives the context something to be current on.
    bool Resize(int w, int h) {
        if (!m_Pbuffer) {
            const int attributes[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
            const GLXPbuffer pbuffer = glXCreatePbuffer(m_Display, m_Config, attributes);
            if (!pbuffer || !glXMakeContextCurrent(m_Display, pbuffer, pbuffer, m_Context)) {
                if (pbuffer)
                    glXDestroyPbuffer(m_Display, pbuffer);
                return false;
            }
            m_Pbuffer = pbuffer;
        }
        if (w == m_Target.Width() && h == m_Target.Height())
            return true;
        if (!m_Target.Resize(w, h))
            return false;
        m_Target.Bind();
        glViewport(0, 0, w, h);
        return true;
    }

    GLUnurbs* Nurbs() const { return m_Nurbs; }

private:
    void Close() {
        if (m_Nurbs)
            gluDeleteNurbsRenderer(m_Nurbs);
        m_Nurbs = nullptr;
        if (!m_Display)
            return;
        if (m_Pbuffer)
            m_Target.Release();  // while its context is current
        m_Target.Forget();
        glXMakeContextCurrent(m_Display, None, None, nullptr);
        if (m_Context)
            glXDestroyContext(m_Display, m_Context);
        if (m_Pbuffer)
            glXDestroyPbuffer(m_Display, m_Pbuffer);
        XCloseDisplay(m_Display);
        m_Display = nullptr;
    }

    Display* m_Display = nullptr;
    GLXFBConfig m_Config = nullptr;
    GLXContext m_Context = nullptr;
    GLXPbuffer m_Pbuffer = 0;
    GLUnurbs* m_Nurbs = nullptr;
    OffscreenTarget m_Target;
};

}  // namespace

// An object of the frame: where it can draw, and (for the measured ones) what it cost.
struct Reach {
    const Box* object = nullptr;
    WindowRect rect;
    float seconds = 0.0f;
};

struct ParallelFrame::Pool {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    int count = 0;
    // Start-up: workers that have opened their context, and whether any could not.
    int started = 0;
    bool failed = false;
    bool quit = false;
    // Idle: the workers leave, each with its context and display connection, once no frame
    // was handed to them for the quiet period after the last.
    std::chrono::steady_clock::duration quiet{};
    std::chrono::steady_clock::time_point lastUse;
    bool retired = false;
    // From the moment the caller is given the pool for a frame (Settle) until it has taken the
    // frame's times and errors (Unclaim): the workers do not retire in between, however long
    // the frame takes (a quiet period counted from before a long frame would end it half-way).
    bool claimed = false;
    int serving = 0;  // workers started and not yet gone
    // From the retirement until the last worker has gone: their contexts' memory, freed in
    // their own arenas, goes back to the system as it is freed.
    std::unique_ptr<FreedMemory::Trimming> trimming;
    // The frame being drawn: every worker draws its part of it once.
    unsigned long frame = 0;
    int pending = 0;
    World* world = nullptr;
    // Twenty objects of every kind, which each worker draws once when it starts (Warm).
    std::unique_ptr<World> warmup;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The objects of the frame in list order, with the window rectangle each can reach.
    std::vector<Reach> reach;
    // Each worker's window rectangle (FrameParts::Cut), and last the caller's: the thread that
    // asks for the frame draws a part too instead of waiting.
    std::vector<WindowRect> parts;
    // The caller's NURBS renderer (each thread needs its own).
    GLUnurbs* nurbs = nullptr;
    // What drawing each object took, part by part, by list position (0: not drawn).
    std::vector<std::vector<float>> times;
    // What drawing each object took in the last frame that drew it (the least of the
    // workers' times), for the next frame's cut: by list position, with the object measured.
    std::vector<Reach> measured;
    // OpenGL error codes of the last frame, worker by worker.
    std::vector<std::vector<unsigned int>> errors;
    // A partial frame (DrawRects) instead of a full one: the rectangles each thread redraws
    // (by thread, the caller's last) and what decides the objects drawn in them.
    bool partial = false;
    std::vector<std::vector<WindowRect>> shares;
    // The objects of each rectangle of shares.
    std::vector<std::vector<const SceneIndex::Selection*>> shareObjects;

    ~Pool();
    void Run(int index, const std::string& display);
    // Opens the worker's context and draws the frames handed out, until the pool ends or
    // retires (true); the context is closed on return.
    bool Serve(int index, const std::string& display);
    int launched = 0;  // threads started
    void DrawPart(WorkerContext& context, int index, std::vector<unsigned int>& errors);
    // Draws the warm-up scene into the worker's context, off the GUI thread, before the
    // worker counts as started: a context's first frame pays for what Mesa does on first use
    // (the shader variants of the state drawn with, buffers that grow to what a frame needs).
    // Measured at 10,000 objects: the first twentieth of a fresh pool's first frame took 1.8
    // times the processor time of later frames; after two objects of each kind 1.3 times,
    // after twenty of each as much as later frames.
    bool Warm(WorkerContext& context);
    // Draws part `index` of the frame into the framebuffer bound on the calling thread's
    // context and reads it into rgba, timing each object; the scissor and pixel-store state
    // are left as they were.
    void DrawInto(int index, GLUnurbs* renderer);
    // The parts of the next frame, cut by the costs measured in the frames before.
    void CutParts();
    // The workers' times of the frame just drawn into measured.
    void KeepTimes();
    // Draws share `index` of a partial frame into the framebuffer bound on the calling
    // thread's context; a worker reads each rectangle into its place in rgba. The scissor
    // and pixel-store state are left as they were.
    void DrawShare(int index, GLUnurbs* renderer);
    // The workers' OpenGL errors of the last frame, to the toolkit's error log.
    void ReportErrors() const;
    // Hands the frame set up in the fields above (a partial one or not) to the workers, and
    // waits until each has drawn its part.
    void Begin(World& frameWorld, bool isPartial);
    void Finish();
    // The caller is done with the frame's state but the picture: the quiet period starts.
    void Unclaim();
};

ParallelFrame::Pool::~Pool() {
    // The workers' memory goes back to the system as they free it (see `trimming`).
    const FreedMemory::Trimming whileLeaving;
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        wake.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (nurbs)
        gluDeleteNurbsRenderer(nurbs);
}

void ParallelFrame::Pool::Run(int index, const std::string& display) {
    if (!Serve(index, display))
        return;
    // The last worker out of a retired pool, its context closed: what only the frames use
    // goes too (a pool retires only while no frame claims it; the picture stays, since the
    // caller reads it after its frame, and goes with the pool), and the allocator's freed pages,
    // most of them the gone threads' arenas, go back to the system (when `trimming` ends).
    std::unique_ptr<FreedMemory::Trimming> left;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (--serving > 0)
            return;
        std::vector<Reach>().swap(reach);
        std::vector<Reach>().swap(measured);
        for (std::vector<float>& took : times)
            std::vector<float>().swap(took);
        left = std::move(trimming);
    }
}

bool ParallelFrame::Pool::Serve(int index, const std::string& display) {
    WorkerContext context;
    const bool ok = context.Open(display) && Warm(context);
    std::unique_lock<std::mutex> lock(mutex);
    ++started;
    failed = failed || !ok;
    done.notify_all();
    if (!ok)
        return false;
    ++serving;
    unsigned long seen = 0;
    for (;;) {
        if (claimed)
            wake.wait(lock, [&] { return quit || retired || frame != seen || !claimed; });
        else
            wake.wait_until(lock, lastUse + quiet,
                            [&] { return quit || retired || frame != seen || claimed; });
        if (quit || retired)
            return retired;
        if (frame == seen) {
            // The wait ended without a frame: the pool retires once the quiet period has
            // passed since the frame handed out last (a later one moved it on), unless a
            // frame claims it.
            if (!claimed && pending == 0 && std::chrono::steady_clock::now() >= lastUse + quiet) {
                retired = true;
                trimming = std::make_unique<FreedMemory::Trimming>();
                wake.notify_all();
            }
            continue;
        }
        seen = frame;
        lock.unlock();
        std::vector<unsigned int> codes;
        DrawPart(context, index, codes);
        lock.lock();
        errors[index] = std::move(codes);
        if (--pending == 0)
            done.notify_all();
    }
}

bool ParallelFrame::Pool::Warm(WorkerContext& context) {
    // The frames' own state, at a usual window size (the first frame resizes the buffer).
    if (!context.Resize(1024, 768))
        return false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    warmup->RenderPrepared([](const Box&) { return true; }, context.Nurbs());
    glFinish();
    // Cleared: the same drawing in a frame reports its own.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return true;
}

void ParallelFrame::Pool::DrawPart(WorkerContext& context, int index,
                                   std::vector<unsigned int>& codes) {
    // Reading the job without the lock is safe: it is written only while every worker waits.
    // (A partial frame keeps no times: the cut of a full frame uses only full frames'.)
    if (partial ? shares[static_cast<std::size_t>(index)].empty()
                : parts[static_cast<std::size_t>(index)].IsEmpty()) {
        if (!partial)
            times[static_cast<std::size_t>(index)].assign(reach.size(), 0.0f);
        return;
    }
    if (!context.Resize(w, h)) {
        if (!partial)
            times[static_cast<std::size_t>(index)].assign(reach.size(), 0.0f);
        codes.push_back(GL_OUT_OF_MEMORY);
        return;
    }
    if (partial)
        DrawShare(index, context.Nurbs());
    else
        DrawInto(index, context.Nurbs());
    for (GLenum code; codes.size() < 8 && (code = glGetError()) != GL_NO_ERROR;)
        codes.push_back(code);
}

void ParallelFrame::Pool::DrawInto(int index, GLUnurbs* renderer) {
    const WindowRect part = parts[static_cast<std::size_t>(index)];
    std::vector<float>& took = times[static_cast<std::size_t>(index)];
    took.assign(reach.size(), 0.0f);
    if (part.IsEmpty())
        return;
    glPushAttrib(GL_SCISSOR_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scene asks about each object once, in list order, right before drawing it: the
    // processor time to the next question is what drawing it took (the thread's own time,
    // which waiting for a processor on a busy machine does not inflate). An object the list
    // does not show where Draw found it is drawn (no pixel can then be missed).
    std::size_t next = 0, timed = reach.size();
    double since = 0.0;
    const GLScene::InsideRect inside(part);
    world->RenderPrepared(
        [&](const Box& obj) {
            const std::size_t at = next++;
            const bool known = at < reach.size() && reach[at].object == &obj;
            const bool meets = !known || reach[at].rect.Meets(part);
            if (timed < reach.size() || (meets && known)) {
                const double now = ThreadSeconds();
                if (timed < reach.size())
                    took[timed] = static_cast<float>(now - since);
                timed = meets && known ? at : reach.size();
                since = now;
            }
            return meets;
        },
        renderer);
    if (timed < reach.size())
        took[timed] = static_cast<float>(ThreadSeconds() - since);
    // The part's rows straight into its place in the whole picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, w);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data() + (static_cast<std::size_t>(part.y0) * w + part.x0) * 4);
    glPopClientAttrib();
    glPopAttrib();
}

void ParallelFrame::Pool::DrawShare(int index, GLUnurbs* renderer) {
    const std::vector<WindowRect>& mine = shares[static_cast<std::size_t>(index)];
    const std::vector<const SceneIndex::Selection*>& objects =
        shareObjects[static_cast<std::size_t>(index)];
    const bool caller = index == count;
    glPushAttrib(GL_SCISSOR_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, w);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const WindowRect& r = mine[i];
        GLScene::DrawRect(*world, r, *objects[i], renderer);
        // The caller's rectangles are drawn in place, in the kept picture.
        if (!caller)
            glReadPixels(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba.data() + (static_cast<std::size_t>(r.y0) * w + r.x0) * 4);
    }
    glPopClientAttrib();
    glPopAttrib();
}

void ParallelFrame::Pool::Begin(World& frameWorld, bool isPartial) {
    const std::lock_guard<std::mutex> lock(mutex);
    world = &frameWorld;
    partial = isPartial;
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    pending = count;
    ++frame;
    lastUse = std::chrono::steady_clock::now();
    wake.notify_all();
}

void ParallelFrame::Pool::Finish() {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return pending == 0; });
}

void ParallelFrame::Pool::Unclaim() {
    const std::lock_guard<std::mutex> lock(mutex);
    claimed = false;
    lastUse = std::chrono::steady_clock::now();
    wake.notify_all();
}

void ParallelFrame::Pool::ReportErrors() const {
    for (const std::vector<unsigned int>& codes : errors) {
        static const std::vector<unsigned int>* s_Codes;
        static std::size_t s_Next;
        s_Codes = &codes;
        s_Next = 0;
        GLScene::DrainGLErrors([]() -> unsigned int {
            return s_Next < s_Codes->size() ? (*s_Codes)[s_Next++] : GL_NO_ERROR;
        });
    }
}

void ParallelFrame::Pool::CutParts() {
    // An object measured before costs what it took then; any other what its kind costs
    // (CostBeforeMeasured), in the measured objects' unit: scaled by what those took against
    // what their kinds would have given. Only the balance of the parts depends on this, never
    // a pixel: each part draws every object that reaches it.
    std::vector<FrameParts::Item> items(reach.size());
    double measuredSum = 0.0, priorOfMeasured = 0.0;
    bool unmeasured = false;
    for (std::size_t i = 0; i < reach.size(); ++i) {
        items[i].reach = reach[i].rect;
        if (i < measured.size() && measured[i].object == reach[i].object &&
            measured[i].seconds > 0.0f) {
            items[i].cost = measured[i].seconds;
            measuredSum += items[i].cost;
        } else {
            items[i].cost = -1.0;
            unmeasured = true;
        }
    }
    if (unmeasured) {
        for (std::size_t i = 0; i < reach.size(); ++i)
            if (items[i].cost >= 0.0)
                priorOfMeasured += CostBeforeMeasured(*reach[i].object);
        const double scale = priorOfMeasured > 0.0 ? measuredSum / priorOfMeasured : 1.0;
        for (std::size_t i = 0; i < reach.size(); ++i)
            if (items[i].cost < 0.0)
                items[i].cost = scale * CostBeforeMeasured(*reach[i].object);
    }
    parts = FrameParts::Cut(w, h, count + 1, items);
}

void ParallelFrame::Pool::KeepTimes() {
    // The least of the workers' times for an object drawn in several parts, averaged with
    // what it took in the frames before: one slow measurement (a worker's processor busy
    // with other work) moves the next cut by half as much.
    std::vector<Reach> before;
    before.swap(measured);
    measured = reach;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        float least = 0.0f;
        for (const std::vector<float>& took : times)
            if (i < took.size() && took[i] > 0.0f && (least == 0.0f || took[i] < least))
                least = took[i];
        const float earlier =
            i < before.size() && before[i].object == measured[i].object ? before[i].seconds : 0.0f;
        // An object no part drew this time keeps what it took before.
        measured[i].seconds =
            least > 0.0f && earlier > 0.0f ? 0.5f * (least + earlier) : std::max(least, earlier);
    }
}

bool ParallelFrame::Usable(std::string& why) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (renderer == nullptr || std::strncmp(renderer, "llvmpipe", 8) != 0 ||
        !Platform::MesaVersion(version, major, minor) || major != 22) {
        why = std::string("written for Mesa 22's llvmpipe, the driver is ") +
              (renderer ? renderer : "unknown") + ", " + (version ? version : "unknown");
        return false;
    }
    if (!OffscreenTarget::Available()) {
        why = "the driver has no framebuffer objects";
        return false;
    }
    return true;
}

int ParallelFrame::DefaultThreads() {
    // The calling thread draws a part too: one thread per processor in all.
    return std::clamp(RendererThreads::Processors(), 1, kMaxThreads);
}

ParallelFrame::ParallelFrame(int threads, const char* display)
    : m_Count(std::min(threads > 0 ? threads : DefaultThreads(), kMaxThreads)),
      m_Fixed(threads > 0),
      m_Display(display ? display : "") {}

int ParallelFrame::ThreadsFor(int objects) const {
    if (m_Fixed)
        return m_Count;
    return std::clamp(objects / kObjectsPerThread, std::min(2, m_Count), m_Count);
}

void ParallelFrame::Start() {
    Start(m_Count);
}

void ParallelFrame::Start(int threads) {
    if (m_Failed || m_Pool || threads <= 1)
        return;
    WarmFreeglutCaches();
    m_Pool = std::make_unique<Pool>();
    Pool& pool = *m_Pool;
    pool.count = threads - 1;  // the caller draws the last part
    pool.errors.resize(static_cast<std::size_t>(pool.count));
    pool.times.resize(static_cast<std::size_t>(threads));
    pool.quiet = m_Quiet;
    pool.lastUse = std::chrono::steady_clock::now();
    // Held while the workers start, however long that takes: the caller's next Settle says
    // whether a frame claims the pool or the quiet period begins.
    pool.claimed = true;
    pool.nurbs = NURBS::NewRenderer();
    if (!pool.nurbs) {
        m_Pool.reset();
        m_Failed = true;
        return;
    }
    ++m_Starts;
    // Prepared here, as a frame's scene is, and afterwards only read by the workers.
    pool.warmup = std::make_unique<World>(nullptr, nullptr);
    SceneMix::Append(*pool.warmup, 20 * static_cast<int>(ShapeKinds::All().size()));
    pool.warmup->PrepareFrame();
    // Each worker's display connection is a screen of the software renderer of its own,
    // which reads how many threads of its own to start when it is made.
    const std::string name = m_Display;
    for (int i = 0; i < pool.count; ++i) {
        try {
            pool.threads.emplace_back([p = &pool, i, name] { p->Run(i, name); });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(pool.mutex);
            pool.failed = true;
            break;
        }
        ++pool.launched;
    }
}

bool ParallelFrame::Settle(bool wait, bool claim) {
    if (!m_Pool)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_Pool->mutex);
        if (!m_Ready && wait)
            m_Pool->done.wait(lock, [&] { return m_Pool->started == m_Pool->launched; });
        if (m_Pool->retired) {
            lock.unlock();
            Release();
            return false;
        }
        const bool starting = !m_Ready && m_Pool->started < m_Pool->launched;
        if (!m_Ready && !starting)
            m_Ready = !m_Pool->failed;
        // Claimed when the pool draws the caller's frame: the workers do not retire until it
        // is done (Unclaim). Otherwise the quiet period runs from now.
        m_Pool->lastUse = std::chrono::steady_clock::now();
        m_Pool->claimed = m_Ready && claim;
        m_Pool->wake.notify_all();
        if (starting)
            return false;
    }
    // A pool that could not start whole is ended (the workers that did start leave), for
    // good: the display or the driver will not give the contexts.
    if (!m_Ready) {
        Release();
        m_Failed = true;
    }
    return m_Ready;
}

void ParallelFrame::Release() {
    if (!m_Pool)
        return;
    m_Pool.reset();
    m_Ready = false;
    m_LastWorld = nullptr;
    // What the workers' contexts held went back to the allocator, most of it in the arenas
    // of threads that are gone, which keep freed pages: returned to the system now.
    FreedMemory::ReturnToSystem();
}

bool ParallelFrame::WaitUntilReady() {
    Start();
    return Settle(true, false);
}

void ParallelFrame::SetQuietPeriod(std::chrono::milliseconds quiet) {
    m_Quiet = quiet;
    if (m_Pool) {
        const std::lock_guard<std::mutex> lock(m_Pool->mutex);
        m_Pool->quiet = quiet;
        m_Pool->wake.notify_all();
    }
}

bool ParallelFrame::HasWorkers() const {
    if (!m_Pool)
        return false;
    const std::lock_guard<std::mutex> lock(m_Pool->mutex);
    return !m_Pool->retired;
}

ParallelFrame::~ParallelFrame() = default;

int ParallelFrame::Threads() const {
    return m_Ready && HasWorkers() ? m_Pool->count + 1 : 0;
}

const std::vector<WindowRect>& ParallelFrame::Parts() const {
    static const std::vector<WindowRect> none;
    return m_Pool ? m_Pool->parts : none;
}

std::vector<double> ParallelFrame::PartSeconds() const {
    std::vector<double> seconds;
    if (m_Pool)
        for (const std::vector<float>& took : m_Pool->times) {
            double sum = 0.0;
            for (float t : took)
                sum += t;
            seconds.push_back(sum);
        }
    return seconds;
}

ParallelFrame::Pool* ParallelFrame::Prepare(World& world, int w, int h, int least, bool wait) {
    const int objects = static_cast<int>(world.GetObjects()->GetCount());
    if (objects < least) {
        // The scene the pool drew last shrank below what it pays for: its threads go.
        if (m_Pool && &world == m_LastWorld)
            Release();
        return nullptr;
    }
    if (w <= 0 || h <= 0)
        return nullptr;
    // A scene grown past what the pool was started for gets a larger one.
    const int threads = ThreadsFor(objects);
    if (m_Ready && Settle(false, true) && threads > m_Pool->count + 1)
        Release();
    // Until every worker has its context the frame is drawn by the caller (a full frame
    // waits for them: they start side by side in less than it takes alone).
    Start(threads);
    if (!Settle(wait, true))
        return nullptr;
    m_LastWorld = &world;
    m_Pool->w = w;
    m_Pool->h = h;
    return m_Pool.get();
}

const unsigned char* ParallelFrame::Draw(World& world, int w, int h) {
    if (!Prepare(world, w, h, m_MinObjects, true))
        return nullptr;
    world.PrepareFrame();
    Pool& pool = *m_Pool;
    // Where each object can draw, under the view of the calling thread's context (the
    // program's matrices, the viewport of this frame): each part then draws only what
    // reaches it.
    const DrawExtent::Projector projector =
        DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
    pool.reach.clear();
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
         node = node->GetNext()) {
        const Box* obj = node->GetData();
        pool.reach.push_back({obj, projector.Rect(DrawExtent::Of(*obj, obj == world.m_SelObject,
                                                                 world.m_SelPoint))});
    }
    pool.CutParts();
    pool.Begin(world, false);
    // The workers only read what was set above, and the calling thread only reads the scene
    // while they draw: its own part goes into the bound framebuffer (the kept picture).
    pool.DrawInto(pool.count, pool.nurbs);
    pool.Finish();
    pool.KeepTimes();
    pool.ReportErrors();
    pool.Unclaim();
    return pool.rgba.data();
}

const unsigned char* ParallelFrame::DrawRects(World& world, int w, int h,
                                              const std::vector<WindowRect>& rects,
                                              const std::vector<SceneIndex::Selection>& objects,
                                              std::vector<WindowRect>& theirs) {
    theirs.clear();
    if (rects.size() < 2 || !Prepare(world, w, h, m_MinRectObjects, false))
        return nullptr;
    Pool& pool = *m_Pool;
    // Each object once, though it may reach several rectangles.
    SceneIndex::Selection all;
    for (const SceneIndex::Selection& s : objects)
        all.insert(all.end(), s.begin(), s.end());
    std::sort(all.begin(), all.end(), [](const SceneIndex::Entry* a, const SceneIndex::Entry* b) {
        return a->rank < b->rank;
    });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    world.PrepareObjects(all);
    // With more rectangles than threads, a thread draws several: they are shared by the
    // objects each holds. Otherwise each thread draws one, the caller the first.
    std::vector<double> costs(rects.size(), 0.0);
    const int threads = pool.count + 1;
    if (rects.size() > static_cast<std::size_t>(threads))
        for (std::size_t i = 0; i < rects.size(); ++i)
            costs[i] = static_cast<double>(objects[i].size());
    const std::vector<std::vector<std::size_t>> shares = FrameParts::Share(costs, threads);
    pool.shares.assign(static_cast<std::size_t>(threads), {});
    pool.shareObjects.assign(static_cast<std::size_t>(threads), {});
    for (std::size_t t = 0; t < shares.size(); ++t) {
        // The first share is the caller's, which the pool keeps last.
        const std::size_t to = t == 0 ? static_cast<std::size_t>(pool.count) : t - 1;
        for (std::size_t i : shares[t]) {
            pool.shares[to].push_back(rects[i]);
            pool.shareObjects[to].push_back(&objects[i]);
            if (t > 0)
                theirs.push_back(rects[i]);
        }
    }
    pool.Begin(world, true);
    pool.DrawShare(pool.count, pool.nurbs);
    pool.Finish();
    pool.ReportErrors();
    pool.Unclaim();
    ++m_RectFrames;
    return pool.rgba.data();
}
