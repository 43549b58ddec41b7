// A device turned by a quarter for sheets of the other orientation on a printer's paper.
#include "output/rotated_dc.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Lets callers draw on a page turned by 90 degrees: the ToPaper overloads turn points, rectangles,
// point lists and regions before the call goes on to Paper(). Text turns through its font instead:
// SelectFont gives the paper a copy with 900 tenths of a degree added, modulo 3600, while font_
// keeps the font as asked. clip_ likewise holds the clip in page coordinates. Both stand beside
// the paper's own state, so SaveDC and RestoreDC keep a stack of them in step with the paper's
// levels.
int TurnedAngle(int tenths) { return (tenths + 900) % 3600; }

}  // namespace

RotatedDc::RotatedDc(Dc& paper)
    : ForwardingDc(paper), height_(paper.GetDeviceCaps(VERTRES)), font_(paper.CurrentFont()) {}

// With H = 3000, page point (100, 50) lands at (50, 2900): going right on the page goes up the
// paper. MoveToEx and DrawBitmap write this mapping out themselves and have to change with it.
POINT RotatedDc::ToPaper(int x, int y) const { return POINT{y, height_ - x}; }

RECT RotatedDc::ToPaper(const RECT& r) const {
    // The page's left edge gets the larger paper y, so the corners come out of order and min and
    // max sort them. With H = 3000, {100, 50, 300, 80} gives (50, 2900) and (80, 2700), hence {50,
    // 2700, 80, 2900}.
    const POINT a = ToPaper(r.left, r.top);
    const POINT b = ToPaper(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<POINT> RotatedDc::ToPaper(const POINT* points, int count) const {
    std::vector<POINT> out;
    out.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) out.push_back(ToPaper(points[i].x, points[i].y));
    return out;
}

DcRegion RotatedDc::ToPaper(const DcRegion& region) const {
    DcRegion out = region;
    switch (region.kind) {
        case DcRegion::Kind::Empty:
            break;
        case DcRegion::Kind::Rect:
        case DcRegion::Kind::Ellipse:
            out.box = ToPaper(region.box);
            break;
        case DcRegion::Kind::Polygon:
            out.points = ToPaper(region.points.data(), static_cast<int>(region.points.size()));
            break;
        case DcRegion::Kind::Combined:
            // The operands are shared and const, so each is turned recursively into a new node and
            // the caller's region stays unchanged. A null operand stays null.
            if (region.first) out.first = std::make_shared<const DcRegion>(ToPaper(*region.first));
            if (region.second) {
                out.second = std::make_shared<const DcRegion>(ToPaper(*region.second));
            }
            break;
    }
    return out;
}

DcFont RotatedDc::SelectFont(const DcFont& font) {
    // The caller gets back the font it asked for before, not the turned one on the paper, so
    // selecting it again adds the quarter turn once and not twice.
    DcFont previous = font_;
    font_ = font;
    DcFont turned = font;
    if (turned.valid) {
        turned.logFont.lfEscapement = TurnedAngle(font.logFont.lfEscapement);
        turned.logFont.lfOrientation = TurnedAngle(font.logFont.lfOrientation);
    } else {
        // The device's default font turned as well.
        turned = CreateFontIndirect(LOGFONT{});
        turned.logFont.lfEscapement = turned.logFont.lfOrientation = 900;
    }
    Paper().SelectFont(turned);
    return previous;
}

int RotatedDc::SaveDC() {
    const int level = Paper().SaveDC();
    saved_.push_back(Saved{level, font_, clip_});
    return level;
}

bool RotatedDc::RestoreDC(int level) {
    if (!Paper().RestoreDC(level)) return false;
    auto it = level < 0 ? (saved_.empty() ? saved_.end() : saved_.end() - 1)
                        : std::find_if(saved_.begin(), saved_.end(),
                                       [level](const Saved& s) { return s.level == level; });
    if (it != saved_.end()) {
        font_ = it->font;
        clip_ = it->clip;
        // Restoring a level also discards those saved after it, as in GDI. The font and clip are
        // read first because the erase invalidates the iterator.
        saved_.erase(it, saved_.end());
    }
    return true;
}

void RotatedDc::MoveToEx(int x, int y, POINT* previous) {
    POINT before;
    const POINT p = ToPaper(x, y);
    Paper().MoveToEx(p.x, p.y, &before);
    if (previous) *previous = POINT{height_ - before.y, before.x};
}

void RotatedDc::LineTo(int x, int y) {
    const POINT p = ToPaper(x, y);
    Paper().LineTo(p.x, p.y);
}

void RotatedDc::Polyline(const POINT* points, int count) {
    const std::vector<POINT> p = ToPaper(points, count);
    Paper().Polyline(p.data(), count);
}

void RotatedDc::Polygon(const POINT* points, int count) {
    const std::vector<POINT> p = ToPaper(points, count);
    Paper().Polygon(p.data(), count);
}

void RotatedDc::Rectangle(int left, int top, int right, int bottom) {
    const RECT r = ToPaper(RECT{left, top, right, bottom});
    Paper().Rectangle(r.left, r.top, r.right, r.bottom);
}

void RotatedDc::Ellipse(int left, int top, int right, int bottom) {
    const RECT r = ToPaper(RECT{left, top, right, bottom});
    Paper().Ellipse(r.left, r.top, r.right, r.bottom);
}

void RotatedDc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                    int yEnd) {
    // A quarter turn keeps the arc's counter-clockwise sense.
    const RECT r = ToPaper(RECT{left, top, right, bottom});
    // These points only give directions from the ellipse's centre, so they are turned singly and,
    // unlike the box, not sorted. Exchanging them would draw the rest of the ellipse.
    const POINT s = ToPaper(xStart, yStart);
    const POINT e = ToPaper(xEnd, yEnd);
    Paper().Arc(r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
}

COLORREF RotatedDc::SetPixel(int x, int y, COLORREF color) {
    const POINT p = ToPaper(x, y);
    return Paper().SetPixel(p.x, p.y, color);
}

void RotatedDc::FillRect(const RECT& rect, const DcBrush& brush) {
    Paper().FillRect(ToPaper(rect), brush);
}

void RotatedDc::FillRgn(const DcRegion& region, const DcBrush& brush) {
    Paper().FillRgn(ToPaper(region), brush);
}

void RotatedDc::SelectClipRgn(const DcRegion* region) {
    if (!region) {
        clip_.reset();
        Paper().SelectClipRgn(nullptr);
        return;
    }
    // Kept unturned, because DrawText intersects it with a box in page coordinates and the result
    // is turned here again.
    clip_ = *region;
    const DcRegion turned = ToPaper(*region);
    Paper().SelectClipRgn(&turned);
}

void RotatedDc::DrawBitmap(int x, int y, const DcBitmap& bitmap) {
    // Column i of the turned picture is row i of the picture, read from its right end.
    DcBitmap turned;
    turned.width = bitmap.height;
    turned.height = bitmap.width;
    turned.pixels.resize(bitmap.pixels.size());
    for (int sy = 0; sy < bitmap.height; ++sy) {
        for (int sx = 0; sx < bitmap.width; ++sx) {
            turned.pixels[(bitmap.width - 1 - sx) * turned.width + sy] =
                bitmap.pixels[sy * bitmap.width + sx];
        }
    }
    // The picture's last column lies highest on the paper and gives the top row. With H = 3000, x
    // = 100 and a width of 3 that is 2898, and column 0 falls on row 2900, where ToPaper puts x =
    // 100.
    Paper().DrawBitmap(y, height_ - x - bitmap.width + 1, turned);
}

void RotatedDc::TextOut(int x, int y, const char* text, int count) {
    const POINT p = ToPaper(x, y);
    Paper().TextOut(p.x, p.y, text, count);
}

int RotatedDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    std::vector<DcTextLine> lines;
    int height = 0;
    if (PrepareDrawText(*this, text, &count, rect, format, &lines, &height)) return height;
    const int saved = SaveDC();
    if (!(format & DT_NOCLIP)) {
        DcRegion box = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
        // SelectClipRgn replaces the clip, so the caller's own has to be intersected in, or text
        // could show outside it.
        if (clip_) box = CombineRgn(*clip_, box, RGN_AND);
        SelectClipRgn(&box);
    }
    SetTextAlign(TA_LEFT | TA_TOP);
    for (const DcTextLine& line : lines) TextOut(line.x, line.y, text + line.start, line.count);
    RestoreDC(saved);
    return height;
}

