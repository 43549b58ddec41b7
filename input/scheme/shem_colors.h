// The scheme's colours and font in section [SHEMA] of the settings file, and the logic of the
// "COLOR" dialog that edits them (the window of the dialog is in input/ui/).
#pragma once

#include <cstdint>

#include "platform/dc.h"

constexpr int kShemColorCount = 13;
constexpr int kShemColorBackground = 0;  // BkShem
constexpr int kShemColorSelected = 12;   // ColIns
// Keys of [SHEMA] in list order: background, the layers' colours (slot i is index i + 1, the axes
// and the dimension chains share ColAxis) and the highlight colour.
extern const char* const kShemColorKeys[kShemColorCount];
constexpr int kShemColorTextBase = 250;  // list texts, string 250 + index
constexpr const char* kShemSection = "SHEMA";
constexpr const char* kShemFontKey = "FontShema";

// Defaults: a missing colour key reads as yellow, except a missing ColIns for the highlight,
// which the scheme draws magenta, and a missing BkShem for the background, which is black.
constexpr COLORREF kShemColorMissing = MakeColor(255, 255, 0);
constexpr COLORREF kShemSelectedMissing = MakeColor(255, 0, 255);

// The scheme font as stored (read over a cleared record).
LOGFONT ReadShemFont();
// A colour key of the list as the dialog reads it (missing: 255,255,0).
COLORREF ReadShemColor(int index);
void WriteShemColor(int index, COLORREF colour);

// The dialog's state and actions, without a window. Every choice is stored at once; Cancel
// writes back what the dialog found when it opened.
class ShemColorDialogLogic {
public:
    // Reads the 13 colours and the font.
    void Open();
    COLORREF Colour(int index) const { return edit_[index]; }
    COLORREF OriginalColour(int index) const { return original_[index]; }
    const LOGFONT& Font() const { return fontEdit_; }
    const LOGFONT& OriginalFont() const { return font_; }
    // A colour confirmed in the chooser: stored at once; the background renews gShemBrush.
    // Returns false for an index out of the list.
    bool SetColour(int index, COLORREF colour);
    // The font confirmed in the chooser (stored at once), or none (nullptr): either way the font
    // is read back from the settings file.
    void SetFont(const LOGFONT* chosen);
    // Cancel: the 13 colours and the font as found at opening are written back; the background
    // brush is renewed when the background had been changed.
    void Cancel();

private:
    COLORREF original_[kShemColorCount] = {};
    COLORREF edit_[kShemColorCount] = {};
    LOGFONT font_;
    LOGFONT fontEdit_;
};
