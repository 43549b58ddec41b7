// Drawing objects of the device context: pens, brushes, fonts and regions as plain values.
#include "platform/dc.h"

#include <algorithm>
#include <cstring>

// Makes pens, brushes, fonts and regions as plain values and lays out text in lines for a device
// context. Fonts compare field by field, the face name only up to its terminator. Combined regions
// form a tree whose bounds are found by recursion. Text goes through PrepareDrawText, which has
// LayoutDrawText break and place the lines with widths measured on the context, and then either
// returns them or also fits the rectangle to them.
bool operator==(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0;
}

DcPen CreatePen(int style, int width, COLORREF color) {
    DcPen pen;
    pen.style = style;
    // A negative width counts as 0.
    pen.width = width < 0 ? 0 : width;
    pen.color = color;
    return pen;
}

DcBrush CreateSolidBrush(COLORREF color) {
    DcBrush brush;
    brush.style = BS_SOLID;
    brush.color = color;
    return brush;
}

DcBrush CreateHatchBrush(int hatch, COLORREF color) {
    DcBrush brush;
    brush.style = BS_HATCHED;
    brush.color = color;
    brush.hatch = hatch;
    return brush;
}

DcBrush CreatePatternBrush(const DcBitmap& tile) {
    DcBrush brush;
    brush.style = BS_PATTERN;
    // Copies of the brush share this one constant bitmap, which lives as long as the last of them.
    brush.pattern = std::make_shared<const DcBitmap>(tile);
    return brush;
}

DcFont CreateFontIndirect(const LOGFONT& lf) {
    DcFont font;
    font.logFont = lf;
    // A name that fills the whole array loses its last character, so that later string calls find
    // an end.
    font.logFont.lfFaceName[sizeof(font.logFont.lfFaceName) - 1] = '\0';
    font.valid = true;
    return font;
}

namespace {

// Accepts the corners in either order: 10, 5, 0, 20 gives left 0, top 5, right 10, bottom 20.
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// An empty rectangle is left out; otherwise its zero corners would stretch the result to the
// origin.
RECT Union(const RECT& a, const RECT& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that are apart or only touch would give crossed edges, such as left 20 and right
    // 10, so the result is the zero rectangle.
    if (r.left >= r.right || r.top >= r.bottom) return RECT{};
    return r;
}

}  // namespace

DcRegion CreateRectRgn(int left, int top, int right, int bottom) {
    DcRegion region;
    region.kind = DcRegion::Kind::Rect;
    region.box = Normalized(left, top, right, bottom);
    return region;
}

DcRegion CreateEllipticRgn(int left, int top, int right, int bottom) {
    DcRegion region;
    region.kind = DcRegion::Kind::Ellipse;
    region.box = Normalized(left, top, right, bottom);
    return region;
}

DcRegion CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    DcRegion region;
    if (points == nullptr || count < 3) return region;  // fewer than three corners enclose nothing
    region.kind = DcRegion::Kind::Polygon;
    region.points.assign(points, points + count);
    // Any mode but WINDING is taken as ALTERNATE.
    region.fillMode = fillMode == WINDING ? WINDING : ALTERNATE;
    return region;
}

// RGN_COPY ignores `b` and adds no node. Otherwise both operands are copied into constant nodes,
// so later assignments to the caller's regions do not change the result.
DcRegion CombineRgn(const DcRegion& a, const DcRegion& b, int mode) {
    if (mode == RGN_COPY) return a;
    DcRegion region;
    region.kind = DcRegion::Kind::Combined;
    region.combineMode = mode;
    region.first = std::make_shared<const DcRegion>(a);
    region.second = std::make_shared<const DcRegion>(b);
    return region;
}

// The box encloses the region but need not be tight: for RGN_DIFF it is the whole box of the first
// operand, whatever the second cuts away.
RECT DcRegion::Bounds() const {
    switch (kind) {
        case Kind::Empty:
            return RECT{};
        case Kind::Rect:
        case Kind::Ellipse:
            return box;
        case Kind::Polygon: {
            // Needs at least one point; CreatePolygonRgn sets this kind only with three or more.
            RECT r{points[0].x, points[0].y, points[0].x, points[0].y};
            for (const POINT& p : points) {
                r.left = std::min(r.left, p.x);
                r.top = std::min(r.top, p.y);
                r.right = std::max(r.right, p.x);
                r.bottom = std::max(r.bottom, p.y);
            }
            return r;
        }
        case Kind::Combined: {
            RECT a = first ? first->Bounds() : RECT{};
            RECT b = second ? second->Bounds() : RECT{};
            if (combineMode == RGN_DIFF) return a;
            if (combineMode == RGN_AND) return Intersection(a, b);
            return Union(a, b);
        }
    }
    return RECT{};
}

