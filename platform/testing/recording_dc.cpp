// A device context for tests that records every call with its arguments.
#include "platform/testing/recording_dc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Hex(COLORREF c) {
    char buf[16];
    snprintf(buf, sizeof(buf), "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

std::string Quoted(const char* text, int count) {
    std::string quoted = "\"";
    quoted.append(text, static_cast<std::size_t>(count > 0 ? count : 0)).append("\"");
    return quoted;
}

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

}  // namespace

RecordingDc::RecordingDc() {
    state_.pen = CreatePen(PS_SOLID, 1, kColorBlack);
    state_.brush = CreateSolidBrush(kColorWhite);
}

std::vector<std::string> RecordingDc::CallsNamed(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : calls_) {
        if (call == name || call.rfind(name + " ", 0) == 0) out.push_back(call);
    }
    return out;
}

void RecordingDc::SetDeviceCap(int index, int value) {
    for (auto& cap : caps_) {
        if (cap.first == index) {
            cap.second = value;
            return;
        }
    }
    caps_.emplace_back(index, value);
}

int RecordingDc::FontHeight() const {
    if (!state_.font.valid || state_.font.logFont.lfHeight == 0) return 20;
    return std::abs(state_.font.logFont.lfHeight);
}

int RecordingDc::CharWidth() const {
    if (state_.font.valid && state_.font.logFont.lfWidth > 0) return state_.font.logFont.lfWidth;
    return (FontHeight() + 1) / 2;
}

std::string RecordingDc::Describe(const DcPen& pen) {
    return std::to_string(pen.style) + " " + std::to_string(pen.width) + " " + Hex(pen.color);
}

std::string RecordingDc::Describe(const DcBrush& brush) {
    std::string s = std::to_string(brush.style) + " " + Hex(brush.color);
    if (brush.style == BS_HATCHED) s += " " + std::to_string(brush.hatch);
    if (brush.style == BS_PATTERN && brush.pattern) {
        s += " " + std::to_string(brush.pattern->width) + "x" +
             std::to_string(brush.pattern->height);
    }
    return s;
}

std::string RecordingDc::Describe(const DcFont& font) {
    if (!font.valid) return "default";
    const LOGFONT& lf = font.logFont;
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
        case DcRegion::Kind::Combined:
            return "(" + (region.first ? Describe(*region.first) : std::string("empty")) + " " +
                   std::to_string(region.combineMode) + " " +
                   (region.second ? Describe(*region.second) : std::string("empty")) + ")";
    }
    return "";
}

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

int RecordingDc::SaveDC() {
    saved_.push_back(state_);
    Record("SaveDC");
    return static_cast<int>(saved_.size());
}

bool RecordingDc::RestoreDC(int level) {
    Record("RestoreDC " + std::to_string(level));
    int n = static_cast<int>(saved_.size());
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return false;
    state_ = saved_[level - 1];
    saved_.resize(level - 1);
    return true;
}

void RecordingDc::MoveToEx(int x, int y, POINT* previous) {
    if (previous) *previous = position_;
    position_ = POINT{x, y};
    Record("MoveToEx" + Ints({x, y}));
}

void RecordingDc::LineTo(int x, int y) {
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
    state_.clipped = region != nullptr;
    Record("SelectClipRgn " + (region ? Describe(*region) : std::string("none")));
}

void RecordingDc::DrawBitmap(int x, int y, const DcBitmap& bitmap) {
    Record("DrawBitmap" + Ints({x, y, bitmap.width, bitmap.height}));
}

void RecordingDc::TextOut(int x, int y, const char* text, int count) {
    Record("TextOut" + Ints({x, y}) + " " + Quoted(text, count));
}

int RecordingDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    int height = 0;
    std::vector<DcTextLine> lines;
    if (PrepareDrawText(*this, text, &count, rect, format, &lines, &height)) return height;
    Record("DrawText" +
           Ints({rect->left, rect->top, rect->right, rect->bottom, static_cast<int>(format)}) +
           " " + Quoted(text ? text : "", count));
    return height;
}

SIZE RecordingDc::GetTextExtentPoint32(const char* text, int count) {
    (void)text;
    return SIZE{count > 0 ? count * CharWidth() : 0, FontHeight()};
}

TEXTMETRIC RecordingDc::GetTextMetrics() {
    TEXTMETRIC tm;
    int h = FontHeight();
    tm.tmHeight = h;
    tm.tmAscent = h * 4 / 5;
    tm.tmDescent = h - tm.tmAscent;
    tm.tmAveCharWidth = CharWidth();
    tm.tmMaxCharWidth = CharWidth();
    return tm;
}

void RecordingDc::SetPrinterPaper(int paperW, int paperH, int printW, int printH, int offX,
                                  int offY, int dpi) {
    SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    SetDeviceCap(LOGPIXELSX, dpi);
    SetDeviceCap(LOGPIXELSY, dpi);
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
