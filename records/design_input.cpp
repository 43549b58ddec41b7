// The loaded group's design input, head, materials, working arrays and wall lines.
#include "records/design_input.h"

DESINPUT gDesInput;
GROUPHEAD gGroupHead;
MATERIALS gMaterials;

// Plain variables, not references: a later change to gGroupHead's counts does not reach them.
int16_t gDesKolonCount = 0;
int16_t gDesBalkaCount = 0;
int16_t gDesStenaCount = 0;
int16_t gDesPlitaCount = 0;
int16_t gDesUzelCount = 0;
int16_t gDesDiraCount = 0;

// Borrowed pointers, so they dangle once the storage behind gDesInput's arrays is released.
UZEL* gDesUzel = nullptr;
KOLON* gDesKolon = nullptr;
BALKA* gDesBalka = nullptr;
STENA* gDesStena = nullptr;
PLITA* gDesPlita = nullptr;
DIRA* gDesDira = nullptr;

uint16_t gDesBalkaArmCount = 0;
STENALINE* gStenaLines = nullptr;
uint16_t gStenaLineCount = 0;

int16_t gPlitaBarsFlag = 0;
int16_t gKolonOptionFlag = 0;
int16_t gBalkaOptionFlag = 0;
// Bound to gBalkaOptionFlag's own storage, so a write through either name changes both.
int16_t& gBalkaBarsFlag = gBalkaOptionFlag;
