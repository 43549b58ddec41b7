// The reference of the start-up benchmark: a bare toolkit frame, started and shown, reports the
// moment its first paint arrives (the window mapped and drawn) and ends.
//
//   bare_frame FD     writes the moment (CLOCK_MONOTONIC, ns, as text) to file descriptor FD
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdlib>

#include "bench/first_paint.h"

namespace {

class BareApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BareApp);

int main(int argc, char** argv) {
    if (argc < 2 || !wxEntryStart(argc, argv)) return 2;
    const int fd = std::atoi(argv[1]);
    int code = 1;
    if (wxTheApp->CallOnInit()) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare frame");
        FirstPaint watch(frame, fd);
        frame->Show();
        wxTheApp->OnRun();
        code = watch.Reported() ? 0 : 1;
        frame->Destroy();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return code;
}
