// The main of every test executable: freeglut's stroke font and solids need glutInit on an
// X display; the toolkit is initialised with GTK so that frames can be built; every
// toolkit assertion fails the running test instead of opening a dialog.
//
// Options of its own: --no-skips makes a skipped test fail the run, for a run whose tests
// are there to execute (a skip would otherwise count as a pass); --plain-platform runs the
// suite with every workaround of the platform switched off (Platform::UseWorkarounds), as on
// libraries they were not written for.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "TestSupport.h"
#include "platform/Platform.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond.utf8_str() << " in "
                                          << func.utf8_str() << ": " << msg.utf8_str();
}

// Removes option from the arguments; true when it was there.
bool TakeOption(int& argc, char** argv, const char* option) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

// The number of skipped tests, each named on stderr.
int ReportSkipped() {
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    int skipped = 0;
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            if (test.should_run() && test.result()->Skipped()) {
                std::fprintf(stderr,
                             "[  FAILED  ] %s.%s was skipped, and this run allows no skip\n",
                             suite.name(), test.name());
                ++skipped;
            }
        }
    }
    return skipped;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool noSkips = TakeOption(argc, argv, "--no-skips");
    if (TakeOption(argc, argv, "--plain-platform"))
        Platform::UseWorkarounds(false);
    Platform::PrepareProcess();
    glutInit(&argc, argv);
    TestSupport::InstallApp();
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot initialise the toolkit (is there a display?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    wxInitAllImageHandlers();
    wxLog::SetActiveTarget(new wxLogStderr);
    int result = RUN_ALL_TESTS();
    if (noSkips && ReportSkipped() > 0)
        result = 1;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
