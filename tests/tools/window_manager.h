// A window manager for the window tests: openbox started inside the test's virtual display, so
// that windows get their title bars and borders and are placed as on a user's desktop.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

class TestWindowManager {
public:
    // Starts openbox on $DISPLAY unless a window manager already runs there, and waits until it
    // manages the screen.
    TestWindowManager() {
        if (!std::getenv("DISPLAY") || Running()) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = "openbox";
        char noSession[] = "--sm-disable";
        char* argv[] = {program, noSession, nullptr};
        if (posix_spawnp(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; pid_ > 0 && i < 100 && !Running(); ++i) usleep(50000);
    }
    ~TestWindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    // A window manager has announced itself on the display's root window.
    static bool Running() {
        FILE* out = popen("xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
        if (!out) return false;
        std::string text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
        pclose(out);
        return text.find("window id") != std::string::npos;
    }

private:
    pid_t pid_ = -1;
};

#include <dlfcn.h>
#include <wx/window.h>

// True when the window manager has really mapped the window: the toolkit's own flag can be left
// set by a map that arrived after the window was hidden again. Asked of the toolkit's windowing
// layer, found in the running process.
inline bool MappedOnScreen(wxWindow* window) {
    using GetWindow = void* (*)(void*);
    using GetState = int (*)(void*);
    static auto getWindow =
        reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto getState = reinterpret_cast<GetState>(dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
    if (!window || !window->IsShown()) return false;
    if (!getWindow || !getState) return window->IsShownOnScreen();
    void* native = getWindow(window->GetHandle());
    constexpr int kWithdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN
    return native && (getState(native) & kWithdrawn) == 0;
}

// The sizes of the icon the window shows the window manager (its _NET_WM_ICON property), read
// from the display as the window manager reads it; empty when it shows none.
inline std::string WindowManagerIconSizes(wxWindow* window) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static auto getWindow =
        reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!window || !getWindow || !getXid) return "";
    void* native = getWindow(window->GetHandle());
    if (!native) return "";
    const std::string command = "xprop -notype -id " + std::to_string(getXid(native)) +
                                " _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return "";
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    pclose(out);
    return text;
}
