// A device context for tests that records every call with its arguments.
#include "platform/testing/recording_dc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The low 24 bits as six digits, padded with zeros: the value 0xFF reads "0000FF". The top byte is
// dropped, so colours that differ only there read alike.
std::string Hex(COLORREF c) {
    char buf[16];
    snprintf(buf, sizeof(buf), "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

// A negative count gives empty quotes. Quotes and spaces inside the text are not escaped, so an
// expected string in a test must hold them as they are.
std::string Quoted(const char* text, int count) {
    std::string quoted = "\"";
    quoted.append(text, static_cast<std::size_t>(count > 0 ? count : 0)).append("\"");
    return quoted;
}

// Every number brings its own leading space, so the result joins straight onto a call's name; no
// points give "".
std::string Points(const POINT* points, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s.append(" ").append(std::to_string(points[i].x));
        s.append(" ").append(std::to_string(points[i].y));
    }
    return s;
}

std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.append(" ").append(std::to_string(v));
    return s;
}

// Advance widths of the drawing face in 1/2048 em, by CP1251 code (control codes 0).
constexpr std::uint16_t kFaceWidths[256] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196, 748,
    1771, 1109, 455,  747,  682,  2048, 1139, 1139, 1139, 2048, 2165, 682,  2069, 1193, 1749, 1472,
    1139, 455,  455,  682,  682,  717,  1139, 2048, 1139, 2048, 1856, 682,  1664, 896,  1139, 1131,
    569,  1301, 1024, 1024, 1139, 1001, 532,  1139, 1367, 1509, 1472, 1139, 1196, 0,    1509, 569,
    819,  1124, 569,  455,  842,  1180, 1100, 569,  1139, 2197, 1045, 1139, 455,  1366, 1024, 569,
    1366, 1344, 1366, 1109, 1387, 1366, 1891, 1237, 1472, 1472, 1193, 1344, 1706, 1479, 1593, 1472,
    1366, 1479, 1251, 1301, 1557, 1366, 1515, 1365, 1877, 1920, 1621, 1813, 1344, 1472, 2069, 1479,
    1139, 1173, 1088, 747,  1195, 1139, 1370, 939,  1144, 1144, 896,  1195, 1408, 1131, 1139, 1109,
    1139, 1024, 938,  1024, 1685, 1024, 1173, 1067, 1643, 1685, 1280, 1472, 1067, 1045, 1536, 1109,
};
// Turns a requested average character width into an em size: a width of 10 gives 10 / 0.441, about
// 22.7.
constexpr double kFaceAverageWidth = 0.441;  // em

}  // namespace

// The first SelectPen and SelectBrush return these as the old objects, so code that puts the old
// ones back has something real to select.
RecordingDc::RecordingDc() {
    state_.pen = CreatePen(PS_SOLID, 1, kColorBlack);
    state_.brush = CreateSolidBrush(kColorWhite);
}

std::vector<std::string> RecordingDc::CallsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : calls_) {
        // The whole name must match: "Fill" does not find "FillRect 0 0 ...". The equality test
        // catches calls recorded without arguments, such as "SaveDC".
        if (call == name || call.rfind(name + " ", 0) == 0) out.push_back(call);
    }
    return out;
}

// Sets an override that GetDeviceCaps prefers to its built-in answer. Each index is kept once, so
// a later value replaces the earlier one.
void RecordingDc::SetDeviceCap(int index, int value) {
    for (auto& cap : caps_) {
        if (cap.first == index) {
            cap.second = value;
            return;
        }
    }
    caps_.emplace_back(index, value);
}

// The sign of lfHeight is ignored here; GetTextExtentPoint32 does tell the two signs apart. No
// font, or a height of 0, counts as 20.
int RecordingDc::FontHeight() const {
    if (!state_.font.valid || state_.font.logFont.lfHeight == 0) return 20;
    return std::abs(state_.font.logFont.lfHeight);
}

