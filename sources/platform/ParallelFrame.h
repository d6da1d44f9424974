// A full frame drawn by every core: the picture is cut into rectangles, one per thread,
// balanced by what the objects reaching each cost to draw (FrameParts), and each is drawn by
// its own thread into its own offscreen context, with only the objects whose bounds reach
// it, in list order. The parts together are the very picture one thread draws, byte for
// byte: every context has the same state, viewport and projection, so each pixel sees the
// same primitives in the same order.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/FrameDrawer.h"
#include "scene/DrawExtent.h"
#include "scene/SceneIndex.h"

class Box;
class World;

class ParallelFrame : public FrameDrawer {
public:
    // A frame drawn by `threads` threads (0: as many as the scene pays for, kObjectsPerThread
    // objects each, at least two and at most one per processor this process may run on, at
    // most kMaxThreads): the thread that calls Draw and the others workers, each with its own
    // connection to the X display (null: $DISPLAY) and its own GLX pbuffer. Nothing is
    // started until a frame needs the workers (Draw or DrawRects of a scene large enough,
    // or Start); they leave again after the quiet period without a frame, or when the scene
    // they drew last shrinks below the minimum.
    explicit ParallelFrame(int threads = 0, const char* display = nullptr);
    ~ParallelFrame() override;

    // Whether the current context's driver is the one the pool was written for: Mesa 22's
    // llvmpipe, whose screens (one per display connection) rasterise side by side and give
    // every context the same pixels, with framebuffer objects; why not otherwise.
    static bool Usable(std::string& why);

    // Eight workers and the caller: each worker holds about 130 MB (its screen, its context's
    // binning scenes, its offscreen buffer), and more parts draw more objects twice.
    static constexpr int kMaxThreads = 9;
    // Processors in this process's affinity mask less the rasteriser threads of the program's
    // own screen (RendererThreads), at least one, at most kMaxThreads.
    static int DefaultThreads();

    // Scene objects per thread of a pool that follows the scene: at the minimum of objects
    // four threads, from 144 objects every processor's. More threads were never slower
    // (measured with zorvbench, Frame/limit-strips*: at 100 objects two threads 29 ms, four
    // 24 ms as one thread, eight 21 ms; at 1,000 151, 134 and 126 ms against 166 ms), and a
    // worker holds little beside the caller (its screen starts no rasteriser threads).
    static constexpr int kObjectsPerThread = 16;

    // Starts the most workers, without waiting for them, unless they run (a context must be
    // current: the solids' caches are filled on this thread first). Draw starts them when
    // needed.
    void Start();
    // Starts the most workers and waits until each has its context; false (and no pool for
    // good) with one processor or when any worker cannot start.
    bool WaitUntilReady();
    // Threads that draw a frame, the caller's included, while the workers are ready (0: none
    // yet, none any more, or none at all; callers draw the frame themselves).
    int Threads() const override;
    // Whether worker threads exist (starting, ready, or not yet ended after they retired).
    bool HasWorkers() const;
    // How many times workers were started.
    int Starts() const { return m_Starts; }

    // The workers leave after this long without a frame handed to them: a few seconds, so
    // that the frames of a drag or a turn with pauses keep them, and an editor left alone
    // holds only its own threads. The next frame that needs them starts them again (its
    // first full frame waits for their start, about a tenth of a second at 10,000 objects).
    static constexpr int kQuietMilliseconds = 5000;
    void SetQuietPeriod(std::chrono::milliseconds quiet);

    // Scenes with fewer objects are drawn faster by one thread than by waking the pool: Draw
    // declines them. (Measured with zorvbench: at 100 objects nine threads took 5.9 ms
    // against one thread's 19.8 ms, most of a frame being the pixels of a few large objects.)
    static constexpr int kMinObjects = 64;
    void SetMinObjects(int objects) { m_MinObjects = objects; }

