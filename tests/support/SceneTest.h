// The fixture base of the model tests: a World with a recording view on one offscreen
// context of a given size, made once per process and current before every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GLTestContext.h"
#include "RecordingView.h"
#include "scene/World.h"

template <int Width, int Height>
class SceneTest : public ::testing::Test {
protected:
    static constexpr int kW = Width;
    static constexpr int kH = Height;

    static void SetUpTestSuite() {
        if (!s_Context)
            s_Context = new GLTestContext(kW, kH);
    }
    void SetUp() override {
        s_Context->MakeCurrent();
        m_View.m_ViewSize = wxSize(kW, kH);
        m_World = std::make_unique<World>(&m_View, &m_View);
    }
    void TearDown() override { m_World.reset(); }

    World& W() { return *m_World; }

    static inline GLTestContext* s_Context = nullptr;  // one per size for the process
    RecordingView m_View;
    std::unique_ptr<World> m_World;
};
