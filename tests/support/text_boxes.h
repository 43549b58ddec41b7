// Texts as a device shows them: a recording device that keeps the box of every text from its own
// text extents, and the legibility faults of a sheet drawn on it (texts over texts, across the
// frame or into the title block), with the accepted collisions of
// tests/e2e/legibility_accepted.txt.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/recording_dc.h"

// A text's box on the device: its four corners from the baseline's start, along the text and up
// to the font's ascent (the descent and the space above it belong to no character's body), in
// device units (y downward). `cell` for a text written into a rectangle (DrawText: the cells of
// the title blocks), with the rectangle it was given.
struct DeviceTextBox {
    std::string text;  // CP1251, as drawn
    double corners[4][2];
    bool cell = false;
    RECT rect{};
    double Left() const;
    double Right() const;
    double Top() const;
    double Bottom() const;
};

// A recording device whose texts also leave their boxes: TextOut by the selected font's
// escapement, the text alignment and the device's extent of the text; DrawText by the lines its
// layout gives them (DT_CALCRECT measures only).
class TextBoxDc : public RecordingDc {
public:
    void TextOut(int x, int y, const char* text, int count) override;
    int DrawText(const char* text, int count, RECT* rect, unsigned format) override;
    const std::vector<DeviceTextBox>& Boxes() const { return boxes_; }
    void ClearBoxes() { boxes_.clear(); }

private:
    std::vector<DeviceTextBox> boxes_;
};

// The faults of the texts of a sheet drawn inside `frame` (device units): two texts of the
// drawing (TextOut) that overlap by more than `overlap` units each way (a text drawn twice at one
// place is one text; the texts wholly below the frame are the sheet's edge), a text past the frame
// or inside the title block (the box from the cells' rectangles to the frame's lower right corner),
// a cell's text wider or taller than its cell; each "NAME: 'text' at (x, y) ...", the texts in
// UTF-8.
// `cells` also checks each cell's text against its cell: sensible on a device whose text extents
// are the face's own; the recording device's fixed character width is not, and the title
// blocks' fixed forms are laid out for the face.
std::vector<std::string> DeviceLegibilityFaults(const std::string& name,
                                                const std::vector<DeviceTextBox>& boxes,
                                                const RECT& frame, int overlap, bool cells = false);

// The faults not accepted for sheets of `kind` on the device road: the lines "screen/KIND" of
// tests/e2e/legibility_accepted.txt (kind, tab, regular expression, tab, why). Each accepted
// line that a fault matches is counted in *used (by its line's text) when given.
std::vector<std::string> UnacceptedScreenFaults(const std::string& kind,
                                                const std::vector<std::string>& faults,
                                                std::vector<std::string>* used = nullptr);
// The accepted lines of the device road (each "screen/KIND\tpattern\twhy").
std::vector<std::string> AcceptedScreenLines();

// Whether the checks write the open faults of the sets they check anew (ZEM_WRITE_OPEN_FAULTS=1
// in the environment) instead of holding what they find against them
// (tests/e2e/open_sheet_faults.txt, see tests/e2e/sheet_files.py); the option that tells the
// python checks so, with its leading blank, or "".
bool WriteOpenFaults();
std::string WriteOpenFaultsOption();
