// The links from the windows of lower layers up to the windows and commands above them.
#include "app/ui/window_hooks.h"

#include <utility>

#include "app/ui/menu_dialogs.h"
#include "app/ui/project_windows.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "design/design_run.h"
#include "design/ui/wx_run_ui.h"
#include "input/ui/input_sheet.h"
#include "output/load_results.h"
#include "output/ui/drawings_window.h"
#include "platform/wx/sheet_frame.h"

namespace {

// The design run of a sheet's design command: the sheet is the calling window and the active one.
void StartDesignFromSheet(SheetFrame* sheet) {
    WxRunWindows windows;
    windows.caller = sheet;
    windows.progress = sheet->Progress();
    windows.mainDialog = gMainDlg;
    windows.inputSheet = sheet;
    windows.mainActive = false;
    windows.title = gTitle;
    windows.showInputPage = [sheet](int index) { sheet->SelectPage(index); };
    WxRunUi ui(std::move(windows));
    StartDesign(ui);
}

}  // namespace

void ConnectWindows() {
    SetSheetMenuFiller(&AppendRecentProjects);
    SetSheetDesignStarter(&StartDesignFromSheet);
    // The drawings window opens on the loaded results, with the title-block dialogs and the
    // "About" box of the program.
    SetDrawingsWindowOpener(&OpenDrawingsWindow);
    SetDrawingsShtampDialog([](wxWindow* owner, int form) {
        switch (form) {
            case 3:
                return DlgDShtamp3(owner);
            case 4:
                return DlgDShtamp4(owner);
            case 5:
                return DlgDShtamp5(owner);
            case 6:
                return DlgDShtamp6(owner);
            default:
                return 2;
        }
    });
    SetDrawingsAboutBox([](wxWindow* owner) { AboutDlgProc(owner); });
}
