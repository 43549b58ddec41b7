// The program's entry: the toolkit is started, start-up runs, the loop serves the run, shut-down
// follows; the exit code is start-up's or the loop's.
#include <wx/app.h>
#include <wx/init.h>

#include <clocale>

#include "app/ui/app_startup.h"
#include "output/print_job.h"
#include "output/ui/wx_printing.h"
#include "platform/ui.h"
#include "platform/wx/wx_ui.h"

namespace {

class ZemApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ZemApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) return 1;
    // Numbers are written and read with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    int exitCode = 0;
    {
        WxUi ui;
        SetUi(&ui);
        WxPrinting printing;
        SetPrinting(&printing);
        if (wxTheApp->CallOnInit()) {
            if (std::optional<int> early = StartUp()) {
                exitCode = *early;
            } else {
                exitCode = wxTheApp->OnRun();
                ShutDown();
            }
        }
        wxTheApp->OnExit();
        SetPrinting(nullptr);
        SetUi(nullptr);
    }
    wxEntryCleanup();
    return exitCode;
}
