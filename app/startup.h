// The toolkit-free steps of start-up and shut-down.
#pragma once

#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "records/input_records.h"
#include "records/project_file.h"  // gRazrezAtY, gRazrezAtX, gResultPath
#include "records/slab_records.h"  // gPlateM

constexpr int kRazrezListSize = 20;

// The bitmap module and the resource-language module as files beside the program.
constexpr const char* kBitmapModuleFile = "ZEMBMP.xrs";
constexpr const char* kDefaultLang = "ZEMRC_R.DLL 1";

// --- Steps ----------------------------------------------------------------------------------

// Step 3: gCopyR from [GENERAL] CopyR (0 or 1).
void ReadCopyR();

// Step 6: gDecimalSep from the user's locale (the numbers the program writes keep ".").
void ReadDecimalSeparator();

// The messages of the toolkit's own buttons and dialogs in Russian, the program's language, where
// a Russian locale is installed; the numbers keep the "C" form. Returns the locale set for the
// messages, or "" when none is installed (the messages then stay as they were).
std::string UseRussianMessages();

// Reads [SETTING] LANG and splits it into a file name and a number. An empty value, or one
// whose split gives no file name, counts as the default "ZEMRC_R.DLL 1". Returns the path of the
// module file in the program's folder: the file name without any folder, with its extension
// replaced by ".xrc". Sets gLangId.
std::string LangModulePath();

// The bitmap module's path in the program's folder.
std::string BitmapModulePath();

// Step 13: a saved position below 0 or beyond the maximised window's width (X) or height (Y)
// becomes -5000; when either is then below -4000, both become the desktop's left and top.
void ClampWindowPos(std::int32_t& x, std::int32_t& y, std::int32_t maxWidth, std::int32_t maxHeight,
                    std::int32_t desktopLeft, std::int32_t desktopTop);

// Step 13: gWinPosX/gWinPosY from [Window] PosX/PosY (default -5000 each), clamped.
void ReadWindowPos(std::int32_t maxWidth, std::int32_t maxHeight, std::int32_t desktopLeft,
                   std::int32_t desktopTop);

// The scheme and window brushes (the first part of the class registration).
void CreateClassBrushes(COLORREF windowColour);
void DeleteClassBrushes();

// Steps 10 to 12: the title, the two cut-section lists and the cleared project state.
void InitProgramState();

// Step 18 after the recent projects: the position written back, the cut-section lists freed,
// the brushes deleted.
void SaveAndReleaseProgramState();
// The cut-section lists freed and the brushes deleted, nothing written.
void ReleaseProgramState();
