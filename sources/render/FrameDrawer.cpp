// The plain frame drawer: every frame is the calling thread's.
#include "render/FrameDrawer.h"

const unsigned char* FrameDrawer::Draw(World&, int, int) {
    return nullptr;
}

const unsigned char* FrameDrawer::DrawRects(World&, int, int, const std::vector<WindowRect>&,
                                            const std::vector<SceneIndex::Selection>&,
                                            std::vector<WindowRect>& theirs) {
    theirs.clear();
    return nullptr;
}

int FrameDrawer::Threads() const {
    return 0;
}