SIZE RotatedDc::GetTextExtentPoint32(const char* text, int count) {
    // Measured along the text in the font as asked: the extent does not turn with the page.
    const DcFont turned = Paper().SelectFont(font_);
    const SIZE size = Paper().GetTextExtentPoint32(text, count);
    Paper().SelectFont(turned);
    return size;
}

int RotatedDc::GetDeviceCaps(int index) {
    switch (index) {
        case HORZRES:
            return Paper().GetDeviceCaps(VERTRES);
        case VERTRES:
            return Paper().GetDeviceCaps(HORZRES);
        case HORZSIZE:
            return Paper().GetDeviceCaps(VERTSIZE);
        case VERTSIZE:
            return Paper().GetDeviceCaps(HORZSIZE);
        case LOGPIXELSX:
            return Paper().GetDeviceCaps(LOGPIXELSY);
        case LOGPIXELSY:
            return Paper().GetDeviceCaps(LOGPIXELSX);
        case PHYSICALWIDTH:
            return Paper().GetDeviceCaps(PHYSICALHEIGHT);
        case PHYSICALHEIGHT:
            return Paper().GetDeviceCaps(PHYSICALWIDTH);
        // A paper 3400 high with 3200 printable and a top offset of 80 gives 3400 - 3200 - 80 =
        // 120.
        case PHYSICALOFFSETX:
            // The turned page's left margin is the paper's bottom margin.
            return Paper().GetDeviceCaps(PHYSICALHEIGHT) - Paper().GetDeviceCaps(VERTRES) -
                   Paper().GetDeviceCaps(PHYSICALOFFSETY);
        case PHYSICALOFFSETY:
            return Paper().GetDeviceCaps(PHYSICALOFFSETX);
        default:
            return Paper().GetDeviceCaps(index);
    }
}
