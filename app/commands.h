// The project commands of the program menu: new, open, save, close, the recent projects, the
// sheets, the drawings and the settings dialogs, with what they ask of the windows.
#pragma once

#include <cstdint>
#include <string>

#include "core/program_path.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "platform/ui.h"

// --- State of the project commands -----------------------------------------------------------

// Path of the project being replaced or closed; enters the recent list when it closes.
extern char gClosedProjectPath[kMaxPath];
// Recent project paths, entry 0 the oldest; commands 3026-3030 open entries 0-4.
constexpr int kRecentCount = 5;
extern char gRecentProjects[kRecentCount][kMaxPath];
// The two working folders the folder dialog edits ([DIRECTORIES] Output and TxtInput).
extern char gWorkDirOutput[kMaxPath];
extern char gWorkDirInput[kMaxPath];

// The text viewer used when [AGENT] TextViewer is not set.
extern const char* const kDefaultViewer;

// Command ids.
constexpr int kCmdExit = 2;
constexpr int kCmdDesign = 102;
constexpr int kCmdProgress = 550;
constexpr int kCmdRefresh = 555;
constexpr int kCmdDrawings = 560;
constexpr int kCmdBetonSheet = 600;
constexpr int kCmdArmaturaSheet = 700;
constexpr int kCmdInputSheet = 800;
constexpr int kCmdOsiSheet = 900;
constexpr int kCmdNew = 3001;
constexpr int kCmdOpen = 3002;
constexpr int kCmdSave = 3003;
constexpr int kCmdSaveAs = 3004;
constexpr int kCmdClose = 3005;
constexpr int kCmdQuit = 3007;
constexpr int kCmdMessages = 3023;
constexpr int kCmdRecent1 = 3026;
constexpr int kCmdRecent5 = 3030;

// The modal dialogs the commands run.
enum class MenuDialog {
    Identif,     // project texts "IDENTIF"
    SelWorkDir,  // working folders "SELWORKDIR"
    ErrorRes,    // viewer program "ERROR_RES"
    Sreda,       // environment options "SREDA"
    About,       // "О программе"
    Colour,      // scheme colours and font "COLOR"
    Shtamp3,     // title-block texts of the four forms
    Shtamp4,
    Shtamp5,
    Shtamp6,
};

// What the commands ask of the windows; the window layer installs its own, tests a recording one.
class ProjectWindows {
public:
    virtual ~ProjectWindows() = default;
    // The main dialog (gMainDlg) and the window that is active now.
    virtual WindowRef MainDialog() = 0;
    virtual WindowRef ActiveWindow() = 0;
    virtual void SetTitle(WindowRef window, const std::string& title) = 0;
    virtual void EnableControl(WindowRef window, int id, bool enable) = 0;
    // Posts a command to the window: it runs once the current one (and a closing sheet) is done.
    virtual void PostCommand(WindowRef window, int id) = 0;
    // Top-left corner of a window and moving one there (no sizing).
    virtual void WindowPosition(WindowRef window, std::int32_t& x, std::int32_t& y) = 0;
    virtual void MoveWindow(WindowRef window, std::int32_t x, std::int32_t y) = 0;
    // Shows the hidden frame window at the position (no size change).
    virtual void ShowFrameAt(std::int32_t x, std::int32_t y) = 0;
    // The open sheet's top-left corner becomes gWinPosX/gWinPosY.
    virtual void SaveInputSheetPos() = 0;
    // Applies gMenuState to the menu of the working window.
    virtual void ApplyMenuState() = 0;
    // A fresh "MENU_M" on the main dialog with the recent entries appended to its first submenu.
    virtual void ReloadMainMenu() = 0;
    // Destroys the drawings window (nothing when there is none).
    virtual void DestroyDrawings() = 0;
    // Runs a dialog modal with the window as owner.
    virtual void RunDialog(WindowRef owner, MenuDialog dialog) = 0;
};

// The windows in use (a do-nothing set until one is installed); Set returns the previous one.
ProjectWindows& Windows();
ProjectWindows* SetProjectWindows(ProjectWindows* windows);