int RecordingDc::CharWidth() const {
    if (state_.font.valid && state_.font.logFont.lfWidth > 0) return state_.font.logFont.lfWidth;
    // Half the height, rounded up: 15 gives 8, and the default 20 gives 10.
    return (FontHeight() + 1) / 2;
}

std::string RecordingDc::Describe(const DcPen& pen) {
    return std::to_string(pen.style) + " " + std::to_string(pen.width) + " " + Hex(pen.color);
}

std::string RecordingDc::Describe(const DcBrush& brush) {
    std::string s = std::to_string(brush.style) + " " + Hex(brush.color);
    if (brush.style == BS_HATCHED) s += " " + std::to_string(brush.hatch);
    // Only the pattern's size is written, so two patterns of equal size read the same in the
    // record.
    if (brush.style == BS_PATTERN && brush.pattern) {
        s += " " + std::to_string(brush.pattern->width) + "x" +
             std::to_string(brush.pattern->height);
    }
    return s;
}

std::string RecordingDc::Describe(const DcFont& font) {
    if (!font.valid) return "default";
    const LOGFONT& lf = font.logFont;
    // Ints starts with a space, which substr(1) removes so that callers can put their own before
    // the description. The face name is measured with a limit of 32 because it may fill its array
    // without a closing NUL.
    return Ints({lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight})
               .substr(1) +
           " " + Quoted(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, 32)));
}

std::string RecordingDc::Describe(const DcRegion& region) {
    switch (region.kind) {
        case DcRegion::Kind::Empty:
            return "empty";
        case DcRegion::Kind::Rect:
            return "rect" +
                   Ints({region.box.left, region.box.top, region.box.right, region.box.bottom});
        case DcRegion::Kind::Ellipse:
            return "ellipse" +
                   Ints({region.box.left, region.box.top, region.box.right, region.box.bottom});
        case DcRegion::Kind::Polygon:
            return std::string(region.fillMode == WINDING ? "winding" : "alternate") +
                   Points(region.points.data(), static_cast<int>(region.points.size()));
        // Combined regions are described recursively, with the mode number between the two
        // operands in brackets, as in "(rect 0 0 10 10 2 empty)". A missing operand reads as
        // "empty".
        case DcRegion::Kind::Combined:
            return "(" + (region.first ? Describe(*region.first) : std::string("empty")) + " " +
                   std::to_string(region.combineMode) + " " +
                   (region.second ? Describe(*region.second) : std::string("empty")) + ")";
    }
    return "";
}

// Like the other state setters below, this records the call even when nothing changes, and returns
// the previous value so that the caller can restore it.
DcPen RecordingDc::SelectPen(const DcPen& pen) {
    Record("SelectPen " + Describe(pen));
    DcPen old = state_.pen;
    state_.pen = pen;
    return old;
}

DcBrush RecordingDc::SelectBrush(const DcBrush& brush) {
    Record("SelectBrush " + Describe(brush));
    DcBrush old = state_.brush;
    state_.brush = brush;
    return old;
}

DcFont RecordingDc::SelectFont(const DcFont& font) {
    Record("SelectFont " + Describe(font));
    DcFont old = state_.font;
    state_.font = font;
    return old;
}

unsigned RecordingDc::SetTextAlign(unsigned align) {
    Record("SetTextAlign " + std::to_string(align));
    unsigned old = state_.textAlign;
    state_.textAlign = align;
    return old;
}

int RecordingDc::SetBkMode(int mode) {
    Record("SetBkMode " + std::to_string(mode));
    int old = state_.bkMode;
    state_.bkMode = mode;
    return old;
}

COLORREF RecordingDc::SetBkColor(COLORREF color) {
    Record("SetBkColor " + Hex(color));
    COLORREF old = state_.bkColor;
    state_.bkColor = color;
    return old;
}

COLORREF RecordingDc::SetTextColor(COLORREF color) {
    Record("SetTextColor " + Hex(color));
    COLORREF old = state_.textColor;
    state_.textColor = color;
    return old;
}

int RecordingDc::SetPolyFillMode(int mode) {
    Record("SetPolyFillMode " + std::to_string(mode));
    int old = state_.fillMode;
    state_.fillMode = mode;
    return old;
}

