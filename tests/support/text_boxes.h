// Texts as a device shows them: a recording device that keeps the box of every text from its own
// text extents and every line it draws, and the legibility faults of a sheet drawn on it (texts
// over texts, two values run together on one baseline, lines through texts, texts across the
// frame or into the title block), with the open faults of tests/e2e/open_sheet_faults.txt.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/testing/recording_dc.h"

// A text's box on the device: its four corners from the baseline's start, along the text and up
// to the font's ascent (the descent and the space above it belong to no character's body), in
// device units (y downward): the foot's start, the foot's end, the top's end, the top's start.
// `cell` for a text written into a rectangle (DrawText: the cells of the title blocks), with the
// rectangle it was given.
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

// One straight piece of a line the device drew (a curve is drawn as its chords), device units.
struct DeviceSegment {
    double a[2], b[2];
};

// A recording device whose texts also leave their boxes: TextOut by the selected font's
// escapement, the text alignment and the device's extent of the text; DrawText by the lines its
// layout gives them (DT_CALCRECT measures only). Its lines leave their segments: LineTo from the
// current point, polylines, polygons, rectangles, and ellipses and arcs as their chords, each
// drawn with a pen that draws (not a null or white one).
class TextBoxDc : public RecordingDc {
public:
    void TextOut(int x, int y, const char* text, int count) override;
    int DrawText(const char* text, int count, RECT* rect, unsigned format) override;
    void MoveToEx(int x, int y, POINT* previous = nullptr) override;
    void LineTo(int x, int y) override;
    void Polyline(const POINT* points, int count) override;
    void Polygon(const POINT* points, int count) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override;
    const std::vector<DeviceTextBox>& Boxes() const { return boxes_; }
    const std::vector<DeviceSegment>& Segments() const { return segments_; }
    void ClearBoxes() {
        boxes_.clear();
        segments_.clear();
    }

private:
    bool Draws() const;
    void Segment(double x1, double y1, double x2, double y2);
    void Curve(int left, int top, int right, int bottom, double from, double sweep);
    std::vector<DeviceTextBox> boxes_;
    std::vector<DeviceSegment> segments_;
    POINT at_{0, 0};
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

// A fault of a sheet on the device: what it is with the places of its texts (device units), and
// its key, the same without places (what the list of open faults names); UTF-8.
struct DeviceFault {
    std::string what, key;
};

// All the legibility faults of a sheet drawn on a TextBoxDc inside `frame`, with `unitsPerMm`
// device units a millimetre of paper: those of DeviceLegibilityFaults, and of the drawing's texts
// inside the frame two values (texts with a digit) on one baseline whose ink stands less than
// 0.5 mm apart, and a line through a text's core (1 mm or more of the lines the device drew
// inside its box shrunk by 0.25 mm at both ends and 0.2 mm at its foot and top; a leader that
// ends at the box, a dimension line under its value and a bubble round its number keep out of
// it). The lines of the frame are the frame's. `margin`: the title blocks carry the margin
// columns ([PARAM] DopShtamp), whose texts stand wholly outside the frame, in the binding margin.
std::vector<DeviceFault> DeviceSheetFaults(const TextBoxDc& dc, const RECT& frame,
                                           double unitsPerMm, int overlap, bool cells = false,
                                           bool margin = false);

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

// A fault one check found on a sheet of a set, for the list of open faults: the set's name, the
// kind of its sheet, the fault's key and what it is (with the sheet and the places, to report).
struct FoundFault {
    std::string set, kind, key, what;
};
// What a check found on the named sets held against the open faults the list holds for them:
// the faults found that the list lacks (their `what`), and the listed ones not found
// ("set kind: key"). With WriteOpenFaults() the list's lines of the check's sets are written
// anew from what it found instead (the list locked while it is rewritten), and both are empty.
struct OpenFaultsResult {
    std::vector<std::string> unlisted, mended;
};
OpenFaultsResult HoldAgainstOpenFaults(const std::string& check, const std::set<std::string>& sets,
                                       const std::vector<FoundFault>& found);
// The same against the list in `path`, written there when `write` is set.
OpenFaultsResult HoldAgainstOpenFaults(const std::string& check, const std::set<std::string>& sets,
                                       const std::vector<FoundFault>& found,
                                       const std::string& path, bool write);
