// What draws a full frame, or the separate rectangles of a partial one, on behalf of GLScene:
// the plain drawer declines every frame, and the calling thread draws it itself, one object
// after another. A drawer that shares frames among threads (platform/ParallelFrame) is
// installed with GLScene::SetFramePool and gives the very bytes the calling thread would.
#pragma once

#include <vector>

#include "scene/DrawExtent.h"
#include "scene/SceneIndex.h"

class World;

class FrameDrawer {
public:
    FrameDrawer() = default;
    virtual ~FrameDrawer() = default;
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // The picture of world at w x h as GLScene::DrawScene(false, ...) draws it on a viewport
    // of that size: 4 bytes a pixel (RGBA), the bottom row first, valid until the next call;
    // the current context has the program's fixed state, that viewport and an offscreen buffer
    // of that size bound. Null: declined, nothing drawn (the plain drawer declines all).
    virtual const unsigned char* Draw(World& world, int w, int h);

    // Redraws rects of a frame of w x h, each with its objects (objects[i] for rects[i]) as
    // GLScene::DrawRect draws it alone: some into the bound buffer, the others (listed in
    // theirs) into the returned picture, which the caller puts in place. Null, having drawn
    // nothing and with theirs empty: declined.
    virtual const unsigned char* DrawRects(World& world, int w, int h,
                                           const std::vector<WindowRect>& rects,
                                           const std::vector<SceneIndex::Selection>& objects,
                                           std::vector<WindowRect>& theirs);
    // Threads that draw a frame, the caller's included (0: the calling thread draws alone).
    virtual int Threads() const;
};
