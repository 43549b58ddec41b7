// The main menu dialog's logic over the project commands.
#include "app/main_menu.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <system_error>

#include "app/commands.h"
#include "app/startup.h"
#include "core/fileprint.h"
#include "core/filework.h"
#include "core/memory.h"
#include "core/settings.h"
#include "design/beam_engine.h"
#include "design/design_run.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/results_file.h"

// Carries the main dialog's project commands from the click to their follow-ups. A command that
// changes or ends the project is kept in gLastMenuCommand, run through DoMenuCommand and followed
// by a posted refresh or exit; the refresh forgets it again. The refresh also brings the buttons,
// the results file and the messages file in step with gDesign. The exit path writes the trailer
// and frees the working blocks before the project counts as closed. Options come from the PARAM
// section of the settings, and a changed format goes back there.
std::int32_t gLastMenuCommand = 0;

namespace {

int Param(const char* key, int def) { return ProfileGetInt("PARAM", key, def, MenuSettingsPath()); }

// The folder of a file to be written exists and is a folder (an unusable Output folder was
// reported when the project opened; the messages file is then left unwritten).
bool FolderUsable(const std::string& path) {
    return IsFolder(FolderPart(path));
}

template <class T>
void FreeWorking(T*& block) {
    // The pointer is taken by reference so that the caller's own variable becomes null; a second
    // call then does nothing.
    if (block) gMemory.Free(block);
    block = nullptr;
}

}  // namespace

std::int32_t KeptFormat(int value) { return value == 1 || value == 2 ? value : 1; }

void ReadMainMenuOptions() {
    gFormat = KeptFormat(Param("Format", 1));
    gFormatK = KeptFormat(Param("Format_K", 1));
    gAutoArm = Param("AutoArm", 0) != 0;
    gD12 = Param("D12", 0) != 0;
    gDopShtamp = Param("DopShtamp", 0) != 0;
    // These three are held in 16 bits, so a larger stored number wraps. A stored 0 stays 0 here,
    // while LoadSreda turns it into 1.
    gKarN = static_cast<std::int16_t>(Param("Kar_N", 1));
    gNetN = static_cast<std::int16_t>(Param("Net_N", 1));
    gDetN = static_cast<std::int16_t>(Param("Det_N", 1));
    gUnifPer = Param("UnifPer", 1);
    gListN = Param("List_N", 1);
    gListNKG = Param("List_NKG", 1);
    gBeamUp = Param("BeamUp", 0) != 0;
}

int AutoLoadCommand() {
    if (Param("AutoLoad", 0) == 0) return 0;
    std::string last =
        ProfileGetString("LAST PROJECT", "LastProject", " ", MenuSettingsPath(), 256);
    for (int i = 0; i < kRecentCount; ++i) {
        // The second test skips unused entries: an empty LastProject would otherwise equal an
        // empty slot and start a command with no path. The first match wins, so a match at index 2
        // gives kCmdRecent1 + 2.
        if (strcasecmp(last.c_str(), gRecentProjects[i]) == 0 && gRecentProjects[i][0]) {
            return kCmdRecent1 + i;
        }
    }
    return 0;
}

void FormatChosen(bool productSet, int selection) {
    std::int32_t& format = productSet ? gFormatK : gFormat;
    // The selection counts from 0 and the format from 1, so selection 1 means format 2.
    if (selection == -1 || selection + 1 == format) return;
    format = selection + 1;
    WriteIniInt("PARAM", productSet ? "Format_K" : "Format", format, MenuSettingsPath().c_str());
}

