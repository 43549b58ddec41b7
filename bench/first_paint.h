// The moment a top-level window is first painted, for the start-up benchmark: an event filter
// that sees the first paint of the window or of any window inside it, writes the moment
// (CLOCK_MONOTONIC in ns, as text) to a file descriptor and ends the toolkit's loop.
#pragma once

#include <unistd.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdio>
#include <ctime>

class FirstPaint : public wxEventFilter {
public:
    FirstPaint(wxWindow* top, int fd) : top_(top), fd_(fd) { wxEvtHandler::AddFilter(this); }
    ~FirstPaint() override {
        if (!removed_) wxEvtHandler::RemoveFilter(this);
    }
    // Points the filter at another top-level window (the one made after the filter).
    void Watch(wxWindow* top) { top_ = top; }
    bool Reported() const { return reported_; }

    int FilterEvent(wxEvent& event) override {
        if (reported_ || !top_ || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window || wxGetTopLevelParent(window) != top_) return Event_Skip;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char text[32];
        const int n =
            std::snprintf(text, sizeof text, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        reported_ = write(fd_, text, static_cast<size_t>(n)) == n;
        wxEvtHandler::RemoveFilter(this);
        removed_ = true;
        wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
        return Event_Skip;
    }

private:
    wxWindow* top_;
    int fd_;
    bool reported_ = false;
    bool removed_ = false;
};
