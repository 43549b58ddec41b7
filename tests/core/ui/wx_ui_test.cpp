// The wx Ui's program start: an argument vector passed as it stands, never through a shell.
#include "platform/wx/wx_ui.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(WxUi, StartsAProgramWithItsArgumentsAsTheyStand) {
    fs::path dir = fs::temp_directory_path() / ("zem_wxui_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A file name that a shell would split and expand.
    fs::path target = dir / "a b;$(echo x).P95";
    WxUi ui;
    ASSERT_TRUE(ui.StartProgram({"/usr/bin/touch", target.string()}));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(target) && std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_FALSE(ui.StartProgram({(dir / "no-such-viewer").string(), target.string()}));
    EXPECT_FALSE(ui.StartProgram({}));
    EXPECT_FALSE(ui.StartProgram({"no-such-viewer-anywhere", target.string()}));
    EXPECT_FALSE(ui.StartProgram({dir.string(), target.string()}));  // a folder
    fs::remove_all(dir);
}

}  // namespace