void MainDlgProjectCommand(WindowRef dialog, int id, long lParam) {
    if (id == kCmdNew || id == kCmdOpen || id == kCmdClose || id == kCmdQuit ||
        (id >= kCmdRecent1 && id <= kCmdRecent5)) {
        gLastMenuCommand = id;
    }
    gInputSheet = nullptr;
    // A non-zero result drops the remembered command, so nothing is posted for it.
    if (DoMenuCommand(dialog, id, lParam) != 0) {
        gLastMenuCommand = 0;
        return;
    }
    const bool opened = gLastMenuCommand == kCmdNew || gLastMenuCommand == kCmdOpen ||
                        (id >= kCmdRecent1 && id <= kCmdRecent5);
    // A zero result is not enough after new or open: gProjectOpen must be set as well. Closing
    // posts the refresh in either case, since the buttons must then be turned off.
    if ((opened && gProjectOpen) || id == kCmdClose) Windows().PostCommand(dialog, kCmdRefresh);
    if (gLastMenuCommand == kCmdQuit) Windows().PostCommand(dialog, kCmdExit);
}

void RefreshDesignButtons(WindowRef dialog) {
    if (!gProjectOpen) {
        Windows().EnableControl(dialog, kCmdDesign, false);
        Windows().EnableControl(dialog, kCmdMessages, false);
        return;
    }
    Windows().EnableControl(dialog, kCmdDesign, true);
    const std::string protocol = MessagesFilePath(gResultPath);
    const std::string results = ResultsFilePath(gResultPath);
    Windows().EnableControl(dialog, kCmdMessages, IsRegularFile(protocol));
    // The results no longer match a modified project, so their file is removed here, whether or
    // not a messages file exists.
    if (gDesign.modified && IsRegularFile(results)) {
        DeleteFile(results);
    }
    if (!IsRegularFile(protocol)) {
        if (gInputErrors == 0) {
            Windows().EnableControl(dialog, kCmdMessages, false);
        } else if (FolderUsable(protocol)) {
            // The messages file takes the access rights of the project file.
            const int fd = CreateFileLike(protocol.c_str(), gProjectPath);
            // The descriptor only served to create the file; gFilePrint opens it again by its
            // path. A failed creation is not told here, since the opening that follows decides the
            // outcome.
            if (fd >= 0) ::close(fd);
            bool written = gFilePrint.TryOpenText(protocol.c_str(), "w", 60, 78, 0);
            for (std::uint16_t n = 1; written && n <= gDesign.groupCount; ++n) {
                const GROUP* group = gDesign.GetGroup(n);
                if (!group || group->desInput.status == 0 || group->desInput.msgCount <= 0)
                    continue;
                for (int i = 0; i < group->desInput.msgCount; ++i) {
                    WriteMessageRecord(group->desInput.msgTexts[i], group->desInput.msgIds[i], 0);
                }
            }
            // Closing counts towards success, because a write error may show only then. The button
            // is turned on only when both opening and closing succeeded.
            if (written) written = gFilePrint.Close();
            if (!written) {
                GetUi().MessageBox(dialog,
                                   MessagesFileFailure(protocol.c_str(), gFilePrint.Error()),
                                   gTitle, BoxIcon::Stop, BoxButtons::Ok);
            }
            Windows().EnableControl(dialog, kCmdMessages, written);
        }
    }
    gLastMenuCommand = 0;
}

bool CloseForExit(WindowRef dialog, bool askSave) {
    // Asked when the exit began, unless it began where the windows could not ask (a sheet's
    // close box): then here, with the same way back.
    const bool answered = TakeExitAnswer();
    if (!gProjectOpen) return true;
    if (askSave && !answered && !ConfirmExitWithProject(dialog)) {
        TakeExitAnswer();
        return false;
    }
    WriteProjectTrailer(gProjectPath);
    // The lists are reached through gDesign and gInput, so they must go before gDesign.Clear()
    // empties the document.
    FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
    FreeWorking(gUzel);
    FreeWorking(gBalka);
    FreeWorking(gKolon);
    FreeWorking(gStena);
    FreeWorking(gPlita);
    FreeWorking(gDira);
    gDesign.Clear();
    gProjectOpen = 0;
    // gProjectPath is not emptied by the closing steps above, so it still names the project just
    // closed.
    AddRecentProject(gProjectPath);
    return true;
}
