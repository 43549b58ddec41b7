// The toolkit-free steps of start-up and shut-down.
#include "app/startup.h"

#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "core/memory.h"
#include "core/program_path.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/string_table.h"

namespace {

// Prepares the program's global state from the settings file and the user's locale, and gives it
// back at the end. The readers each fill their own globals: separator, language module, window
// position and brushes. InitProgramState allocates the two section arrays and resets the project
// state; ReleaseProgramState frees those arrays and drops the brushes. The saving variant first
// writes the window position and then calls the same release.
PlateM gPlateMRecord;

std::string SettingsPath() { return GetProgramPath(kSettingsFile); }

// The module's file name as it stands in the settings with its extension replaced by ".xrc".
std::string XrcFileName(const std::string& moduleName) {
    std::string name(FileNamePart(moduleName));
    std::size_t dot = name.rfind('.');
    // Only the last extension goes: "menu.ru.dll" becomes "menu.ru.xrc".
    if (dot != std::string::npos) name.erase(dot);
    return name + ".xrc";
}

}  // namespace

void ReadCopyR() {
    gCopyR = ProfileGetInt("GENERAL", "CopyR", 0, SettingsPath().c_str()) != 0 ? 1 : 0;
}

void ReadDecimalSeparator() {
    // Set first, so that every path which finds no usable separator leaves the point in force.
    gDecimalSep = '.';
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // gDecimalSep takes one byte, so a separator starting with a byte of 0x80 or more, as
    // multi-byte UTF-8 characters do, is passed over.
    if (radix && radix[0] != '\0' && static_cast<unsigned char>(radix[0]) < 0x80) {
        gDecimalSep = radix[0];
    }
    // Freed only after the character was copied, since `radix` may point into the locale's data.
    freelocale(user);
}

std::string UseRussianMessages() {
    std::string chosen;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_RU"}) {
        if (const char* set = std::setlocale(LC_MESSAGES, name)) {
            // Copied at once, because a later setlocale call may overwrite the returned string.
            chosen = set;
            break;
        }
    }
    // Keeps the C library reading and printing numbers with a point; the user's separator lives
    // only in gDecimalSep.
    std::setlocale(LC_NUMERIC, "C");
    return chosen;
}

std::string LangModulePath() {
    std::string value = ProfileGetString("SETTING", "LANG", kDefaultLang, SettingsPath(), 256);
    char name[257] = {};
    unsigned id = 0;
    // The width 256 leaves room for the final zero in `name`. "menu.dll 7" gives the name and id
    // 7, "menu.dll" alone gives id 0.
    int fields = std::sscanf(value.c_str(), "%256s %u", name, &id);
    if (fields < 1 || FileNamePart(name).empty()) {
        std::sscanf(kDefaultLang, "%256s %u", name, &id);
    }
    gLangId = id;
    return GetProgramPath(XrcFileName(name).c_str());
}

std::string BitmapModulePath() { return GetProgramPath(kBitmapModuleFile); }

void ClampWindowPos(std::int32_t& x, std::int32_t& y, std::int32_t maxWidth, std::int32_t maxHeight,
                    std::int32_t desktopLeft, std::int32_t desktopTop) {
    if (x < 0 || x > maxWidth) x = -5000;
    if (y < 0 || y > maxHeight) y = -5000;
    // One bad coordinate replaces both: with maxWidth 1920, the position 2500, 100 becomes the
    // desktop's left and top. A value equal to the maximum is still accepted.
    if (x < -4000 || y < -4000) {
        x = desktopLeft;
        y = desktopTop;
    }
}

void ReadWindowPos(std::int32_t maxWidth, std::int32_t maxHeight, std::int32_t desktopLeft,
                   std::int32_t desktopTop) {
    std::string ini = SettingsPath();
    // A missing key yields -5000, which ClampWindowPos treats like a position off the screen.
    gWinPosX = ProfileGetInt("Window", "PosX", -5000, ini);
    gWinPosY = ProfileGetInt("Window", "PosY", -5000, ini);
    ClampWindowPos(gWinPosX, gWinPosY, maxWidth, maxHeight, desktopLeft, desktopTop);
}

void CreateClassBrushes(COLORREF windowColour) {
    std::string ini = SettingsPath();
    gShemBrush = CreateSolidBrush(ReadIniColor("SHEMA", "BkShem", MakeColor(0, 0, 0), ini.c_str()));
    gWindowBrush = CreateSolidBrush(windowColour);
}

void DeleteClassBrushes() {
    gShemBrush = DcBrush{};
    gWindowBrush = DcBrush{};
}

void InitProgramState() {
    ReportSettingsWrites();
    std::snprintf(gTitle, sizeof gTitle, "%s", Str(1));
    // The old pointers are overwritten without being freed, so ReleaseProgramState must come
    // between two calls.
    gRazrezAtY = static_cast<RAZREZ*>(gMemory.AllocArray(kMaxRazrez, sizeof(RAZREZ)));
    gRazrezAtX = static_cast<RAZREZ*>(gMemory.AllocArray(kMaxRazrez, sizeof(RAZREZ)));
    gDesignDone = 0;
    // This record is static storage and must not be passed to gMemory.Free.
    gPlateM = &gPlateMRecord;
    gHaveGroup = 0;
    std::memset(&gInput, 0, sizeof gInput);
    gExitRequest = 0;
    gProjectOpen = 0;
    gResultPath[0] = '\0';
    gProjectPath[0] = '\0';
}

void SaveAndReleaseProgramState() {
    std::string ini = SettingsPath();
    WriteIniInt("Window", "PosX", gWinPosX, ini.c_str());
    WriteIniInt("Window", "PosY", gWinPosY, ini.c_str());
    ReleaseProgramState();
}

void ReleaseProgramState() {
    if (gRazrezAtX) gMemory.Free(gRazrezAtX);
    // Nulling the pointers lets the release run twice without freeing a block again.
    gRazrezAtX = nullptr;
    if (gRazrezAtY) gMemory.Free(gRazrezAtY);
    gRazrezAtY = nullptr;
    DeleteClassBrushes();
}
