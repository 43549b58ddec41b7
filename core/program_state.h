// Program-wide state that every layer reads: the title, the project's path and flags, the working
// window's position, the open sheet and drawings window, the menu commands' state, the [PARAM]
// options and the class brushes.
#pragma once

#include <cstdint>

#include "core/program_path.h"
#include "platform/dc.h"
#include "platform/ui.h"

// --- State that lives for the whole run ----------------------------------------------------

// State of menu command 3000 + i at index i: 0 greyed, 1 enabled, 2 enabled and checked.
extern std::uint8_t gMenuState[100];

extern std::int32_t gCopyR;  // 1 when [GENERAL] CopyR is non-zero
extern char gDecimalSep;     // decimal separator of the user's locale
extern char gTitle[512];     // caption of the main windows (product name first, then the project)
extern std::int16_t gDesignDone;
extern std::int16_t gHaveGroup;    // the document holds its data group
extern std::int32_t gExitRequest;  // 0 none, 1 quit after the sheet closed, 2 sheet closing
extern std::uint8_t gProjectOpen;
extern char gProjectPath[kMaxPath];
extern std::int32_t gWinPosX;  // screen position of the main windows
extern std::int32_t gWinPosY;
extern std::int32_t gMainActive;  // 1 while the main dialog is the working window
extern std::uint32_t gLangId;     // the number after the file name in [SETTING] LANG

// Class background brushes: the scheme's ([SHEMA] BkShem) and the system window colour's.
extern DcBrush gShemBrush;
extern DcBrush gWindowBrush;

// The open sheet (input, axes, concrete or steel), null when none.
extern WindowRef gInputSheet;
// Drawing set chosen by 3012/3013: 0 working drawings, 1 product set.
extern std::int32_t gKzhiMode;
// The drawings window exists (1) and its handle.
extern std::int32_t gDrawingsOpen;
extern WindowRef gDrawingsWnd;

// [PARAM] options read at start and edited by the options dialog.
extern std::int32_t gFormat;     // Format: sheet format of the working drawings, 1 A4, 2 A3
extern std::int32_t gFormatK;    // Format_K: sheet format of the product set
extern std::int32_t gAutoArm;    // AutoArm, 0/1
extern std::int32_t gDopShtamp;  // DopShtamp, 0/1
extern std::int16_t gKarN;       // Kar_N, Net_N, Det_N: first cage, mesh and detail numbers
extern std::int16_t gNetN;
extern std::int16_t gDetN;
extern std::int32_t gUnifPer;  // UnifPer
extern std::int32_t gListN;    // List_N, List_NKG: first sheet numbers of the two sets
extern std::int32_t gListNKG;
extern std::int16_t gBeamUp;  // BeamUp, 0/1
// (D12 goes to gD12 of the beam engine.)