// The returned level is the depth of the stack after the push, so the first save gives 1.
// RestoreDC takes the same number.
int RecordingDc::SaveDC() {
    saved_.push_back(state_);
    Record("SaveDC");
    return static_cast<int>(saved_.size());
}

bool RecordingDc::RestoreDC(int level) {
    // Recorded before the level is checked, so a refused call also appears in the record.
    Record("RestoreDC " + std::to_string(level));
    int n = static_cast<int>(saved_.size());
    // Negative levels count back from the newest save: with three saved, -1 becomes 3 and -3
    // becomes 1. Level 0 is refused below.
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return false;
    state_ = saved_[level - 1];
    // Drops the restored level and every later one: after RestoreDC(2) with three saved, only the
    // first remains.
    saved_.resize(level - 1);
    return true;
}

void RecordingDc::MoveToEx(int x, int y, POINT* previous) {
    // Must come before the assignment below, or the caller would get the new position instead of
    // the old one.
    if (previous) *previous = position_;
    position_ = POINT{x, y};
    Record("MoveToEx" + Ints({x, y}));
}

void RecordingDc::LineTo(int x, int y) {
    // The end of the line becomes the current position, which the next MoveToEx hands back as the
    // previous one.
    position_ = POINT{x, y};
    Record("LineTo" + Ints({x, y}));
}

void RecordingDc::Polyline(const POINT* points, int count) {
    Record("Polyline" + Points(points, count));
}

void RecordingDc::Polygon(const POINT* points, int count) {
    Record("Polygon" + Points(points, count));
}

void RecordingDc::Rectangle(int left, int top, int right, int bottom) {
    Record("Rectangle" + Ints({left, top, right, bottom}));
}

void RecordingDc::Ellipse(int left, int top, int right, int bottom) {
    Record("Ellipse" + Ints({left, top, right, bottom}));
}

void RecordingDc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                      int yEnd) {
    Record("Arc" + Ints({left, top, right, bottom, xStart, yStart, xEnd, yEnd}));
}

COLORREF RecordingDc::SetPixel(int x, int y, COLORREF color) {
    Record("SetPixel" + Ints({x, y}) + " " + Hex(color));
    // Nothing is drawn, so the requested colour is returned unchanged.
    return color;
}

void RecordingDc::FillRect(const RECT& rect, const DcBrush& brush) {
    Record("FillRect" + Ints({rect.left, rect.top, rect.right, rect.bottom}) + " " +
           Describe(brush));
}

void RecordingDc::FillRgn(const DcRegion& region, const DcBrush& brush) {
    Record("FillRgn " + Describe(region) + " " + Describe(brush));
}

void RecordingDc::SelectClipRgn(const DcRegion* region) {
    // The state keeps only whether a clip region is set, and a null region clears that. SaveDC and
    // RestoreDC carry the flag along; the region's shape goes into the record.
    state_.clipped = region != nullptr;
    Record("SelectClipRgn " + (region ? Describe(*region) : std::string("none")));
}

void RecordingDc::DrawBitmap(int x, int y, const DcBitmap& bitmap) {
    // Records the position and size but not the pixels, so a test cannot tell two bitmaps of equal
    // size apart by this call.
    Record("DrawBitmap" + Ints({x, y, bitmap.width, bitmap.height}));
}

void RecordingDc::TextOut(int x, int y, const char* text, int count) {
    Record("TextOut" + Ints({x, y}) + " " + Quoted(text, count));
}

int RecordingDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    int height = 0;
    std::vector<DcTextLine> lines;
    // When PrepareDrawText returns true, its height is the whole answer and no DrawText is
    // recorded. It receives count, rect and height by pointer, so the record below shows them as
    // they stand after that call.
    if (PrepareDrawText(*this, text, &count, rect, format, &lines, &height)) return height;
    Record("DrawText" +
           Ints({rect->left, rect->top, rect->right, rect->bottom, static_cast<int>(format)}) +
           " " + Quoted(text ? text : "", count));
    return height;
}

