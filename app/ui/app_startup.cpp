// Start-up and shut-down of the program over the window toolkit.
#include "app/ui/app_startup.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/commands.h"
#include "app/layer_hooks.h"
#include "app/startup.h"
#include "app/ui/main_dlg.h"
#include "app/ui/window_hooks.h"
#include "core/message_boxes.h"
#include "core/program_icons.h"
#include "core/units.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/ui.h"
#include "platform/wx/resource_modules.h"
#include "platform/wx/text_window.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

constexpr int kSecondCopyText = 19000;  // "ЗЕМБРАЛ уже запущен: вторая копия ..."
constexpr const char* kHelpFile = "Zembral.hlp";
constexpr int kNoLangModuleText = 19001;
constexpr int kNoMainWindowText = 19002;

std::unique_ptr<BitmapModule> gBitmapModule;
std::unique_ptr<LangModule> gLangModule;
std::unique_ptr<wxSingleInstanceChecker> gInstanceChecker;
std::string gLangPath;

void InitToolkitServices() {
    static bool done = false;
    if (done) return;
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxZipFSHandler);
    done = true;
}

// Icon 99 of the program's own resources at every size it was drawn in.
wxIconBundle ProgramIconBundle() {
    wxIconBundle icons;
    for (std::string_view file : ProgramIconFiles(kProgramIcon)) {
        wxMemoryInputStream in(file.data(), file.size());
        wxImage image(in, wxBITMAP_TYPE_BMP);
        if (!image.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}

COLORREF SystemWindowColour() {
    wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return MakeColor(c.Red(), c.Green(), c.Blue());
}

// The hidden frame, created at the saved position; its position read back.
void CreateFrameWindow() {
    // It is never shown: showing and hiding a top-level window at once is not reliable with
    // every window manager, and the position is known without it.
    gFrameWnd = new wxFrame(nullptr, wxID_ANY, wxEmptyString, wxPoint(gWinPosX, gWinPosY),
                            wxSize(1, 1), wxFRAME_NO_TASKBAR | wxBORDER_NONE);
    wxPoint at = gFrameWnd->GetPosition();
    gWinPosX = at.x;
    gWinPosY = at.y;
}

// The frame window, the main dialog (with the menu attached to it) and the text windows.
void DestroyWindows() {
    CloseTextFileWindows();
    if (gFrameWnd) {
        gFrameWnd->Destroy();
        gFrameWnd = nullptr;
    }
    if (gMainDlg) {
        wxFrame* dialog = gMainDlg;
        gMainDlg = nullptr;
        if (dialog->GetMenuBar() == gMainMenu) gMainMenu = nullptr;  // goes with its window
        dialog->Destroy();
    }
}

int FailWithMissingModule(int textId) {
    char text[400];
    const char* format = FindString(textId);
    std::snprintf(text, sizeof text, format ? format : "%s", gLangPath.c_str());
    MsgBoxNoOwner("%s", text);
    return 1;
}

}  // namespace

int RegisterClasses() {
    CreateClassBrushes(SystemWindowColour());
    return 1;
}

int LoadLangDll() {
    gLangPath = LangModulePath();
    gLangModule = std::make_unique<LangModule>();
    if (gLangModule->Load(gLangPath)) {
        gLangDll = &gLangModule->Resource();
    } else {
        gLangModule.reset();
        gLangDll = nullptr;
    }
    return 1;
}

wxString LockFolder() {
    const std::u8string home = HomeFolderOnDisk().u8string();
    return wxString::FromUTF8(reinterpret_cast<const char*>(home.data()), home.size());
}

std::string SingleInstanceName() {
    char hash[24];
    std::snprintf(hash, sizeof hash, "%zx", std::hash<std::string>{}(ProgramFolder()));
    return "zembral-" + std::string(wxGetUserId().ToUTF8()) + "-" + hash;
}

std::optional<int> StartUp() {
    // The toolkit's own boxes carry the program's name, as the program's boxes do.
    if (wxTheApp) wxTheApp->SetAppDisplayName(ToWx(ProgramCaption()));
    // The lower layers' links to the layers above them.
    ConnectLayers();
    ConnectWindows();
    RegisterDocumentGenerators();
    // The bitmap module: without it the program ends at once, silently.
    InitToolkitServices();
    gBitmapModule = std::make_unique<BitmapModule>();
    if (!gBitmapModule->Load(BitmapModulePath())) {
        ReleaseStartUp();
        return 0;
    }
    gBmpDll = gBitmapModule.get();
    // The copyright text, the units and the decimal separator.
    ReadCopyR();
    LoadUnits();
    ReadDecimalSeparator();
    // One copy at a time.
    gInstanceChecker = std::make_unique<wxSingleInstanceChecker>();
    // Create reports false when the lock belongs to a running copy; the question is asked anyway.
    // The lock lives in the home folder that HOME names, whatever its letters and the locale.
    gInstanceChecker->Create(wxString::FromUTF8(SingleInstanceName()), LockFolder());
    if (gInstanceChecker->IsAnotherRunning()) {
        gInstanceChecker.reset();
        GetUi().MessageBox(nullptr, Str(kSecondCopyText), ProgramCaption(), BoxIcon::Stop,
                           BoxButtons::Ok);
        ReleaseStartUp();
        return 0;
    }
    // 8 and 9: the windows of the program carry its icon 99 and answer the help key.
    InstallProgramIcon(ProgramIconBundle());
    InstallHelpKey([](int topic) { GetUi().ShowHelp(GetProgramPath(kHelpFile), topic); });
    // The window classes and the resource-language module.
    RegisterClasses();
    LoadLangDll();
    // The program's state.
    InitProgramState();
    CreateDefaultWorkFolders();
    // Where the main window goes on the desktop; without the language module the program ends,
    // else the frame window is made.
    wxDisplay display(0u);
    wxRect desktop = display.GetGeometry();
    wxRect maximised = display.GetClientArea();
    ReadWindowPos(maximised.width, maximised.height, desktop.x, desktop.y);
    if (!gLangDll) {
        int code = FailWithMissingModule(kNoLangModuleText);
        ReleaseStartUp();
        return code;
    }
    CreateFrameWindow();
    // The main menu and the main window from the language module.
    MainDlg* dialog = nullptr;
    {
        wxLogNull quiet;  // a template that is missing is reported below
        gMainMenu = gLangDll->LoadMenuBar("MENU_M");
        gMainActive = 1;
        dialog = gMainMenu ? MainDlg::Create() : nullptr;
    }
    if (!dialog) {
        int code = FailWithMissingModule(kNoMainWindowText);
        ReleaseStartUp();
        return code;
    }
    gMainDlg = dialog;
    wxTheApp->SetTopWindow(gMainDlg);
    gMainDlg->Show();
    return std::nullopt;
}

void EndMainDialog() {
    if (gMainDlg) {
        wxPoint at = gMainDlg->GetPosition();
        gWinPosX = at.x;
        gWinPosY = at.y;
    }
    DestroyWindows();
    DeleteClassBrushes();
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

namespace {

// A fatal end on its way out: thrown by the program end that RunProgram installs; the toolkit
// carries it out of every event handler and modal loop, unwinding their windows.
struct FatalEnd {
    int exitCode;
};

[[noreturn]] void ThrowFatalEnd(int exitCode) { throw FatalEnd{exitCode}; }

}  // namespace

void UseRussianLanguage() {
    if (!UseRussianMessages().empty()) UseToolkitLanguage("ru");
}

int RunProgram(Ui& ui) {
    Ui* previousUi = SetUi(&ui);
    ProgramEndFn previousEnd = SetProgramEnd(ThrowFatalEnd);
    int exitCode = 0;
    try {
        if (std::optional<int> early = StartUp()) {
            exitCode = *early;
        } else {
            exitCode = wxTheApp->OnRun();
            ShutDown();
        }
    } catch (const FatalEnd& end) {
        // Nothing is written on a fatal end: the windows, the modules and the lock go.
        exitCode = end.exitCode;
        ReleaseStartUp();
    }
    SetProgramEnd(previousEnd);
    SetUi(previousUi);
    return exitCode;
}

void ShutDown() {
    // The recent projects, then the position and the program state.
    SaveRecentProjects();
    SaveAndReleaseProgramState();
    ReleaseStartUp();
}

void ReleaseStartUp() {
    ReleaseProgramState();
    DestroyWindows();
    UninstallProgramIcon();
    UninstallHelpKey();
    gBmpDll = nullptr;
    gBitmapModule.reset();
    gLangDll = nullptr;
    gLangModule.reset();
    delete gMainMenu;
    gMainMenu = nullptr;
    gInstanceChecker.reset();
}
