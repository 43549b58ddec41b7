// The input property sheet: opening it, its buttons and menu, the reinforcement pages, the
// working-window position and the host the pages talk to.
#include "input/ui/input_sheet.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include <string>

#include "core/program_path.h"
#include "core/program_state.h"
#include "core/ui/top_windows.h"
#include "core/ui/window_helpers.h"
#include "input/pages/sheet_state.h"
#include "input/ui/element_pages.h"
#include "input/ui/grid_helpers.h"
#include "input/ui/main_page_ui.h"
#include "input/ui/sheet_host_wx.h"
#include "input/ui/shem_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/wx/sheet_frame.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"
#include "records/project.h"
#include "records/project_file.h"

namespace {

// Opens the input sheet modally and gives each sheet a common start and end. SheetCallback makes a
// sheet the open one, sets up its buttons, menu and position and hides the main dialog; RunModal
// then blocks until the sheet closes, and EndSheet clears the shared pointers and either shows the
// main dialog again or posts the exit command. Meanwhile pages reach the sheet through WxSheetHost
// or the free functions, which share gOpenSheet and the three reinforcement page slots. The menu
// handler, menu filler, page factory and design starter are installed from outside and may be
// null.
SheetFrame* gOpenSheet = nullptr;
SheetTabPage* gArmPlitPage = nullptr;
SheetTabPage* gArmBalMPage = nullptr;
SheetTabPage* gArmKolMPage = nullptr;
SheetMenuCommandFn gMenuCommand = nullptr;
ArmPageFactory gArmFactory = nullptr;
WxSheetHost* gHost = nullptr;
SheetMenuFiller gMenuFiller = nullptr;
SheetDesignStarter gDesignStarter = nullptr;

// Returns the slot itself by reference, so that AddArm and RemoveArm can test and assign it
// without a switch of their own.
SheetTabPage*& ArmSlot(ArmPageKind kind) {
    switch (kind) {
        case ArmPageKind::Plit:
            return gArmPlitPage;
        case ArmPageKind::BalM:
            return gArmBalMPage;
        case ArmPageKind::KolM:
            return gArmKolMPage;
    }
    return gArmPlitPage;
}

// A reinforcement page whose contents the reinforcement pages supply.
class EmptyArmPage : public SheetTabPage {
public:
    EmptyArmPage(SheetFrame* sheet, const wxString& title) : SheetTabPage(sheet, title) {}
};

wxString ArmTitle(ArmPageKind kind) {
    switch (kind) {
        case ArmPageKind::Plit:
            return wxString::FromUTF8("Армирование плит");
        case ArmPageKind::BalM:
            return wxString::FromUTF8("Армирование балок");
        case ArmPageKind::KolM:
            return wxString::FromUTF8("Армирование колонн");
    }
    return {};
}

// The reinforcement pages stand in one order whichever came first: slabs, beams, columns, after
// the element pages.
constexpr ArmPageKind kArmOrder[] = {ArmPageKind::Plit, ArmPageKind::BalM, ArmPageKind::KolM};

// After the pages that are no reinforcement page, and after the reinforcement pages present
// that come before it.
int ArmPageIndex(ArmPageKind kind) {
    int fixed = 0;
    // Finds the position just after the last ordinary page. With the main page and six element
    // pages at 0 to 6 this gives 7.
    for (int i = 0; i < gOpenSheet->PageCount(); ++i) {
        SheetTabPage* page = gOpenSheet->Page(i);
        if (page != gArmPlitPage && page != gArmBalMPage && page != gArmKolMPage) fixed = i + 1;
    }
    int before = 0;
    // Counts the present pages that precede this kind in kArmOrder. Columns added while only slabs
    // are present get 7 + 1 = 8; beams added while only columns are present get 7 and push the
    // columns to 8.
    for (ArmPageKind other : kArmOrder) {
        if (other == kind) break;
        if (ArmSlot(other)) ++before;
    }
    return fixed + before;
}

void AddArm(ArmPageKind kind) {
    SheetTabPage*& slot = ArmSlot(kind);
    // At most one page of a kind exists, and only in an open sheet, so a repeated call changes
    // nothing.
    if (!gOpenSheet || slot) return;
    SheetTabPage* page = gArmFactory ? gArmFactory(gOpenSheet, kind) : nullptr;
    // The empty page also stands in when the factory is installed but returns null.
    if (!page) page = new EmptyArmPage(gOpenSheet, ArmTitle(kind));
    const int index = ArmPageIndex(kind);
    // The slot is filled before the insertion, so HasArmPage already answers true to anything that
    // asks while the page is being inserted.
    slot = page;
    gOpenSheet->InsertPage(index, page);
}

void RemoveArm(ArmPageKind kind) {
    SheetTabPage*& slot = ArmSlot(kind);
    if (!slot) return;
    // Without an open sheet there is nothing to remove the page from, and only the slot is
    // cleared.
    if (gOpenSheet) gOpenSheet->RemovePage(slot);
    slot = nullptr;
}

// The title of the program's windows: string 1 and, with a project, its path and name.
wxString ProgramTitle(bool withName) {
    std::string title = Str(1);
    // A project at C:\w\a.dat appends " - [C:\w\a.dat] " to string 1, and the design's text1
    // follows the last space when the name is wanted.
    if (gProjectOpen) {
        title += std::string(" - [") + gProjectPath + "] ";
        if (withName) title += gDesign.text1;
    }
    return ToWx(title);
}

// The sheet's common start: the button texts, the program menu, the position and the close
// box question; the main dialog hides.
}  // namespace

