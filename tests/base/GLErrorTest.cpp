// The OpenGL error check: every new code is reported, and a code that repeats (an error
// state that cannot be reset) ends the loop with its own report.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include <wx/string.h>

#include "GLTestContext.h"
#include "LogCapture.h"
#include "render/GLScene.h"

namespace {

std::vector<unsigned int> g_Codes;
size_t g_Next = 0;
unsigned int NextCode() {
    return g_Next < g_Codes.size() ? g_Codes[g_Next++] : GL_NO_ERROR;
}

std::vector<wxString> Drain(std::vector<unsigned int> codes) {
    g_Codes = std::move(codes);
    g_Next = 0;
    LogCapture log;
    GLScene::DrainGLErrors(NextCode);
    return log.m_Errors;
}

}  // namespace

TEST(CheckGLError, ReportsEachCodeAndStopsAtARepeat) {
    EXPECT_TRUE(Drain({}).empty());
    EXPECT_EQ(Drain({GL_INVALID_ENUM, GL_INVALID_VALUE}),
              (std::vector<wxString>{"OpenGL error 1280", "OpenGL error 1281"}));
    // The same code twice in a row: one report, then the reset message, then the loop ends
    // although the source would go on returning the code.
    EXPECT_EQ(
        Drain({GL_INVALID_OPERATION, GL_INVALID_OPERATION, GL_INVALID_OPERATION, GL_INVALID_ENUM}),
        (std::vector<wxString>{"OpenGL error 1282", "OpenGL error state couldn't be reset."}));
    EXPECT_EQ(g_Next, 2u);
}

TEST(CheckGLError, ReportsARealErrorOnce) {
    GLTestContext gl(64, 64);
    LogCapture log;
    glEnable(0x1234);  // not a capability: GL_INVALID_ENUM
    GLScene::CheckGLError();
    GLScene::CheckGLError();  // the first check reset the state
    EXPECT_EQ(log.m_Errors, (std::vector<wxString>{"OpenGL error 1280"}));
}
