// The working copies of the current group's input and the editors' working element arrays.
#include "records/input_records.h"

INPUTBLOCK gInput{};
OSI gOsi{};
BALKAARM gBalkaArm[kMaxElements]{};
KOLONARM gKolonArm[kMaxElements]{};
PLITAARM (&gPlitaArm)[kMaxElements] = gInput.plitaArm;

UZEL* gUzel = nullptr;
KOLON* gKolon = nullptr;
BALKA* gBalka = nullptr;
STENA* gStena = nullptr;
PLITA* gPlita = nullptr;
DIRA* gDira = nullptr;
