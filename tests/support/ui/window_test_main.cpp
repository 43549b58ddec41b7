// The main of every window test program. The tests are listed before the toolkit starts, so that
// a machine without a display can list them; without a display every test is reported skipped.
// Otherwise the toolkit starts with a failing assert handler, the program's own start-up steps
// run, and the tests run inside an active event loop.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/ui/window_test_steps.h"

std::vector<WindowTestStep>& WindowTestSteps() {
    static std::vector<WindowTestStep> steps;
    return steps;
}

namespace {

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " " << msg << " at " << file << ":" << line << " "
                  << func;
}

// Keeps every test from running: there is no screen to open a window on.
class NoDisplay : public testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << "no display"; }
};

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

// Runs no test and names each chosen one skipped, in the words the test runner reads.
int SkipEveryTest(const char* why) {
    std::fprintf(stderr, "%s: the window tests are skipped\n", why);
    testing::AddGlobalTestEnvironment(new NoDisplay);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *tests.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& test = *suite.GetTestInfo(j);
            if (test.should_run())
                std::printf("[  SKIPPED ] %s.%s (no display)\n", suite.name(), test.name());
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (!DisplayNamed()) return SkipEveryTest("no display (DISPLAY is not set)");
    // The toolkit sees the program's name only: the test options are not its own.
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) return SkipEveryTest("the display cannot be opened");
    wxSetAssertHandler(FailOnWxAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);  // a log box would wait for a click
    wxTheApp->CallOnInit();
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        for (const WindowTestStep& step : WindowTestSteps())
            if (step.start) step.start();
        result = RUN_ALL_TESTS();
        for (auto step = WindowTestSteps().rbegin(); step != WindowTestSteps().rend(); ++step)
            if (step->end) step->end();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