// --- The commands ------------------------------------------------------------------------------

// Executes project command `id` (3001-3030) for the window that received it. 0: the caller
// carries out its follow-ups; non-zero: refused, cancelled, or done without follow-up.
std::int32_t DoMenuCommand(WindowRef window, int id, long lParam);

// Closes the open project: drawings window, title, buttons, document, recent list, fresh menu,
// menu state.
void CloseProject(WindowRef window);

// The question "Сохранить проект ?" with "Да", "Нет" and "Отмена" (caption gTitle): the answer.
int AskSaveQuestion(WindowRef owner);
// Before a command leaves the open project (close, new, open): the save question when the
// document is modified; "Да" saves. False when the user cancelled, or asked to save and the save
// failed (the failure was reported): the work is then kept and the command stops.
bool SaveBeforeLeaving(WindowRef owner);
// The save question of new and open: asked when the document is modified and has a group or its
// project is open (SaveBeforeLeaving). Then the project file's pending trailer is written whenever
// there is a group. False when the command stops.
bool AskSaveProject(WindowRef owner);

// The exit's question about the unsaved changes of the open project, asked while every window
// still stands: "Да" saves, "Нет" leaves the changes, "Отмена" keeps the program running with
// every window and the project. True when the exit may go on (a save asked for and failed was
// reported, and keeps the program too); the way out then does not ask again.
bool ConfirmExitWithProject(WindowRef owner);
// Whether the exit under way has had its answer about the unsaved project; TakeExitAnswer reads
// it and forgets it.
bool TakeExitAnswer();

// Command 3003: saves the open project to gProjectPath; 1 saved, 0 otherwise. A project saved
// with changes loses the results of its last design (the file and gDesignDone).
std::int32_t SaveProject();

// Leaves the open sheet so that a command can run from the main dialog.
void LeaveSheet();

// The title of the working windows: the product name and, with a path, " - [" + path + "] " and
// the name. Stored in gTitle and set on the open sheet (gMainActive 0) or on `window`.
void SetProjectTitle(WindowRef window, const char* name);

// The results path of a project: the Output folder + "/" + the project's name + ".F95".
std::string ResultPathFor(const std::string& outputFolder, const std::string& projectPath);
// The project path of a chosen file: its folder and name with ".PPR" in place of any extension.
std::string ProjectPathFor(const std::string& chosen);

// The folders as the settings hold them ([DIRECTORIES] Output and TxtInput, defaults ZWORK and
// ZDATA in the home folder).
std::string ReadOutputFolder();
std::string ReadInputFolder();

// At start: each working folder left at its default (ZWORK and ZDATA in the home folder) is
// created when it is missing, as an installation makes them; a folder the settings name is left
// to the user. One box tells the folders that could not be made, each with its reason, or that
// the home folder's name is one the code page cannot spell (then none is made).
void CreateDefaultWorkFolders();

// --- Helpers of the main menu's logic ----------------------------------------------------------

// The settings file beside the program.
std::string MenuSettingsPath();
// String `id` formatted with one text.
std::string MenuText1(int id, const std::string& arg);
// True when the path fits the program's path buffers; a longer one is never cut (a cut path names
// another file): its box is shown over the active window and the result is false.
bool PathFits(const std::string& path);

// --- Recent projects ---------------------------------------------------------------------------

// [LAST PROJECT] LastProject = path; the path enters the first empty entry, stays where it is
// when listed (letter case aside), or drops the oldest when all five are taken.
void AddRecentProject(const char* path);
// [LAST PROJECTS] Last1..Last5 into the entries, up to the first empty one.
void LoadRecentProjects();
// Every non-empty entry to its key; empty entries leave their keys alone.
void SaveRecentProjects();

// --- Project-file choosers -----------------------------------------------------------------------

// 1 and the chosen path in `buffer` (kMaxPath bytes), or 0 when cancelled.
int AskOpenProjectFile(char* buffer, int filterId, int titleId);
int AskNewProjectFile(char* buffer, int filterId, int titleId);
int AskSaveProjectFile(char* buffer, int filterId, int titleId);