// Measures one byte more than the text, so the terminator's own extent is counted in.
int TextWidthWithTerminator(Dc& dc, const char* text) {
    int n = static_cast<int>(strlen(text));
    return dc.GetTextExtentPoint32(text, n + 1).cx;
}

// Returns lines as offsets into `text`, with measured widths and positions, so the text must
// outlive their use. A negative `count` means text up to its terminator.
std::vector<DcTextLine> LayoutDrawText(Dc& dc, const char* text, int count, const RECT& rect,
                                       unsigned format, int* height) {
    std::vector<DcTextLine> lines;
    if (count < 0) count = text ? static_cast<int>(strlen(text)) : 0;
    // At least 1, so that lines still advance when the metrics report no height.
    const int lineHeight = std::max(1, dc.GetTextMetrics().tmHeight);
    const int boxWidth = rect.right - rect.left;
    auto width = [&](int start, int n) {
        return n > 0 ? dc.GetTextExtentPoint32(text + start, n).cx : 0;
    };
    auto addLine = [&](int start, int n) {
        // Blanks at the end of a broken line do not count.
        while (n > 0 && text[start + n - 1] == ' ') --n;
        DcTextLine line;
        line.start = start;
        line.count = n;
        line.width = width(start, n);
        lines.push_back(line);
    };

    const bool single = (format & DT_SINGLELINE) != 0;
    int pos = 0;
    // The `<=` lets empty text give one empty line, and "A\n" give two, the second empty.
    while (pos <= count) {
        // One paragraph: up to the next line end (or the end of the text).
        int end = pos;
        if (single) {
            end = count;
        } else {
            while (end < count && text[end] != '\n') ++end;
        }
        int paraEnd = end;
        // Drops the '\r' of a "\r\n" pair so that it is neither measured nor drawn.
        if (!single && paraEnd > pos && text[paraEnd - 1] == '\r') --paraEnd;
        if ((format & DT_WORDBREAK) == 0 || single) {
            addLine(pos, paraEnd - pos);
        } else {
            int lineStart = pos;
            int lineEnd = pos;  // end of the last word placed on the line
            int i = pos;
            while (i < paraEnd) {
                int wordEnd = i;
                while (wordEnd < paraEnd && text[wordEnd] == ' ') ++wordEnd;
                while (wordEnd < paraEnd && text[wordEnd] != ' ') ++wordEnd;
                // Breaks only when a word already stands on the line, so a word wider than the box
                // stays whole on its own line. With characters 10 wide and a box of 50, "aa bb cc"
                // breaks after "aa bb", which is exactly 50, and the next line starts at offset 6.
                if (lineEnd > lineStart && width(lineStart, wordEnd - lineStart) > boxWidth) {
                    addLine(lineStart, lineEnd - lineStart);
                    lineStart = lineEnd;
                    while (lineStart < paraEnd && text[lineStart] == ' ') ++lineStart;
                    lineEnd = lineStart;
                    // Measures the word again from the new line start; with nothing on that line
                    // yet it is accepted, so the loop moves on.
                    i = lineStart;
                    continue;
                }
                lineEnd = wordEnd;
                i = wordEnd;
            }
            // Also runs for an empty paragraph, which keeps blank lines in the height.
            addLine(lineStart, lineEnd - lineStart);
        }
        if (single || end >= count) break;
        pos = end + 1;
    }

    const int total = static_cast<int>(lines.size()) * lineHeight;
    int y = rect.top;
    if (single && (format & DT_VCENTER)) y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    if (single && (format & DT_BOTTOM)) y = rect.bottom - lineHeight;
    for (DcTextLine& line : lines) {
        if (format & DT_CENTER) {
            // A line wider than the box gets a start left of it and overhangs both sides.
            line.x = rect.left + (boxWidth - line.width) / 2;
        } else if (format & DT_RIGHT) {
            line.x = rect.right - line.width;
        } else {
            line.x = rect.left;
        }
        line.y = y;
        y += lineHeight;
    }
    if (height) *height = total;
    return lines;
}

// Returns true when DT_CALCRECT asks for measuring only, with `rect` fitted to the text; otherwise
// false, with `rect` unchanged. A null text is taken as empty, and a negative `count` is replaced
// by the real length.
bool PrepareDrawText(Dc& dc, const char* text, int* count, RECT* rect, unsigned format,
                     std::vector<DcTextLine>* lines, int* height) {
    if (!text) text = "";
    if (*count < 0) *count = static_cast<int>(strlen(text));
    *lines = LayoutDrawText(dc, text, *count, *rect, format, height);
    if ((format & DT_CALCRECT) == 0) return false;
    int widest = 0;
    for (const DcTextLine& line : *lines) widest = std::max(widest, line.width);
    // The left and top edges stay; the line positions were worked out in the rectangle as it was
    // before this.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + *height;
    return true;
}
