// A top-level window's place on the screen: clamped into the work area, kept while it settles,
// and left to the user afterwards.
#include "platform/wx/top_windows.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "tests/support/ui/window_kit.h"

namespace {

TEST(ClampedToArea, TheWindowEndsInsideTheArea) {
    const wxRect area(0, 30, 1280, 994);  // a panel above
    const struct {
        const char* what;
        wxRect window, expected;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"under the panel", {100, 0, 400, 300}, {100, 30, 400, 300}},
        {"past the right edge", {1100, 100, 400, 300}, {880, 100, 400, 300}},
        {"past the bottom", {100, 900, 400, 300}, {100, 724, 400, 300}},
        {"far away", {-3000, 5000, 400, 300}, {0, 724, 400, 300}},
        {"wider than the area", {200, 100, 1500, 300}, {0, 100, 1280, 300}},
        {"taller than the area", {0, 500, 400, 2000}, {0, 30, 400, 994}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampedToArea(c.window, area), c.expected) << c.what;
    }
}

// A resizable window as the input sheet is: given its size, then placed and shown.
class PlacedWindow : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "placed");
        frame_->SetSize(wxSize(500, 400));
        PlaceOnScreen(frame_, wxPoint(40, 60));
        frame_->Show();
        Pump(5, 20);
    }
    void TearDown() override {
        frame_->Destroy();
        Pump();
    }
    void Settle() {
        wxMilliSleep(kPlacementSettlingMs + 100);
        Pump(5, 20);
    }
    wxFrame* frame_ = nullptr;
};

// What a window manager does to a window that has just appeared (a squeeze to its decorations,
// a move of its own) is undone: the window keeps the size and the place the program gave it.
TEST_F(PlacedWindow, WhileItSettlesItKeepsItsSizeAndPlace) {
    const wxPoint at = frame_->GetPosition();
    frame_->SetSize(wxSize(4, 26));
    Pump(5, 20);
    EXPECT_EQ(frame_->GetSize(), wxSize(500, 400));
    frame_->Move(at + wxPoint(200, 150));
    Pump(5, 20);
    EXPECT_EQ(frame_->GetPosition(), at);
}

// Once it has settled, the user's moves and sizes stay, and a window hidden and shown again
// comes back as the user left it.
TEST_F(PlacedWindow, AfterItSettledTheUsersSizeAndPlaceStay) {
    Settle();
    const wxPoint moved = frame_->GetPosition() + wxPoint(120, 80);
    frame_->SetSize(wxRect(moved, wxSize(640, 480)));
    Pump(5, 20);
    EXPECT_EQ(frame_->GetSize(), wxSize(640, 480));
    EXPECT_EQ(frame_->GetPosition(), moved);
    frame_->Hide();
    Pump();
    frame_->Show();
    Pump(5, 20);
    EXPECT_EQ(frame_->GetSize(), wxSize(640, 480));
}

}  // namespace