// Without face widths every character is CharWidth() wide. With them, the table's widths are added
// up and scaled by the em size, so the result depends on the letters and not just on their number.
SIZE RecordingDc::GetTextExtentPoint32(const char* text, int count) {
    if (!faceWidths_ || !text || count <= 0)
        return SIZE{count > 0 ? count * CharWidth() : 0, FontHeight()};
    const LOGFONT& lf = state_.font.logFont;
    // Three sources for the em, the later ones winning: the font height divided by 1.15, a
    // negative lfHeight taken as the em itself, and a positive lfWidth divided by the face's
    // average width.
    double em = FontHeight() / 1.15;
    if (state_.font.valid && lf.lfHeight < 0) em = -lf.lfHeight;
    if (state_.font.valid && lf.lfWidth > 0) em = lf.lfWidth / kFaceAverageWidth;
    long units = 0;
    // The cast matters for Cyrillic: where char is signed, bytes from 0x80 up would otherwise
    // index before the table.
    for (int i = 0; i < count; ++i) units += kFaceWidths[static_cast<unsigned char>(text[i])];
    // Rounds up once, for the whole text: at an em of 16, one digit is 1139 * 16 / 2048 = 8.9, so
    // 9, while ten digits are 89 and not 90. The tiny subtraction keeps a floating-point error
    // from pushing an exact whole number up by one.
    return SIZE{static_cast<int>(std::ceil(units * em / 2048.0 - 1e-9)), FontHeight()};
}

TEXTMETRIC RecordingDc::GetTextMetrics() {
    TEXTMETRIC tm;
    int h = FontHeight();
    tm.tmHeight = h;
    tm.tmAscent = h * 4 / 5;
    // Taken as the remainder so that ascent and descent add up to the height despite the
    // truncation: 16 splits into 12 and 4.
    tm.tmDescent = h - tm.tmAscent;
    tm.tmAveCharWidth = CharWidth();
    tm.tmMaxCharWidth = CharWidth();
    return tm;
}

// Makes the context answer as a raster printer. Paper size, printable size and offsets are in
// device dots; dpi serves both directions and must not be 0, since it divides below.
void RecordingDc::SetPrinterPaper(int paperW, int paperH, int printW, int printH, int offX,
                                  int offY, int dpi) {
    SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    SetDeviceCap(LOGPIXELSX, dpi);
    SetDeviceCap(LOGPIXELSY, dpi);
    // Dots to millimetres at 25.4 per inch, scaled by ten to stay in integers; adding half the
    // divisor rounds to the nearest. 4960 dots at 600 dpi give 1262840 / 6000 = 210.
    SetDeviceCap(HORZSIZE, (paperW * 254 + dpi * 5) / (dpi * 10));
    SetDeviceCap(VERTSIZE, (paperH * 254 + dpi * 5) / (dpi * 10));
    SetDeviceCap(PHYSICALWIDTH, paperW);
    SetDeviceCap(PHYSICALHEIGHT, paperH);
    SetDeviceCap(HORZRES, printW);
    SetDeviceCap(VERTRES, printH);
    SetDeviceCap(PHYSICALOFFSETX, offX);
    SetDeviceCap(PHYSICALOFFSETY, offY);
}

int RecordingDc::GetDeviceCaps(int index) {
    // Overrides from SetDeviceCap come first; the switch describes a display of 1000 by 700 dots
    // at 96 dpi, and unknown indexes give 0.
    for (const auto& cap : caps_) {
        if (cap.first == index) return cap.second;
    }
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZRES:
        case PHYSICALWIDTH:
            return 1000;
        case VERTRES:
        case PHYSICALHEIGHT:
            return 700;
        case HORZSIZE:
            // The same conversion at 96 dpi, but truncated: 264 mm here and 185 mm for the height.
            return 1000 * 254 / 960;
        case VERTSIZE:
            return 700 * 254 / 960;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case BITSPIXEL:
            return 24;
        default:
            return 0;
    }
}
