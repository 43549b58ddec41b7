// Checks of the program's windows on the screen for the window tests: a window inside the work
// area once the window manager has placed it, and the help key pressed as the user does.
#pragma once

#include <gtest/gtest.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <vector>

#include "core/program_path.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/top_windows.h"
#include "tests/support/ui/window_kit.h"
#include "tests/tools/window_manager.h"

// The window's outer rectangle, decorations included, once the window manager has placed it,
// lies inside the work area of its display.
inline ::testing::AssertionResult InsideWorkArea(wxTopLevelWindow* window) {
    if (!WaitFor([&] { return MappedOnScreen(window); })) {
        return ::testing::AssertionFailure() << "not on the screen";
    }
    for (int i = 0; i < 40; ++i) {  // the placement settles with the window manager's news
        Pump();
        wxMilliSleep(10);
    }
    const wxRect r = window->GetRect();
    const wxRect area = WorkAreaAt(r.GetTopLeft() + wxPoint(r.width / 2, r.height / 2));
    if (area.Contains(r)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window " << r.x << "," << r.y << " " << r.width << "x"
                                         << r.height << " outside the work area " << area.x << ","
                                         << area.y << " " << area.width << "x" << area.height;
}

// Presses F1 on the keyboard as the user does, with the focus in `window`; the topics the help
// was asked for since.
inline std::vector<int> PressF1(ScriptedUi& ui, wxWindow* window) {
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    if (top) top->Raise();
    window->SetFocus();
    // The focus may land on a part of the control (a grid's cell area); it is in the window.
    WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == top;
    });
    ui.helpCalls.clear();
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F1);
    WaitFor([&] { return !ui.helpCalls.empty(); });
    std::vector<int> topics;
    for (const auto& [book, topic] : ui.helpCalls) {
        EXPECT_EQ(book, GetProgramPath("Zembral.hlp"));
        topics.push_back(topic);
    }
    return topics;
}