void SheetCallback(SheetFrame* sheet) {
    // Both references are set first: the calls below and the close-box handler, through
    // SaveInputSheetPos, work on the open sheet.
    gOpenSheet = sheet;
    gInputSheet = AsRef(sheet);
    sheet->CancelButton()->SetLabel(ToWx(Str(16)));
    sheet->HelpButton()->SetLabel(ToWx(Str(9)));
    sheet->OkButton()->SetLabel(ToWx(Str(10)));
    // Without the language module, or if the menu does not load, gSheetMenu stays null and the
    // sheet runs without a menu bar.
    gSheetMenu = gLangDll ? gLangDll->LoadMenuBar("MENU_M1") : nullptr;
    if (gSheetMenu) {
        if (gMenuFiller) gMenuFiller(gSheetMenu);
        sheet->SetMenuBar(gSheetMenu);
    }
    UpdateMenuState(gMenuState);
    PlaceOnScreen(sheet, wxPoint(gWinPosX, gWinPosY));
    // Any answer but Yes returns false. Yes sets gExitRequest to 1, which EndSheet later turns
    // into the exit command; the position is saved before the main dialog is placed, since it is
    // placed by the saved values.
    sheet->onCloseBox = [sheet] {
        const int answer =
            GetUi().MessageBox(AsRef(sheet), Str(11), gTitle, BoxIcon::Question, BoxButtons::YesNo);
        if (answer != IDYES) return false;
        gExitRequest = 1;
        SaveInputSheetPos();
        if (gMainDlg) PlaceOnScreen(gMainDlg, wxPoint(gWinPosX, gWinPosY));
        return true;
    };
    // The scheme window beside the sheet, hidden until a page shows it.
    CreateShemWindow(gFrameWnd);
    if (gShemWnd) AsWindow(gShemWnd)->Hide();
    if (gMainDlg) gMainDlg->Hide();
}

