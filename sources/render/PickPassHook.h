// What the pick pass runs its drawing inside. The plain hook does nothing: every vertex goes
// to OpenGL as it is called. A hook that changes how the pass's vertices reach the driver
// (platform/SelectionArrays) is installed with GLScene::SetPickPassHook; it must leave the
// hit records as they are.
#pragma once

class PickPassHook {
public:
    PickPassHook() = default;
    virtual ~PickPassHook() = default;
    PickPassHook(const PickPassHook&) = delete;
    PickPassHook& operator=(const PickPassHook&) = delete;

    // Around the drawing of one selection pass, on the thread that draws it.
    virtual void Enter() {}
    virtual void Leave() {}
};
