// The program's entry: the toolkit is started, the program runs (start-up, the loop, shut-down),
// and the toolkit is closed in order before the process ends with the run's exit code, a fatal
// error's included.
#include <wx/app.h>
#include <wx/init.h>

#include <clocale>

#include "app/ui/app_startup.h"
#include "output/print_job.h"
#include "output/ui/wx_printing.h"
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
    // Numbers are written and read with "." whatever the user's locale; the toolkit's own
    // buttons and dialogs speak Russian where that locale is installed.
    std::setlocale(LC_NUMERIC, "C");
    UseRussianLanguage();
    int exitCode = 0;
    {
        WxUi ui;
        WxPrinting printing;
        WxBatchProgress progress;
        SetPrinting(&printing);
        SetBatchProgress(&progress);
        if (wxTheApp->CallOnInit()) exitCode = RunProgram(ui);
        wxTheApp->OnExit();
        SetBatchProgress(nullptr);
        SetPrinting(nullptr);
    }
    wxEntryCleanup();
    return exitCode;
}
