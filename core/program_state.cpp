// Program-wide state that every layer reads.
#include "core/program_state.h"

// Holds the storage of the program-wide variables, with the values they have until other code sets
// them. The arrays have no initializer and start zeroed as statics, so each menu command begins
// greyed and the title and project path begin as empty texts.
std::uint8_t gMenuState[100];
std::int32_t gCopyR = 0;
char gDecimalSep = '.';
char gTitle[512];
std::int16_t gDesignDone = 0;
std::int16_t gHaveGroup = 0;
std::int32_t gExitRequest = 0;
std::uint8_t gProjectOpen = 0;
char gProjectPath[kMaxPath];
std::int32_t gWinPosX = -5000;
std::int32_t gWinPosY = -5000;
std::int32_t gMainActive = 1;
std::uint32_t gLangId = 0;
DcBrush gShemBrush;
DcBrush gWindowBrush;
WindowRef gInputSheet = nullptr;
std::int32_t gKzhiMode = 0;
std::int32_t gDrawingsOpen = 0;
WindowRef gDrawingsWnd = nullptr;
std::int32_t gFormat = 1;
std::int32_t gFormatK = 1;
std::int32_t gAutoArm = 0;
std::int32_t gDopShtamp = 0;
std::int16_t gKarN = 1;
std::int16_t gNetN = 1;
std::int16_t gDetN = 1;
std::int32_t gUnifPer = 1;
std::int32_t gListN = 1;
std::int32_t gListNKG = 1;
std::int16_t gBeamUp = 0;
