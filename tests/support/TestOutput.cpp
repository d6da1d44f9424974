// Paths in the build's test output folder, named after the running test.
#include "TestOutput.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace TestOutput {

std::string PathFor(const std::string& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
    std::replace(name.begin(), name.end(), '/', '_');
    return std::string(ZORV_TEST_OUTPUT) + "/" + name + suffix;
}

bool MakeFolder() {
    return wxFileName::Mkdir(ZORV_TEST_OUTPUT, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

}  // namespace TestOutput
