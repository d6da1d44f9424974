// A full frame drawn as horizontal strips by a pool of threads, each with its own X display
// connection, GLX pbuffer and context. Every context gets the program's fixed state and the
// full-size viewport; a strip is only a scissor rectangle, so a pixel is computed exactly as
// in the single-threaded frame. Separate display connections give separate Mesa screens,
// whose rasterisers run side by side (contexts of one screen share one rasteriser).
#include "render/ParallelFrame.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "scene/DrawExtent.h"
#include "render/GLScene.h"
#include "render/OffscreenTarget.h"
#include "render/PbufferConfig.h"
#include "scene/World.h"
#include "objects/Object.h"
#include "surfaces/BezierNurbs.h"

namespace {

// freeglut fills a static vertex cache for each solid on its first use: filled here once,
// on the calling thread and into a display list that is never called, before any worker
// draws. (The teapot rebuilds its cache for every new size and is drawn under a lock.)
void WarmFreeglutCaches() {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glPushMatrix();  // a stroke character moves the matrix on by its width
    glutWireTetrahedron();
    glutWireOctahedron();
    glutWireDodecahedron();
    glutWireIcosahedron();
    glutWireRhombicDodecahedron();
    glutWireTorus(0.5, 1.0, 10, 10);
    glutStrokeCharacter(GLUT_STROKE_ROMAN, 'A');
    glPopMatrix();
    glEndList();
    glDeleteLists(list, 1);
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

    // The strip is drawn into an offscreen buffer of w x h, bound, the viewport over all of
    // it: the kept picture's own kind, so that the strips rasterise as the parts redrawn in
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

struct ParallelFrame::Pool {
    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    int count = 0;
    // Start-up: workers that have opened their context, and whether any could not.
    int started = 0;
    bool failed = false;
    bool quit = false;
    // The frame being drawn: every worker draws its strip of it once.
    unsigned long frame = 0;
    int pending = 0;
    World* world = nullptr;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The window rectangle each object of the frame can reach.
    std::unordered_map<const Box*, WindowRect> reach;
    // OpenGL error codes of the last frame, worker by worker.
    std::vector<std::vector<unsigned int>> errors;

    ~Pool();
    void Run(int index, const std::string& display);
    int launched = 0;  // threads started
    void Strip(WorkerContext& context, int index, std::vector<unsigned int>& errors);
};

ParallelFrame::Pool::~Pool() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        wake.notify_all();
    }
    for (std::thread& thread : threads)
        thread.join();
}

void ParallelFrame::Pool::Run(int index, const std::string& display) {
    WorkerContext context;
    const bool ok = context.Open(display);
    std::unique_lock<std::mutex> lock(mutex);
    ++started;
    failed = failed || !ok;
    done.notify_all();
    if (!ok)
        return;
    unsigned long seen = 0;
    for (;;) {
        wake.wait(lock, [&] { return quit || frame != seen; });
        if (quit)
            return;
        seen = frame;
        lock.unlock();
        std::vector<unsigned int> codes;
        Strip(context, index, codes);
        lock.lock();
        errors[index] = std::move(codes);
        if (--pending == 0)
            done.notify_all();
    }
}

void ParallelFrame::Pool::Strip(WorkerContext& context, int index,
                                std::vector<unsigned int>& codes) {
    // Reading the job without the lock is safe: it is written only while every worker waits.
    const int y0 = h * index / count, y1 = h * (index + 1) / count;
    if (y1 <= y0)
        return;
    if (!context.Resize(w, h)) {
        codes.push_back(GL_OUT_OF_MEMORY);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, y0, w, y1 - y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const WindowRect strip{0, y0, w, y1};
    world->RenderPrepared(
        [&](const Box& obj) {
            const auto it = reach.find(&obj);
            return it == reach.end() || it->second.Meets(strip);
        },
        context.Nurbs());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y0, w, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data() + static_cast<std::size_t>(y0) * w * 4);
    glDisable(GL_SCISSOR_TEST);
    for (GLenum code; codes.size() < 8 && (code = glGetError()) != GL_NO_ERROR;)
        codes.push_back(code);
}

int ParallelFrame::DefaultThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = CPU_COUNT(&set);
    if (cpus <= 0)
        cpus = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cpus, 1, kMaxThreads);
}

ParallelFrame::ParallelFrame(int threads, const char* display)
    : m_Count(std::min(threads > 0 ? threads : DefaultThreads(), kMaxThreads)),
      m_Display(display ? display : "") {}

void ParallelFrame::Start() {
    if (m_Tried)
        return;
    m_Tried = true;
    if (m_Count <= 1)
        return;
    WarmFreeglutCaches();
    m_Pool = std::make_unique<Pool>();
    Pool& pool = *m_Pool;
    pool.count = m_Count;
    pool.errors.resize(m_Count);
    const std::string name = m_Display;
    for (int i = 0; i < m_Count; ++i) {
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

bool ParallelFrame::Settle(bool wait) {
    if (m_Ready)
        return true;
    if (!m_Pool)
        return false;
    {
        std::unique_lock<std::mutex> lock(m_Pool->mutex);
        if (wait)
            m_Pool->done.wait(lock, [&] { return m_Pool->started == m_Pool->launched; });
        if (m_Pool->started < m_Pool->launched)
            return false;
        m_Ready = !m_Pool->failed;
    }
    // A pool that could not start whole is ended (the workers that did start leave).
    if (!m_Ready)
        m_Pool.reset();
    return m_Ready;
}

bool ParallelFrame::WaitUntilReady() {
    Start();
    return Settle(true);
}

ParallelFrame::~ParallelFrame() = default;

int ParallelFrame::Threads() const {
    return m_Ready ? m_Count : 0;
}

const unsigned char* ParallelFrame::Draw(World& world, int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<int>(world.GetObjects()->GetCount()) < m_MinObjects)
        return nullptr;
    // Until every worker has its context the frame is drawn by the caller.
    Start();
    if (!Settle(false))
        return nullptr;
    Pool& pool = *m_Pool;
    world.PrepareFrame();
    // Where each object can draw, under the view of the calling thread's context (the
    // program's matrices, the viewport of this frame): each strip then draws only what
    // reaches it.
    const DrawExtent::Projector projector =
        DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
    pool.reach.clear();
    for (ListBox::compatibility_iterator node = world.GetObjects()->GetFirst(); node;
         node = node->GetNext()) {
        const Box* obj = node->GetData();
        pool.reach[obj] =
            projector.Rect(DrawExtent::Of(*obj, obj == world.m_SelObject, world.m_SelPoint));
    }
    {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.world = &world;
        pool.w = w;
        pool.h = h;
        pool.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        pool.pending = pool.count;
        ++pool.frame;
        pool.wake.notify_all();
        pool.done.wait(lock, [&] { return pool.pending == 0; });
    }
    for (const std::vector<unsigned int>& codes : pool.errors) {
        static const std::vector<unsigned int>* s_Codes;
        static std::size_t s_Next;
        s_Codes = &codes;
        s_Next = 0;
        GLScene::DrainGLErrors([]() -> unsigned int {
            return s_Next < s_Codes->size() ? (*s_Codes)[s_Next++] : GL_NO_ERROR;
        });
    }
    return pool.rgba.data();
}
