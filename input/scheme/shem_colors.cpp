// The scheme's colour and font keys and the logic of the "COLOR" dialog.
#include "input/scheme/shem_colors.h"

#include <string>

#include "core/program_path.h"
#include "core/program_state.h"
#include "core/settings.h"

// Reads and writes the scheme's colours and font in the settings file and runs the colour dialog
// on top of that. Open takes two copies of the stored values, one to edit and one to go back to.
// SetColour and SetFont write to the file at once, so Cancel undoes by writing the first copy
// back, and Open has to run before it.
const char* const kShemColorKeys[kShemColorCount] = {
    "BkShem",  "ColNode",  "ColNodeN", "ColColum",  "ColColumN", "ColBeam", "ColBeamN",
    "ColWall", "ColWallN", "ColPlate", "ColPlateN", "ColAxis",   "ColIns"};

namespace {

std::string SettingsPath() { return GetProgramPath(kSettingsFile); }

}  // namespace

LOGFONT ReadShemFont() {
    LOGFONT lf;
    lf.lfWeight = 0;
    lf.lfCharSet = 0;
    ReadIniFont(kShemSection, kShemFontKey, &lf, SettingsPath().c_str());
    return lf;
}

COLORREF ReadShemColor(int index) {
    return ReadIniColor(kShemSection, kShemColorKeys[index], kShemColorMissing,
                        SettingsPath().c_str());
}

void WriteShemColor(int index, COLORREF colour) {
    WriteIniColor(kShemSection, kShemColorKeys[index], colour, SettingsPath().c_str());
}

void ShemColorDialogLogic::Open() {
    font_ = ReadShemFont();
    fontEdit_ = font_;
    for (int i = 0; i < kShemColorCount; ++i) original_[i] = edit_[i] = ReadShemColor(i);
}

bool ShemColorDialogLogic::SetColour(int index, COLORREF colour) {
    if (index < 0 || index >= kShemColorCount) return false;
    edit_[index] = colour;
    WriteShemColor(index, colour);
    // The background is painted from a ready brush, not from the key, so this colour needs a new
    // brush as well.
    if (index == kShemColorBackground) gShemBrush = CreateSolidBrush(colour);
    return true;
}

void ShemColorDialogLogic::SetFont(const LOGFONT* chosen) {
    if (chosen) WriteIniFont(kShemSection, kShemFontKey, *chosen, SettingsPath().c_str());
    fontEdit_ = ReadShemFont();
}

void ShemColorDialogLogic::Cancel() {
    for (int i = 0; i < kShemColorCount; ++i) WriteShemColor(i, original_[i]);
    WriteIniFont(kShemSection, kShemFontKey, font_, SettingsPath().c_str());
    if (original_[kShemColorBackground] != edit_[kShemColorBackground]) {
        gShemBrush = CreateSolidBrush(original_[kShemColorBackground]);
        // With both copies equal again, a second Cancel does not make another brush.
        edit_[kShemColorBackground] = original_[kShemColorBackground];
    }
}