// After a sheet closed: the main dialog comes back (or the exit goes on).
void EndSheet(bool refresh) {
    CloseShemWindow();
    CloseVopros();
    gMainActive = 1;
    // The sheet stops being the open one before the posted events below are handled, so their
    // handlers find no open sheet.
    gOpenSheet = nullptr;
    gInputSheet = nullptr;
    gSheetMenu = nullptr;
    if (gFrameWnd) gFrameWnd->Move(gWinPosX, gWinPosY);
    if (!gMainDlg) return;
    // The exit is posted, not called, so it runs from the event loop after this function has
    // returned. The main dialog is not shown again on this path.
    if (gExitRequest == 1) {
        wxCommandEvent exit(wxEVT_MENU, kExitCommand);
        wxPostEvent(gMainDlg, exit);
        return;
    }
    PlaceOnScreen(gMainDlg, wxPoint(gWinPosX, gWinPosY));
    gMainDlg->SetTitle(ProgramTitle(true));
    // The sheet's start hid the main dialog: it comes back whatever the toolkit believes.
    ShowHiddenWindow(gMainDlg);
    UpdateMenuState(gMenuState);
    if (refresh) {
        // Posted as a button event so that the refresh comes after the dialog is visible and its
        // title and menu are up to date.
        wxCommandEvent refreshButtons(wxEVT_BUTTON, 555);
        wxPostEvent(gMainDlg, refreshButtons);
    }
}

SheetFrame* GetInputSheet() { return gOpenSheet; }

void SaveInputSheetPos() {
    // EndSheet places the main dialog from these two values and does not ask the sheet, so the
    // position has to be saved while the sheet is still the open one.
    if (!gOpenSheet) return;
    const wxPoint pos = gOpenSheet->GetPosition();
    gWinPosX = pos.x;
    gWinPosY = pos.y;
}

void PostInputSheetCommand(int command) {
    if (gOpenSheet) gOpenSheet->PostSheetCommand(command);
}

void SetupSheetButtons(bool showOk, bool addMessagesButton) {
    SheetFrame* sheet = gOpenSheet;
    if (!sheet) return;
    PlaceOnScreen(sheet, wxPoint(gWinPosX, gWinPosY));
    if (!showOk) {
        sheet->OkButton()->Hide();
        sheet->OkButton()->Disable();
    }
    const wxSize ok = sheet->OkButton()->GetBestSize();
    // Makes the minimum width 1.3 times the best width, cut to whole pixels: 75 becomes 97.
    sheet->OkButton()->SetMinSize(wxSize(static_cast<int>(ok.x * 1.3), ok.y));
    // The search for 3023 keeps a second call from adding a second button.
    if (addMessagesButton && !sheet->FindWindow(3023)) {
        wxButton* button = sheet->AddButton(3023, ToWx(Str(17)));
        button->SetFont(sheet->OkButton()->GetFont());
        std::string protocol = gResultPath;
        // Swaps the last three characters for P95, which takes the result path to end in a
        // three-letter extension: a.dat becomes a.P95. A path shorter than three characters is
        // left as it is.
        if (protocol.size() >= 3) protocol.replace(protocol.size() - 3, 3, "P95");
        if (!PathExists(protocol)) {
            // The button starts disabled while that file does not exist; EnableMessagesButton can
            // switch it later.
            button->Disable();
        }
    }
    sheet->SetTitle(ProgramTitle(true));
    sheet->Layout();
    if (gFrameWnd) gFrameWnd->Hide();
}

void AddArmPlitPage() { AddArm(ArmPageKind::Plit); }
void RemoveArmPlitPage() { RemoveArm(ArmPageKind::Plit); }
void AddArmBalMPage() { AddArm(ArmPageKind::BalM); }
void RemoveArmBalMPage() { RemoveArm(ArmPageKind::BalM); }
void AddArmKolMPage() { AddArm(ArmPageKind::KolM); }
void RemoveArmKolMPage() { RemoveArm(ArmPageKind::KolM); }
bool HasArmPage(ArmPageKind kind) { return ArmSlot(kind) != nullptr; }

void SetSheetMenuCommand(SheetMenuCommandFn fn) { gMenuCommand = fn; }

int SheetMenuCommand(wxWindow* page, int command, long param) {
    return gMenuCommand ? gMenuCommand(page, command, param) : 1;
}