    // Draws world at w x h as GLScene::DrawScene(false, ...) draws it on a viewport of that
    // size into an offscreen buffer (OffscreenTarget), and returns the picture: 4 bytes a
    // pixel (RGBA), the bottom row first, as glReadPixels gives it; valid until the next
    // Draw. Makes the changes a frame makes to the scene first, on the calling thread, whose
    // current context has the program's fixed state and that viewport (it bounds where each
    // object draws) and an offscreen buffer of that size bound (the kept picture): the
    // caller's own part is drawn there, the rest of that buffer may be cleared. Null without
    // workers or for a scene below the minimum of objects, and while the workers are still
    // starting.
    const unsigned char* Draw(World& world, int w, int h) override;
    // The window rectangles (origin bottom left) the last frame drawn was cut into, one per
    // thread, the caller's last; empty before the first.
    const std::vector<WindowRect>& Parts() const;
    // The processor time each thread took for the objects of its part of the last full frame
    // (seconds, as Parts): how evenly the frame was cut, whatever else the processors ran.
    std::vector<double> PartSeconds() const;

    // Separate rectangles of a partial frame are drawn by the threads only in scenes of this
    // many objects or more: below it the threads gain nothing (measured with zorvbench,
    // PaintDragFar against PaintDragFar/one-thread: alike at 300 objects, 0.7-0.8 times the
    // one thread's time at 600).
    static constexpr int kMinRectObjects = 400;
    void SetMinRectObjects(int objects) { m_MinRectObjects = objects; }

    // Redraws rects of a frame drawn at w x h, each with its objects (objects[i] for
    // rects[i], from World::Index) exactly as GLScene::DrawDamaged draws it alone
    // (GLScene::DrawRect), the rectangles shared among the threads (FrameParts::Share, by
    // how many objects each holds when there are more rectangles than threads). Prepares
    // those objects first (World::PrepareObjects), on the calling thread, whose current
    // context is as Draw asks; its own share is drawn into the bound buffer (the kept
    // picture), the workers' into their own. Returns the picture (as Draw) holding the
    // workers' rectangles, listed in theirs, which the caller puts in place (the rest of the
    // picture is undefined). Null, having drawn nothing: fewer than two rectangles (one is
    // not shared), a scene below the minimum of objects, no workers (yet).
    const unsigned char* DrawRects(World& world, int w, int h, const std::vector<WindowRect>& rects,
                                   const std::vector<SceneIndex::Selection>& objects,
                                   std::vector<WindowRect>& theirs) override;
    // How many partial frames DrawRects has drawn.
    int RectFrames() const { return m_RectFrames; }

private:
    struct Pool;
    // The threads for a scene of this many objects.
    int ThreadsFor(int objects) const;
    // Starts `threads` - 1 workers unless a pool exists (or could not start once).
    void Start(int threads);
    // Whether every worker has started (waiting for them when wait) and the pool has not
    // retired; a pool that retired is released, one that could not start whole ended. A
    // pool settled with claim is held for the caller's frame: it does not retire until then.
    bool Settle(bool wait, bool claim);
    // Ends the workers (each releases its context and display connection) and returns what
    // they held to the system.
    void Release();
    // The pool, ready for a frame of w x h, when it draws one of a scene of `least` objects
    // or more (started for it when needed, waited for when wait); null when the caller draws
    // it.
    Pool* Prepare(World& world, int w, int h, int least, bool wait);

    int m_Count;
    bool m_Fixed;  // m_Count threads whatever the scene
    std::string m_Display;
    bool m_Failed = false;
    bool m_Ready = false;
    int m_Starts = 0;
    std::chrono::milliseconds m_Quiet{kQuietMilliseconds};
    // The scene of the last frame the pool drew (compared only, never followed).
    const World* m_LastWorld = nullptr;
    std::unique_ptr<Pool> m_Pool;
    int m_MinObjects = kMinObjects;
    int m_MinRectObjects = kMinRectObjects;
    int m_RectFrames = 0;
};
