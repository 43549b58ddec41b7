// The project commands: new, open, save, save as, close, the recent projects, the sheets, the
// drawings, the settings dialogs and the messages file.
#include "app/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/menu_state.h"
#include "app/startup.h"
#include "core/fileprint.h"
#include "core/memory.h"
#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/settings.h"
#include "design/design_run.h"
#include "input/pages/main_page.h"
#include "output/load_results.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"

char gClosedProjectPath[kMaxPath];
char gRecentProjects[kRecentCount][kMaxPath];
char gWorkDirOutput[kMaxPath];
char gWorkDirInput[kMaxPath];

namespace {

constexpr int kStrProductName = 1;
constexpr int kStrChooseProject = 3;
constexpr int kStrProjectFilter = 4;
constexpr int kStrSaveProject = 7;
constexpr int kStrQuit = 11;
constexpr int kStrSaveQuestion = 12;
constexpr int kStrFileMissing = 25;
constexpr int kStrInputErrors = 29;
constexpr int kStrNoMessages = 58;
constexpr int kStrNoViewer = 61;
constexpr int kStrMessagesCaption = 17;  // "Сообщения"
constexpr int kHelpMessagesWindow = 43;
constexpr int kStrNoProject = 2001;
constexpr int kStrOutputUnusable = 20006;
constexpr int kStrReplaceFile = 20007;
constexpr int kStrPathTooLong = 20050;
constexpr int kStrFolderNotMade = 20460;
constexpr int kStrChooseWorkFolders = 20461;
constexpr int kStrHomeOutsideCodePage = 20462;
constexpr int kStrFileInTheWay = 20463;

// A window set that does nothing: the commands run without windows until one is installed.
class NoWindows : public ProjectWindows {
public:
    WindowRef MainDialog() override { return nullptr; }
    WindowRef ActiveWindow() override { return nullptr; }
    void SetTitle(WindowRef, const std::string&) override {}
    void EnableControl(WindowRef, int, bool) override {}
    void PostCommand(WindowRef, int) override {}
    void WindowPosition(WindowRef, std::int32_t&, std::int32_t&) override {}
    void MoveWindow(WindowRef, std::int32_t, std::int32_t) override {}
    void ShowFrameAt(std::int32_t, std::int32_t) override {}
    void SaveInputSheetPos() override {}
    void ApplyMenuState() override {}
    void ReloadMainMenu() override {}
    void DestroyDrawings() override {}
    void RunDialog(WindowRef, MenuDialog) override {}
};

NoWindows gNoWindows;
ProjectWindows* gWindows = &gNoWindows;

void CopyPath(char (&to)[kMaxPath], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

// Folders are read from the settings in full (up to this), so that a folder too long for the
// program's paths is refused rather than cut.
constexpr std::size_t kSettingsFolderBytes = 4 * kMaxPath;

// A working folder's default: `name` in the user's home folder, in the program's code page.
std::string DefaultWorkFolder(const char* name) { return HomeFolder() + name; }

// Why a default working folder could not be made, in the words of the boxes.
std::string FolderFailureReason(int error) {
    if (error == ENOTDIR || error == EEXIST) return Str(kStrFileInTheWay);
    return FileFailureReason(error);
}

// A question of the commands: Yes/No, question icon, caption gTitle.
bool AskYes(WindowRef owner, const std::string& text) {
    return GetUi().MessageBox(owner, text, gTitle, BoxIcon::Question, BoxButtons::YesNo) == IDYES;
}

void Box(WindowRef owner, const std::string& text, BoxIcon icon) {
    GetUi().MessageBox(owner, text, gTitle, icon, BoxButtons::Ok);
}

bool SamePathIgnoringCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The window that gets the title and the buttons: the open sheet, or the calling window.
WindowRef TitleTarget(WindowRef window) {
    return gMainActive == 0 && gInputSheet ? gInputSheet : window;
}

// IDOK and 3023 of the sheet, or 102 and 3023 of the calling window.
void EnableProjectButtons(WindowRef window, bool enable) {
    if (gMainActive == 0 && gInputSheet) {
        Windows().EnableControl(gInputSheet, IDOK, enable);
        Windows().EnableControl(gInputSheet, kCmdMessages, enable);
    } else {
        Windows().EnableControl(window, kCmdDesign, enable);
        Windows().EnableControl(window, kCmdMessages, enable);
    }
}

// The cut sections, the reinforcement records and the slab design header of a fresh project.
void ClearProjectState() {
    gRazrezAtYCount = 0;
    gRazrezAtXCount = 0;
    gRazrezTotal = 0;
    gRazrezFirstSheet = 0;
    gPrjTailPos = 0;
    if (gRazrezAtY) std::memset(gRazrezAtY, 0, kMaxRazrez * sizeof(RAZREZ));
    if (gRazrezAtX) std::memset(gRazrezAtX, 0, kMaxRazrez * sizeof(RAZREZ));
    std::memset(static_cast<void*>(gBalkaArm), 0, sizeof gBalkaArm);
    std::memset(static_cast<void*>(gKolonArm), 0, sizeof gKolonArm);
    if (gPlateM) std::memset(static_cast<void*>(gPlateM), 0, sizeof(PlateM));
}

// The results of a project go to the Output folder: a folder that is missing or is no folder is
// reported, and the command goes on.
void CheckOutputFolder(const std::string& folder) {
    if (!IsFolder(folder)) {
        Box(Windows().ActiveWindow(), MenuText1(kStrOutputUnusable, folder), BoxIcon::Warning);
    }
}

// The results path of the project at gProjectPath in the Output folder, checked.
void SetResultPath(const std::string& outputFolder) {
    CheckOutputFolder(outputFolder);
    CopyPath(gResultPath, ResultPathFor(outputFolder, gProjectPath));
}

// Steps shared by new and open: the save question, the two paths kept and replaced by the
// folders of the settings.
struct KeptPaths {
    char result[kMaxPath];
    std::string output;
    std::string input;
};

// False when the save the user asked for failed: nothing is replaced then.
bool BeginReplace(WindowRef window, KeptPaths& kept) {
    if (!AskSaveProject(window)) return false;
    std::memcpy(kept.result, gResultPath, sizeof kept.result);
    std::memcpy(gClosedProjectPath, gProjectPath, sizeof gClosedProjectPath);
    gResultPath[0] = '\0';
    gProjectPath[0] = '\0';
    kept.output = ReadOutputFolder();
    kept.input = ReadInputFolder();
    CopyPath(gResultPath, kept.output);
    CopyPath(gProjectPath, kept.input);
    return true;
}

void RestorePaths(const KeptPaths& kept) {
    std::memcpy(gResultPath, kept.result, sizeof gResultPath);
    std::memcpy(gProjectPath, gClosedProjectPath, sizeof gProjectPath);
}

// The project file of a choice: ".PPR" in place of its extension; an existing file of that
// name other than the one chosen is replaced only when the user agrees.
bool FinalProjectPath(const char* chosen, std::string& path) {
    path = ProjectPathFor(chosen);
    if (!PathFits(path)) return false;
    if (path != chosen && IsRegularFile(path)) {
        return AskYes(Windows().ActiveWindow(), MenuText1(kStrReplaceFile, path));
    }
    return true;
}

// The document, its working beam lists and the working input and axes emptied.
void ReleaseDocument() {
    FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
    gDesign.Clear();
    gProjectOpen = 0;
    std::memset(&gInput, 0, sizeof gInput);
    std::memset(&gOsi, 0, sizeof gOsi);
}

// The document is replaced: the old project closes when it had a group; a project that never got
// one (its texts only) is emptied all the same, so that none of its texts passes to the next
// project, nor stays behind when the next file is refused.
void ReplaceOpenProject(WindowRef window) {
    gProjectOpen = 0;
    if (gDesign.groupCount > 0) {
        CloseProject(window);
    } else {
        ReleaseDocument();
    }
    gProjectOpen = 1;
}

// The working copies of group 1: input, reinforcement records and axes.
void FetchWorkingCopies() {
    char* text = static_cast<char*>(gMemory.Alloc(65535));
    std::memset(text, 0, 4);
    std::memset(&gOsi, 0, sizeof gOsi);
    gDesign.FetchGroup(1, gInput, gBalkaArm, gKolonArm, gOsi, text, 65535);
    gMemory.Free(text);
}

std::int32_t NewProject(WindowRef window) {
    KeptPaths kept;
    if (!BeginReplace(window, kept)) return 1;
    char buffer[kMaxPath];
    CopyPath(buffer, kept.input);
    std::string path;
    if (!AskNewProjectFile(buffer, kStrProjectFilter, kStrChooseProject) ||
        !FinalProjectPath(buffer, path) || !PathFits(ResultPathFor(kept.output, path))) {
        RestorePaths(kept);
        return 1;
    }
    ReplaceOpenProject(window);
    CopyPath(gProjectPath, path);
    SetResultPath(kept.output);
    ClearProjectState();
    // The header the project's first stored group gets, whichever window stores it.
    SetNewProjectHeader(gInput.head);
    SetProjectTitle(window, nullptr);
    EnableProjectButtons(window, true);
    SetMenuStateProjectOpen();
    gDesignDone = 0;
    gHaveGroup = 0;
    const bool sheetOpen = gMainActive == 0;
    LeaveSheet();
    if (!sheetOpen) {
        Windows().RunDialog(window, MenuDialog::Identif);
        SetProjectTitle(window, gDesign.text1);
    }
    return 0;
}

std::int32_t OpenProject(WindowRef window, int id, long lParam) {
    if (lParam == 0) {
        KeptPaths kept;
        if (!BeginReplace(window, kept)) return 1;
        char buffer[kMaxPath];
        if (id == kCmdOpen) {
            CopyPath(buffer, kept.input);
            if (!AskOpenProjectFile(buffer, kStrProjectFilter, kStrChooseProject)) {
                RestorePaths(kept);
                return 1;
            }
        } else {
            std::memcpy(buffer, gRecentProjects[id - kCmdRecent1], sizeof buffer);
        }
        // The chosen file is found and checked before anything of the open project changes: a
        // missing, refused or damaged file leaves it open as it was.
        if (!IsRegularFile(buffer)) {
            Box(Windows().ActiveWindow(), FillPathMessage(Str(kStrFileMissing), {buffer}),
                BoxIcon::Information);
            RestorePaths(kept);
            return 1;
        }
        if (!PathFits(ResultPathFor(kept.output, buffer)) ||
            gDesign.CheckProjectFile(buffer) == kProjectRefused) {
            RestorePaths(kept);
            return 1;
        }
        ReplaceOpenProject(window);
        CopyPath(gProjectPath, buffer);
        ClearProjectState();
        SetResultPath(kept.output);
        const int read = gDesign.ReadProject(gProjectPath);
        if (read == kProjectRefused) {
            // Changed on disk since it was checked: the file gave its own message; no path is
            // kept.
            gInputErrors = 0;
            gProjectOpen = 0;
            gProjectPath[0] = '\0';
            gResultPath[0] = '\0';
            SetProjectTitle(window, nullptr);
            EnableProjectButtons(window, false);
            SetMenuStateProjectClosed();
            LeaveSheet();
            return 1;
        }
        gInputErrors = read;
        if (read != 0) Box(Windows().ActiveWindow(), Str(kStrInputErrors), BoxIcon::Stop);
    }
    SetProjectTitle(window, gDesign.text1);
    EnableProjectButtons(window, true);
    FetchWorkingCopies();
    SetMenuStateProjectOpen();
    gDesignDone = 0;
    gHaveGroup = 1;
    LeaveSheet();
    return 0;
}

std::int32_t SaveProjectAs(WindowRef window) {
    char buffer[kMaxPath];
    std::memcpy(buffer, gProjectPath, sizeof buffer);
    if (!AskSaveProjectFile(buffer, kStrProjectFilter, kStrSaveProject)) return 0;
    if (!gProjectOpen) {
        gClosedProjectPath[0] = '\0';
        CloseProject(window);
        return 1;
    }
    std::string path;
    if (!FinalProjectPath(buffer, path) || !PathFits(ResultPathFor(ReadOutputFolder(), path))) {
        return 0;
    }
    if (gDesign.WriteProject(path.c_str()) != 0) return 0;
    CopyPath(gProjectPath, path);
    WriteProjectTrailer(gProjectPath);
    // The results, the messages and the DXF sheets follow the new name, so that a design run of
    // this project cannot overwrite the files of the project it was saved from.
    SetResultPath(ReadOutputFolder());
    gDesignDone = 0;  // no design has been made under the new name
    SetProjectTitle(window, gDesign.text1);
    if (gMainActive == 0 && gInputSheet) {
        Windows().EnableControl(gInputSheet, kCmdMessages,
                                IsRegularFile(MessagesFilePath(gResultPath)));
    } else {
        Windows().PostCommand(Windows().MainDialog(), kCmdRefresh);
    }
    return 1;
}

std::int32_t CloseCommand(WindowRef window) {
    // Cancelled, or the save failed and was reported: the project stays open.
    if (!SaveBeforeLeaving(window)) return 1;
    // Cut sections changed in the drawings do not mark the document modified: their pending
    // trailer is written whether or not the question was asked.
    if (gResultPath[0] && gProjectPath[0]) WriteProjectTrailer(gProjectPath);
    std::memcpy(gClosedProjectPath, gProjectPath, sizeof gClosedProjectPath);
    CloseProject(window);
    LeaveSheet();
    return 0;
}

std::int32_t QuitCommand(WindowRef window) {
    if (!AskYes(window, Str(kStrQuit))) return 1;
    if (!ConfirmExitWithProject(window)) return 1;
    gExitRequest = 1;
    if (gMainActive == 0 && gInputSheet) {
        Windows().SaveInputSheetPos();
        Windows().MoveWindow(Windows().MainDialog(), gWinPosX, gWinPosY);
        Windows().PostCommand(gInputSheet, IDCANCEL);
    } else {
        Windows().PostCommand(window, kCmdExit);
    }
    return 0;
}

// The open-sheet step of 3008-3011 and the drawings' own.
void PrepareSheet(WindowRef window, bool showFrame) {
    if (gMainActive == 0) {
        LeaveSheet();
        return;
    }
    gExitRequest = 0;
    Windows().WindowPosition(window, gWinPosX, gWinPosY);
    if (showFrame) Windows().ShowFrameAt(gWinPosX, gWinPosY);
}

std::int32_t SheetCommand(WindowRef window, int id) {
    if ((id == 3010 || id == 3011) && !gProjectOpen) {
        Box(window, Str(kStrNoProject), BoxIcon::Stop);
        return 1;
    }
    PrepareSheet(window, true);
    static constexpr int kPosted[] = {kCmdBetonSheet, kCmdArmaturaSheet, kCmdOsiSheet,
                                      kCmdInputSheet};
    Windows().PostCommand(Windows().MainDialog(), kPosted[id - 3008]);
    return 0;
}

std::int32_t DrawingsCommand(WindowRef window, int id) {
    if (gDrawingsOpen) {
        MsgBox("%s", DrawingsOpenMessage().c_str());
        return 1;
    }
    if (!gProjectOpen) {
        Box(window, Str(kStrNoProject), BoxIcon::Stop);
        return 1;
    }
    PrepareSheet(window, false);
    gKzhiMode = id == 3013 ? 1 : 0;
    Windows().PostCommand(Windows().MainDialog(), kCmdDrawings);
    return 1;
}

// Folder buffer for the folder dialog: the setting with one "/" at its end.
void FillWorkDir(char (&buffer)[kMaxPath], const std::string& folder) {
    std::string value = folder;
    if (value.empty() || (value.back() != '/' && value.back() != '\\')) value += '/';
    CopyPath(buffer, value);
}

// The viewer setting names no program of the user's: empty, the default, or the default of the
// system the settings came from. The program's own window reads the file's code page there.
bool IsDefaultViewer(const std::string& viewer) {
    return viewer.empty() || viewer == kDefaultViewer ||
           strcasecmp(viewer.c_str(), "WRITE.EXE") == 0;
}

// Command 3023: the messages file in the program's own read-only window, or in the viewer the
// user named, started with the file's path as its argument (no shell).
void ShowMessagesFile() {
    const std::string protocol = MessagesFilePath(gResultPath);
    if (!gResultPath[0] || !IsRegularFile(protocol)) {
        Box(Windows().ActiveWindow(), Str(kStrNoMessages), BoxIcon::Information);
        return;
    }
    if (!gProjectOpen) {
        Box(Windows().ActiveWindow(), Str(kStrNoProject), BoxIcon::Stop);
        return;
    }
    // Read one byte past the room: a viewer path that does not fit is not cut into another one.
    std::string viewer =
        ProfileGetString("AGENT", "TextViewer", kDefaultViewer, MenuSettingsPath(), kMaxPath);
    bool shown = false;
    if (IsDefaultViewer(viewer)) {
        shown = GetUi().ShowTextFile(Windows().ActiveWindow(), protocol,
                                     std::string(Str(kStrMessagesCaption)) + " - " + protocol,
                                     kHelpMessagesWindow);
    } else if (viewer.size() < kMaxPath) {
        shown = GetUi().StartProgram({viewer, protocol});
    }
    if (!shown) Box(Windows().ActiveWindow(), Str(kStrNoViewer), BoxIcon::Information);
}

// The filter pairs of a filter string "text|pattern|text|pattern|".
std::vector<std::pair<std::string, std::string>> Filters(int filterId) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string s = Str(filterId);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t bar = s.find('|', start);
        if (bar == std::string::npos) bar = s.size();
        parts.push_back(s.substr(start, bar - start));
        start = bar + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

int AskProjectFile(char* buffer, int filterId, int titleId, bool save, bool inFolder) {
    FileChoice choice;
    choice.title = Str(titleId);
    choice.filters = Filters(filterId);
    if (inFolder) {
        choice.folder = buffer;
    } else {
        choice.folder =
            ProfileGetString("DIRECTORIES", "TxtInput", "", MenuSettingsPath(), kMaxPath - 1);
        std::string current = buffer;
        if (!current.empty()) {
            choice.folder = std::string(FolderPart(current));
            choice.fileName = std::string(FileNamePart(current));
        }
        choice.defaultExt = "PPR";
    }
    choice.save = save;
    choice.mustExist = !save;
    choice.overwritePrompt = save;
    std::string path;
    if (!GetUi().ChooseFile(gMsgOwner, choice, path) || !PathFits(path)) return 0;
    std::snprintf(buffer, kMaxPath, "%s", path.c_str());
    return 1;
}

}  // namespace

const char* const kDefaultViewer = "xdg-open";

std::string MenuSettingsPath() { return GetProgramPath(kSettingsFile); }

std::string MenuText1(int id, const std::string& arg) {
    char text[1024];
    std::snprintf(text, sizeof text, Str(id), arg.c_str());
    return text;
}

bool PathFits(const std::string& path) {
    if (path.size() < kMaxPath) return true;
    Box(Windows().ActiveWindow(),
        FillPathMessage(Str(kStrPathTooLong), {path, std::to_string(kMaxPath - 1)}), BoxIcon::Stop);
    return false;
}

ProjectWindows& Windows() { return *gWindows; }

ProjectWindows* SetProjectWindows(ProjectWindows* windows) {
    ProjectWindows* previous = gWindows == &gNoWindows ? nullptr : gWindows;
    gWindows = windows ? windows : &gNoWindows;
    return previous;
}

std::string ReadOutputFolder() {
    return ProfileGetString("DIRECTORIES", "Output", DefaultWorkFolder("ZWORK"), MenuSettingsPath(),
                            kSettingsFolderBytes);
}

std::string ReadInputFolder() {
    return ProfileGetString("DIRECTORIES", "TxtInput", DefaultWorkFolder("ZDATA"),
                            MenuSettingsPath(), kSettingsFolderBytes);
}

void CreateDefaultWorkFolders() {
    const std::pair<std::string, std::string> folders[] = {
        {ReadOutputFolder(), DefaultWorkFolder("ZWORK")},
        {ReadInputFolder(), DefaultWorkFolder("ZDATA")}};
    std::string failures;
    bool homeRefused = false;
    for (const auto& [folder, byDefault] : folders) {
        if (folder != byDefault) continue;
        // A home whose name the code page cannot spell has no CP1251 path: a folder made under
        // its '?' spelling would stand beside it, where the user never looks.
        if (!HomeFolderHoldsInCp1251()) {
            homeRefused = true;
            continue;
        }
        int error = 0;
        if (MakeFolders(folder, &error)) continue;
        if (!failures.empty()) failures += "\n";
        failures += FillPathMessage(Str(kStrFolderNotMade), {folder, FolderFailureReason(error)});
    }
    if (!homeRefused && failures.empty()) return;
    std::string text = homeRefused ? Str(kStrHomeOutsideCodePage) : failures;
    text += "\n";
    text += Str(kStrChooseWorkFolders);
    Box(nullptr, text, BoxIcon::Warning);
}

std::string ProjectPathFor(const std::string& chosen) {
    std::string folder(FolderPart(chosen));
    std::string name(FileNamePart(chosen));
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return folder + name + ".PPR";
}

std::string ResultPathFor(const std::string& outputFolder, const std::string& projectPath) {
    std::string name(FileNamePart(projectPath));
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    std::string folder = outputFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder + "/" + name + ".F95";
}

void SetProjectTitle(WindowRef window, const char* name) {
    std::string title = Str(kStrProductName);
    if (gProjectPath[0]) {
        title += " - [";
        title += gProjectPath;
        title += "] ";
        if (name) title += name;
    }
    std::snprintf(gTitle, sizeof gTitle, "%s", title.c_str());
    Windows().SetTitle(TitleTarget(window), gTitle);
}

int AskSaveQuestion(WindowRef owner) {
    return GetUi().MessageBox(owner, Str(kStrSaveQuestion), gTitle, BoxIcon::Question,
                              BoxButtons::YesNoCancel);
}

bool SaveBeforeLeaving(WindowRef owner) {
    if (!gDesign.modified) return true;
    switch (AskSaveQuestion(owner)) {
        case IDYES:
            // A save that failed was reported: the work stays.
            return !gResultPath[0] || !gProjectPath[0] || gDesign.WriteProject(gProjectPath) == 0;
        case IDNO:
            return true;
        default:
            return false;
    }
}

bool AskSaveProject(WindowRef owner) {
    // An open project that has no group yet may still carry its typed texts: they are not dropped
    // without the question either.
    const bool hasGroup = gDesign.groupCount > 0;
    if (!hasGroup && !gProjectOpen) return true;
    if (!SaveBeforeLeaving(owner)) return false;
    if (hasGroup) WriteProjectTrailer(gProjectPath);
    return true;
}

namespace {
bool gExitAnswered = false;
}  // namespace

bool ConfirmExitWithProject(WindowRef owner) {
    gExitAnswered = false;
    if (gProjectOpen && gDesign.modified) {
        switch (AskSaveQuestion(owner)) {
            case IDYES:
                if (DoMenuCommand(owner, kCmdSave, 0) != 1 && gResultPath[0] && gProjectPath[0]) {
                    return false;  // the failed save was reported; the work stays
                }
                break;
            case IDNO:
                break;
            default:
                return false;
        }
    }
    gExitAnswered = true;
    return true;
}

bool TakeExitAnswer() {
    const bool answered = gExitAnswered;
    gExitAnswered = false;
    return answered;
}

std::int32_t SaveProject() {
    if (!gResultPath[0] || !gProjectPath[0] || !gProjectOpen) return 0;
    const bool changed = gDesign.modified != 0;
    if (gDesign.WriteProject(gProjectPath) != 0) return 0;
    WriteProjectTrailer(gProjectPath);
    if (changed) {
        // The saved input is not the one the last design was made from: its results go, and
        // the next design runs.
        gDesignDone = 0;
        DeleteFile(ResultsFilePath(gResultPath));
    }
    return 1;
}

void LeaveSheet() {
    if (gExitRequest != 1) gExitRequest = 2;
    Windows().SaveInputSheetPos();
    if (gMainActive == 0 && gInputSheet) Windows().PostCommand(gInputSheet, IDCANCEL);
}

void CloseProject(WindowRef window) {
    if (gDrawingsOpen) Windows().DestroyDrawings();
    gProjectPath[0] = '\0';
    SetProjectTitle(window, nullptr);
    EnableProjectButtons(window, false);
    ReleaseDocument();
    AddRecentProject(gClosedProjectPath);
    Windows().ReloadMainMenu();
    SetMenuStateProjectClosed();
}

std::int32_t DoMenuCommand(WindowRef window, int id, long lParam) {
    switch (id) {
        case kCmdNew:
            return NewProject(window);
        case kCmdOpen:
            return OpenProject(window, id, 0);
        case kCmdSave:
            if (!gProjectOpen || !gResultPath[0] || !gProjectPath[0]) {
                Box(window, Str(kStrNoProject), BoxIcon::Stop);  // nothing to save: said
                return 0;
            }
            return SaveProject();
        case kCmdSaveAs:
            return SaveProjectAs(window);
        case kCmdClose:
            return CloseCommand(window);
        case 3006:
            LeaveSheet();
            return 0;
        case kCmdQuit:
            return QuitCommand(window);
        case 3008:
        case 3009:
        case 3010:
        case 3011:
            return SheetCommand(window, id);
        case 3012:
        case 3013:
            return DrawingsCommand(window, id);
        case 3014:
            FillWorkDir(gWorkDirOutput, ReadOutputFolder());
            FillWorkDir(gWorkDirInput, ReadInputFolder());
            Windows().RunDialog(window, MenuDialog::SelWorkDir);
            return 0;
        case 3015:
            Windows().RunDialog(window, MenuDialog::Identif);
            // The title keeps naming the project, by the name the dialog may have changed.
            SetProjectTitle(window, gDesign.text1);
            return 0;
        case 3016:
            Windows().RunDialog(window, MenuDialog::ErrorRes);
            return 0;
        case 3017:
            Windows().RunDialog(window, MenuDialog::Shtamp3);
            return 0;
        case 3018:
            Windows().RunDialog(window, MenuDialog::Shtamp4);
            return 0;
        case 3019:
            Windows().RunDialog(window, MenuDialog::Shtamp5);
            return 0;
        case 3020:
            Windows().RunDialog(window, MenuDialog::Shtamp6);
            return 0;
        case 3021:
            Windows().RunDialog(window, MenuDialog::Sreda);
            return 0;
        case 3022:
            Windows().RunDialog(window, MenuDialog::Colour);
            return 0;
        case kCmdMessages:
            ShowMessagesFile();
            return 0;
        case 3024:
            GetUi().ShowHelp(GetProgramPath("Zembral.hlp"), 0);
            return 0;
        case 3025:
            Windows().RunDialog(window, MenuDialog::About);
            return 0;
        default:
            if (id >= kCmdRecent1 && id <= kCmdRecent5) return OpenProject(window, id, lParam);
            return 1;
    }
}

// --- Recent projects ---------------------------------------------------------------------------

void AddRecentProject(const char* path) {
    if (!path || path[0] == '\0') return;  // no project was open
    ProfileWriteString("LAST PROJECT", "LastProject", path, MenuSettingsPath());
    for (auto& entry : gRecentProjects) {
        if (entry[0] == '\0') {
            std::snprintf(entry, sizeof entry, "%s", path);
            return;
        }
        if (SamePathIgnoringCase(entry, path)) return;
    }
    for (int i = 1; i < kRecentCount; ++i) {
        std::memcpy(gRecentProjects[i - 1], gRecentProjects[i], sizeof gRecentProjects[i]);
    }
    std::snprintf(gRecentProjects[kRecentCount - 1], sizeof gRecentProjects[0], "%s", path);
}

void LoadRecentProjects() {
    const std::string ini = MenuSettingsPath();
    int i = 0;
    for (int key = 1; key <= kRecentCount; ++key) {
        // One byte past the room: an entry that does not fit is left out, never cut into the
        // path of another file.
        std::string value =
            ProfileGetString("LAST PROJECTS", "Last" + std::to_string(key), "", ini, kMaxPath);
        if (value.empty()) break;
        if (value.size() >= kMaxPath) continue;
        CopyPath(gRecentProjects[i++], value);
    }
    for (; i < kRecentCount; ++i) gRecentProjects[i][0] = '\0';
}

void SaveRecentProjects() {
    const std::string ini = MenuSettingsPath();
    for (int i = 0; i < kRecentCount; ++i) {
        if (gRecentProjects[i][0] == '\0') continue;
        ProfileWriteString("LAST PROJECTS", "Last" + std::to_string(i + 1), gRecentProjects[i],
                           ini);
    }
}

// --- Project-file choosers -----------------------------------------------------------------------

int AskOpenProjectFile(char* buffer, int filterId, int titleId) {
    return AskProjectFile(buffer, filterId, titleId, false, true);
}

int AskNewProjectFile(char* buffer, int filterId, int titleId) {
    return AskProjectFile(buffer, filterId, titleId, true, true);
}

int AskSaveProjectFile(char* buffer, int filterId, int titleId) {
    return AskProjectFile(buffer, filterId, titleId, true, false);
}