void SetArmPageFactory(ArmPageFactory factory) { gArmFactory = factory; }

void SetSheetMenuFiller(SheetMenuFiller fn) { gMenuFiller = fn; }

void SetSheetDesignStarter(SheetDesignStarter fn) { gDesignStarter = fn; }

// --- The host ---------------------------------------------------------------------------------

bool WxSheetHost::HasArmPage(ArmPageKind kind) { return ::HasArmPage(kind); }
void WxSheetHost::AddArmPage(ArmPageKind kind) { AddArm(kind); }
void WxSheetHost::RemoveArmPage(ArmPageKind kind) { RemoveArm(kind); }

void WxSheetHost::PostCommand(PageLogic& page, int command) {
    auto it = pages_.find(&page);
    // A command for logic that no page has registered is dropped without notice.
    if (it != pages_.end()) sheet_->PostPageCommand(it->second, command);
}

void WxSheetHost::SelectPage(int index) { sheet_->SelectPage(index); }

void WxSheetHost::EnableMessagesButton(bool enable) {
    if (wxWindow* button = sheet_->FindWindow(3023)) button->Enable(enable);
}

void WxSheetHost::ShowScheme(bool show) {
    if (show) {
        ShowShemWindow();
    } else if (gShemWnd) {
        AsWindow(gShemWnd)->Hide();
    }
}

void WxSheetHost::SetSchemeView(int view) {
    // The view is stored before the window is invalidated, so that the repaint already uses it.
    gShemView = view;
    InvalidateShemWindow();
}

void WxSheetHost::InvalidateScheme() { InvalidateShemWindow(); }

void WxSheetHost::SaveSheetPosition() { SaveInputSheetPos(); }

void WxSheetHost::StartDesign() {
    if (gDesignStarter) gDesignStarter(sheet_);
}

int WxSheetHost::MenuCommand(int command) {
    // The handler gets the page that is current at the time of the call, not the one whose logic
    // asked.
    return SheetMenuCommand(sheet_->CurrentPage(), command, 0);
}

void WxSheetHost::ShowHelp(int context) {
    GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), context);
}

void WxSheetHost::PostSheetCommand(int command) { sheet_->PostSheetCommand(command); }

WindowRef WxSheetHost::Owner() { return AsRef(sheet_); }

// --- The input sheet --------------------------------------------------------------------------

void OpenInputSheet() {
    auto* sheet = new SheetFrame(gFrameWnd, ToWx(Str(2000)));
    // The host is a local object and the main page keeps a reference to it, so it must live
    // through the whole modal run; RunModal returns only after the sheet has closed.
    WxSheetHost host(sheet);
    gHost = &host;
    // Slots left from an earlier sheet would make AddArm believe that its page was already there.
    gArmPlitPage = gArmBalMPage = gArmKolMPage = nullptr;
    gMainActive = 0;
    // A leftover 1 would make EndSheet post the exit command after an ordinary close.
    gExitRequest = 0;
    DestroyDrawingsWindow();
    gSheetLastCommand = 0;
    SheetCallback(sheet);
    // The pages are added after SheetCallback because setting them up relies on gOpenSheet and the
    // sheet's menu bar. The main page comes first, at index 0, with the element pages behind it in
    // the listed order.
    sheet->AddPage(CreateMainPage(sheet, host));
    for (ElementKind kind : {ElementKind::Uzel, ElementKind::Kolon, ElementKind::Balka,
                             ElementKind::Stena, ElementKind::Plita, ElementKind::Dira}) {
        sheet->AddPage(CreateElementPage(sheet, host, kind));
    }
    sheet->SetSize(wxSize(900, 620));
    sheet->FitTabs();
    sheet->RunModal(0);
    gHost = nullptr;
    // Cleared before the sheet is destroyed, so HasArmPage does not report pages of a closed
    // sheet.
    gArmPlitPage = gArmBalMPage = gArmKolMPage = nullptr;
    sheet->Destroy();
    EndSheet(true);
}
