// The device context over wxDC: screen, printer and memory bitmaps (saved as PNG).
#include "platform/wx/wx_dc.h"

#include <wx/image.h>
#include <wx/region.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/cp1251.h"
#include "platform/wx/wx_text.h"

namespace {

constexpr double kPi = 3.141592653589793;

wxColour ToWxColour(COLORREF c) { return wxColour(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

COLORREF FromWxColour(const wxColour& c) { return MakeColor(c.Red(), c.Green(), c.Blue()); }

// GDI draws the styled patterns only with thin pens; dash lengths in pixels.
wxDash kDash[] = {18, 6};
wxDash kDot[] = {3, 3};
wxDash kDashDot[] = {9, 6, 3, 6};
wxDash kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// A width of 0 becomes 1, and only pens of width 0 or 1 get a dash pattern; a wider pen comes out
// solid whatever its style. PS_INSIDEFRAME ends up solid too, its inset being the work of
// FrameBox.
wxPen ToWxPen(const DcPen& p) {
    if (p.style == PS_NULL) return *wxTRANSPARENT_PEN;
    wxPen pen(ToWxColour(p.color), std::max(1, p.width), wxPENSTYLE_SOLID);
    if (p.width <= 1) {
        auto dashes = [&](wxDash* d, int n) {
            pen.SetStyle(wxPENSTYLE_USER_DASH);
            // The pen keeps the pointer to the dashes, not a copy, so the arrays have to outlive
            // the pens made here; that is why they stand at namespace scope.
            pen.SetDashes(n, d);
        };
        switch (p.style) {
            case PS_DASH:
                dashes(kDash, 2);
                break;
            case PS_DOT:
                dashes(kDot, 2);
                break;
            case PS_DASHDOT:
                dashes(kDashDot, 4);
                break;
            case PS_DASHDOTDOT:
                dashes(kDashDotDot, 6);
                break;
            default:
                break;
        }
    }
    return pen;
}

wxBrushStyle HatchStyle(int hatch) {
    switch (hatch) {
        case HS_HORIZONTAL:
            return wxBRUSHSTYLE_HORIZONTAL_HATCH;
        case HS_VERTICAL:
            return wxBRUSHSTYLE_VERTICAL_HATCH;
        case HS_FDIAGONAL:
            return wxBRUSHSTYLE_FDIAGONAL_HATCH;
        case HS_BDIAGONAL:
            return wxBRUSHSTYLE_BDIAGONAL_HATCH;
        case HS_CROSS:
            return wxBRUSHSTYLE_CROSS_HATCH;
        default:
            return wxBRUSHSTYLE_CROSSDIAG_HATCH;
    }
}

// This only prepares the brush of the wxDC. Figures and rectangles with a BS_PATTERN brush are
// filled by FillRgn, which lays the tiles itself. A pattern without pixels to show, like a style
// not listed, fills nothing.
wxBrush ToWxBrush(const DcBrush& b) {
    switch (b.style) {
        case BS_SOLID:
            return wxBrush(ToWxColour(b.color));
        case BS_HATCHED:
            return wxBrush(ToWxColour(b.color), HatchStyle(b.hatch));
        case BS_PATTERN:
            if (b.pattern && b.pattern->width > 0 && b.pattern->height > 0) {
                return wxBrush(ToWxBitmap(*b.pattern));
            }
            return *wxTRANSPARENT_BRUSH;
        default:
            return *wxTRANSPARENT_BRUSH;
    }
}

// The installed face for a face name of the drawings: the Cyrillic variants of the Windows faces
// are the faces themselves.
wxString FaceOf(const char* face, bool* symbol) {
    // The length is bounded by the size of the field, because a name that fills it may have no
    // terminating zero.
    std::string name(face, strnlen(face, sizeof(LOGFONT::lfFaceName)));
    *symbol = name == "Symbol";
    // Symbol text is drawn with Arial, after TextOf has turned its bytes into Unicode through
    // SymbolChar. An empty name gets Arial as well, but its text is converted as ordinary text.
    if (*symbol || name.empty()) return "Arial";
    for (const char* suffix : {" Cyr", " CYR", " cyr"}) {
        size_t n = strlen(suffix);
        // "Arial Cyr" has 9 characters and the suffix 4, so the comparison starts at 5 and leaves
        // "Arial". A name that is nothing but the suffix is kept, so the face never becomes empty.
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
            name.erase(name.size() - n);
        }
    }
    return ToWx(name);
}

wxFont ToWxFont(const DcFont& font, bool* symbol) {
    LOGFONT lf;
    if (font.valid) lf = font.logFont;
    wxString face = FaceOf(lf.lfFaceName, symbol);
    // A negative height is the character (em) height; a positive one the cell height, about
    // 1.15 em in the drawing faces.
    int em = lf.lfHeight < 0 ? -lf.lfHeight : static_cast<int>(std::lround(lf.lfHeight / 1.15));
    // Zero asks for a default size, taken as 13 pixels. Otherwise a height of -12 gives an em of
    // 12, and a height of 23 gives 23 / 1.15 = 20.
    if (lf.lfHeight == 0) em = 13;
    em = std::max(1, em);
    // The size is given in pixels, not points, so it does not change with the resolution of the
    // device; the width 0 leaves the character width to the face.
    wxFontInfo info(wxSize(0, em));
    info.FaceName(face).Italic(lf.lfItalic != 0).Underlined(lf.lfUnderline != 0);
    info.Strikethrough(lf.lfStrikeOut != 0);
    // Zero or less means no weight was asked for. The rest is held to 1..1000, the range of
    // numeric font weights.
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp(static_cast<int>(lf.lfWeight), 1, 1000);
    info.Weight(weight);
    return wxFont(info);
}

// The characters of the Symbol face that the drawings use, as Unicode; letters are Greek.
wchar_t SymbolChar(unsigned char c) {
    // Both tables are indexed by the letter's distance from A, so each must keep exactly 26
    // characters in this order: 'W' is at 22 and gives the capital omega.
    static const wchar_t kGreekUpper[] = L"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const wchar_t kGreekLower[] = L"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    if (c >= 'A' && c <= 'Z') return kGreekUpper[c - 'A'];
    if (c >= 'a' && c <= 'z') return kGreekLower[c - 'a'];
    switch (c) {
        case 0xC6:
            return L'\u2205';  // the diameter sign
        case 0xB0:
            return L'\u00B0';
        case 0xB1:
            return L'\u00B1';
        case 0xB4:
            return L'\u00D7';
        case 0xB8:
            return L'\u00F7';
        case 0xB3:
            return L'\u2265';
        case 0xA3:
            return L'\u2264';
        case 0xB9:
            return L'\u2260';
        case 0xBB:
            return L'\u2248';
        case 0xD6:
            return L'\u221A';
        case 0xA5:
            return L'\u221E';
        case 0xC5:
            return L'\u2295';
        case 0xAE:
            return L'\u2192';
        default:
            // Digits, punctuation and the codes not listed keep their number as the Unicode
            // character.
            return static_cast<wchar_t>(c);
    }
}

}  // namespace

// Pixels are read row by row from the top, without padding between rows. A pixel array shorter
// than width times height is completed with white, and a size of zero or less still gives a
// picture of one pixel, since an image cannot be empty.
wxBitmap ToWxBitmap(const DcBitmap& bitmap) {
    wxImage image(std::max(1, bitmap.width), std::max(1, bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            size_t i = static_cast<size_t>(y) * bitmap.width + x;
            COLORREF c = i < bitmap.pixels.size() ? bitmap.pixels[i] : kColorWhite;
            image.SetRGB(x, y, ColorRed(c), ColorGreen(c), ColorBlue(c));
        }
    }
    return wxBitmap(image);
}

// The wxDC is held by reference and must outlive this object. From here on state_ is the record of
// what is selected and the wxDC only follows it: a method that borrows the pen, brush or clip of
// the wxDC has to put it back with the matching Apply method.
WxDc::WxDc(wxDC& dc, int technology) : dc_(dc), technology_(technology) {
    state_.pen = CreatePen(PS_SOLID, 1, kColorBlack);
    state_.brush = CreateSolidBrush(kColorWhite);
    ApplyPen();
    ApplyBrush(state_.brush);
    ApplyFont();
    ApplyTextModes();
}

// The wxDC lives on after this object, so it is left without the pen, brush, font and clip that
// were set for the drawing.
WxDc::~WxDc() {
    dc_.SetPen(wxNullPen);
    dc_.SetBrush(wxNullBrush);
    dc_.SetFont(wxNullFont);
    dc_.DestroyClippingRegion();
}

// A value set here takes precedence over the device's own in GetDeviceCaps; setting the same index
// again replaces the earlier value.
void WxDc::SetDeviceCap(int index, int value) {
    for (auto& cap : caps_) {
        if (cap.first == index) {
            cap.second = value;
            return;
        }
    }
    caps_.emplace_back(index, value);
}

// Converts exactly `count` bytes, with no need of a terminating zero. Zero bytes inside the text
// become spaces, so they neither end the string nor shorten it.
wxString WxDc::TextOf(const char* text, int count) const {
    if (!text || count <= 0) return wxString();
    if (symbolFace_) {
        wxString s;
        for (int i = 0; i < count; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            s += c == 0 ? wchar_t(' ') : SymbolChar(c);
        }
        return s;
    }
    std::string bytes(text, text + count);
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    return ToWx(bytes);
}

void WxDc::ApplyPen() { dc_.SetPen(ToWxPen(state_.pen)); }

// The brush is a parameter, so that FillRect and FillRgn can put a passing brush on the wxDC while
// state_.brush stays as selected.
void WxDc::ApplyBrush(const DcBrush& brush) { dc_.SetBrush(ToWxBrush(brush)); }

// This also refreshes symbolFace_, by which TextOf chooses the conversion; a font set on the wxDC
// by another way would leave the two out of step.
void WxDc::ApplyFont() { dc_.SetFont(ToWxFont(state_.font, &symbolFace_)); }

void WxDc::ApplyTextModes() {
    dc_.SetTextForeground(ToWxColour(state_.textColor));
    dc_.SetTextBackground(ToWxColour(state_.bkColor));
    dc_.SetBackgroundMode(state_.bkMode == OPAQUE ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

namespace {

wxRegion ToWxRegion(const DcRegion& r) {
    switch (r.kind) {
        case DcRegion::Kind::Empty:
            return wxRegion();
        case DcRegion::Kind::Rect:
            // The right and bottom edges lie outside the region: a box from 10 to 30 is 20 pixels
            // wide.
            return wxRegion(r.box.left, r.box.top, r.box.right - r.box.left,
                            r.box.bottom - r.box.top);
        case DcRegion::Kind::Ellipse: {
            // The ellipse as a polygon fine enough for drawing sizes.
            const double cx = (r.box.left + r.box.right) / 2.0;
            const double cy = (r.box.top + r.box.bottom) / 2.0;
            const double rx = (r.box.right - r.box.left) / 2.0;
            const double ry = (r.box.bottom - r.box.top) / 2.0;
            if (rx <= 0 || ry <= 0) return wxRegion();
            std::vector<wxPoint> pts;
            // With 72 points the step is 5 degrees; at a radius of 100 pixels the chords stray
            // from the curve by about 0.1 pixel.
            const int n = 72;
            for (int i = 0; i < n; ++i) {
                double a = 2 * kPi * i / n;
                pts.emplace_back(static_cast<int>(std::lround(cx + rx * cos(a))),
                                 static_cast<int>(std::lround(cy + ry * sin(a))));
            }
            return wxRegion(pts.size(), pts.data(), wxODDEVEN_RULE);
        }
        case DcRegion::Kind::Polygon: {
            std::vector<wxPoint> pts;
            for (const POINT& p : r.points) pts.emplace_back(p.x, p.y);
            return wxRegion(pts.size(), pts.data(),
                            r.fillMode == WINDING ? wxWINDING_RULE : wxODDEVEN_RULE);
        }
        // The operands are built by recursion, a missing one being a default region. The result is
        // collected in `a`, so for RGN_DIFF the order counts: the second is taken away from the
        // first.
        case DcRegion::Kind::Combined: {
            wxRegion a = r.first ? ToWxRegion(*r.first) : wxRegion();
            wxRegion b = r.second ? ToWxRegion(*r.second) : wxRegion();
            switch (r.combineMode) {
                case RGN_AND:
                    a.Intersect(b);
                    break;
                case RGN_XOR:
                    a.Xor(b);
                    break;
                case RGN_DIFF:
                    a.Subtract(b);
                    break;
                default:
                    a.Union(b);
                    break;
            }
            return a;
        }
    }
    return wxRegion();
}

}  // namespace

// wxDC intersects a new clipping region with the one in force, so the old one has to go first, or
// the clip could only shrink. Without a clip in state_ the whole surface is open again.
void WxDc::ApplyClip() {
    dc_.DestroyClippingRegion();
    if (state_.clip) dc_.SetDeviceClippingRegion(ToWxRegion(*state_.clip));
}

// The previous pen is returned by value, so a caller can select it again when done; SelectBrush
// and SelectFont work the same way.
DcPen WxDc::SelectPen(const DcPen& pen) {
    DcPen old = state_.pen;
    state_.pen = pen;
    ApplyPen();
    return old;
}

DcBrush WxDc::SelectBrush(const DcBrush& brush) {
    DcBrush old = state_.brush;
    state_.brush = brush;
    ApplyBrush(brush);
    return old;
}

DcFont WxDc::SelectFont(const DcFont& font) {
    DcFont old = state_.font;
    state_.font = font;
    ApplyFont();
    return old;
}

// The alignment has no counterpart on the wxDC: it is only recorded, and TextOut works it out for
// each text.
unsigned WxDc::SetTextAlign(unsigned align) {
    unsigned old = state_.textAlign;
    state_.textAlign = align;
    return old;
}

int WxDc::SetBkMode(int mode) {
    int old = state_.bkMode;
    state_.bkMode = mode;
    ApplyTextModes();
    return old;
}

COLORREF WxDc::SetBkColor(COLORREF color) {
    COLORREF old = state_.bkColor;
    state_.bkColor = color;
    ApplyTextModes();
    return old;
}

COLORREF WxDc::SetTextColor(COLORREF color) {
    COLORREF old = state_.textColor;
    state_.textColor = color;
    ApplyTextModes();
    return old;
}

// Only recorded as well; Polygon reads it when it draws, both for the fill and for the region of a
// pattern.
int WxDc::SetPolyFillMode(int mode) {
    int old = state_.fillMode;
    state_.fillMode = mode;
    return old;
}

// Returns the number of saved states, which is also the level that brings this one back through
// RestoreDC.
int WxDc::SaveDC() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool WxDc::RestoreDC(int level) {
    int n = static_cast<int>(saved_.size());
    // A negative level counts back from the latest: with 3 states saved, -1 gives 3 and -3 gives
    // 1. Zero, or a level beyond the saved ones, is refused and changes nothing.
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return false;
    state_ = saved_[level - 1];
    // The restored level goes away together with those saved after it: restoring level 2 of 3
    // leaves one. The state is copied out first, since this destroys it.
    saved_.resize(level - 1);
    Reapply();
    return true;
}

void WxDc::Reapply() {
    ApplyPen();
    ApplyBrush(state_.brush);
    ApplyFont();
    ApplyTextModes();
    ApplyClip();
}

// The current position is kept here and not on the wxDC; LineTo starts from it, and TextOut uses
// and moves it under TA_UPDATECP.
void WxDc::MoveToEx(int x, int y, POINT* previous) {
    if (previous) *previous = position_;
    position_ = POINT{x, y};
}

void WxDc::LineTo(int x, int y) {
    // A null pen draws nothing, but the position still moves, so that the next line starts at the
    // right place.
    if (state_.pen.style != PS_NULL) dc_.DrawLine(position_.x, position_.y, x, y);
    position_ = POINT{x, y};
}

void WxDc::Polyline(const POINT* points, int count) {
    if (!points || count < 2 || state_.pen.style == PS_NULL) return;
    std::vector<wxPoint> pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    dc_.DrawLines(static_cast<int>(pts.size()), pts.data());
}

// `draw` issues the wxDC call of the figure and may run twice, so it must have no other effect;
// `shape` is the same figure as a region, used only for pattern fills.
template <class Draw>
void WxDc::DrawFigure(Draw draw, const DcRegion& shape) {
    if (state_.brush.style == BS_PATTERN) {
        // The tiles are laid from the device origin; the outline follows without fill.
        FillRgn(shape, state_.brush);
        // FillRgn has already put back the clip of state_, so the outline is not cut at the
        // shape's edge. The transparent brush keeps it from covering the tiles.
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
        draw();
        ApplyBrush(state_.brush);
        return;
    }
    // Two passes: the figure is first filled with the background colour and no outline, then drawn
    // again below with the hatch and the pen over it.
    if (state_.brush.style == BS_HATCHED && state_.bkMode == OPAQUE) {
        // The gaps of a hatch show the background colour.
        dc_.SetPen(*wxTRANSPARENT_PEN);
        dc_.SetBrush(wxBrush(ToWxColour(state_.bkColor)));
        draw();
        ApplyPen();
        ApplyBrush(state_.brush);
    }
    draw();
}

void WxDc::Polygon(const POINT* points, int count) {
    if (!points || count < 2) return;
    std::vector<wxPoint> pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x, points[i].y);
    const wxPolygonFillMode mode = state_.fillMode == WINDING ? wxWINDING_RULE : wxODDEVEN_RULE;
    DrawFigure([&] { dc_.DrawPolygon(static_cast<int>(pts.size()), pts.data(), 0, 0, mode); },
               CreatePolygonRgn(points, count, state_.fillMode));
}

namespace {

// An inside-frame pen keeps the whole line within the figure's box.
RECT FrameBox(int left, int top, int right, int bottom, const DcPen& pen) {
    // The corners may come in any order; sorting them gives the callers a width and height that
    // are not negative.
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
           std::max(top, bottom)};
    if (pen.style == PS_INSIDEFRAME && pen.width > 1) {
        // The line is centred on the edge, so the box shrinks by half the pen: with width 4 a side
        // at 0 moves to 2, and the line covers 0 to 4.
        int in = pen.width / 2;
        r.left += in;
        r.top += in;
        r.right -= in;
        r.bottom -= in;
    }
    return r;
}

}  // namespace

void WxDc::Rectangle(int left, int top, int right, int bottom) {
    RECT r = FrameBox(left, top, right, bottom, state_.pen);
    DrawFigure([&] { dc_.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top); },
               CreateRectRgn(r.left, r.top, r.right, r.bottom));
}

void WxDc::Ellipse(int left, int top, int right, int bottom) {
    RECT r = FrameBox(left, top, right, bottom, state_.pen);
    DrawFigure([&] { dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top); },
               CreateEllipticRgn(r.left, r.top, r.right, r.bottom));
}

void WxDc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
               int yEnd) {
    if (state_.pen.style == PS_NULL) return;
    RECT r = FrameBox(left, top, right, bottom, state_.pen);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // At least half a pixel, so that a box without width or height does not lead to a division by
    // zero below.
    const double rx = std::max(0.5, std::abs(right - left) / 2.0);
    const double ry = std::max(0.5, std::abs(bottom - top) / 2.0);
    // Where the two rays (counter-clockwise as seen, y grows downward) meet the ellipse, as the
    // angles of the ellipse's own parameter: wx stretches a circle to the box, so it takes those
    // rather than the angles of the rays (they differ on an ellipse off its axes).
    double a = atan2(-(yStart - cy) / ry, (xStart - cx) / rx) * 180.0 / kPi;
    // Example: in the box 0, 0, 200, 100 the centre is 100, 50 and the radii are 100 and 50. A ray
    // through 200, 0 gives atan2(1, 1) = 45 degrees, while the ray itself rises by only about 27.
    double b = atan2(-(yEnd - cy) / ry, (xEnd - cx) / rx) * 180.0 / kPi;
    // wxDC would fill the arc with its brush, and an arc here is only a line.
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    // Equal directions mean the whole ellipse, not an arc of no length.
    if (std::fabs(a - b) < 1e-9) {
        dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else {
        // The arc runs counter-clockwise from `a` to `b`, and atan2 gives angles from -180 to 180.
        // From 90 to -90 the end becomes 270, so the arc passes through the left side.
        if (b < a) b += 360.0;
        dc_.DrawEllipticArc(r.left, r.top, r.right - r.left, r.bottom - r.top, a, b);
    }
    ApplyBrush(state_.brush);
}

COLORREF WxDc::SetPixel(int x, int y, COLORREF color) {
    // A point takes the colour of the pen, so a pen of that colour is borrowed and the selected
    // one put back after it.
    dc_.SetPen(wxPen(ToWxColour(color), 1));
    dc_.DrawPoint(x, y);
    ApplyPen();
    return color;
}

void WxDc::FillRect(const RECT& rect, const DcBrush& brush) {
    if (brush.style == BS_PATTERN) {
        // Patterns go through FillRgn so that their tiles line up with those of the neighbouring
        // fills.
        FillRgn(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom), brush);
        return;
    }
    dc_.SetPen(*wxTRANSPARENT_PEN);
    ApplyBrush(brush);
    dc_.DrawRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    ApplyPen();
    ApplyBrush(state_.brush);
}

// Paints by clipping: the region becomes the clip of the wxDC, its bounding box is covered with
// the brush, and the clip of state_ is put back at the end.
void WxDc::FillRgn(const DcRegion& region, const DcBrush& brush) {
    wxRegion shape = ToWxRegion(region);
    if (shape.IsEmpty()) return;
    // The shape is about to replace the clip on the wxDC, so the selected clip has to be worked
    // into it here.
    if (state_.clip) shape.Intersect(ToWxRegion(*state_.clip));
    if (shape.IsEmpty()) return;
    wxRect box = shape.GetBox();
    dc_.DestroyClippingRegion();
    dc_.SetDeviceClippingRegion(shape);
    if (brush.style == BS_PATTERN) {
        if (brush.pattern && brush.pattern->width > 0 && brush.pattern->height > 0) {
            // Tiles of the pattern, repeated into a larger picture to need fewer copies.
            const DcBitmap& tile = *brush.pattern;
            // An 8 by 8 tile is repeated 8 times each way into 64 by 64; a tile wider than 64
            // gives 0 here and is raised to a single copy.
            const int rx = std::max(1, 64 / tile.width);
            const int ry = std::max(1, 64 / tile.height);
            DcBitmap big;
            big.width = tile.width * rx;
            big.height = tile.height * ry;
            big.pixels.resize(static_cast<size_t>(big.width) * big.height);
            for (int y = 0; y < big.height; ++y) {
                for (int x = 0; x < big.width; ++x) {
                    size_t i = static_cast<size_t>(y % tile.height) * tile.width + x % tile.width;
                    big.pixels[static_cast<size_t>(y) * big.width + x] =
                        i < tile.pixels.size() ? tile.pixels[i] : kColorWhite;
                }
            }
            wxBitmap picture = ToWxBitmap(big);
            // Rounds down to a multiple of the step, for negative values too: 70 with step 64
            // gives 64, and -5 gives -64. Plain division would give 0 for -5 and leave a strip
            // without tiles.
            auto floorTo = [](int v, int step) {
                return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step;
            };
            // Starting at multiples of the picture's size, not at the box, keeps the pattern
            // continuous between separate fills.
            for (int y = floorTo(box.y, big.height); y < box.y + box.height; y += big.height) {
                for (int x = floorTo(box.x, big.width); x < box.x + box.width; x += big.width) {
                    dc_.DrawBitmap(picture, x, y, false);
                }
            }
        }
    } else {
        dc_.SetPen(*wxTRANSPARENT_PEN);
        ApplyBrush(brush);
        // One pixel more on each side makes sure that the edges of the box are covered; the clip
        // cuts off the excess.
        dc_.DrawRectangle(box.x - 1, box.y - 1, box.width + 2, box.height + 2);
        ApplyPen();
        ApplyBrush(state_.brush);
    }
    ApplyClip();
}

// The region is copied and replaces the previous clip, without being intersected with it; null
// removes the clip.
void WxDc::SelectClipRgn(const DcRegion* region) {
    if (region) {
        state_.clip = *region;
    } else {
        state_.clip.reset();
    }
    ApplyClip();
}

void WxDc::DrawBitmap(int x, int y, const DcBitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0) return;
    dc_.DrawBitmap(ToWxBitmap(bitmap), x, y, false);
}

void WxDc::TextOut(int x, int y, const char* text, int count) {
    if (!text || count <= 0) return;
    const wxString s = TextOf(text, count);
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc_.GetTextExtent(s, &w, &h, &descent, &leading);
    const unsigned align = state_.textAlign;
    if (align & TA_UPDATECP) {
        // Under TA_UPDATECP the given coordinates are ignored in favour of the current position.
        x = position_.x;
        y = position_.y;
    }
    // The reference point's offset from the text's top-left corner, in the text's own frame.
    double dx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The full value is
    // therefore compared first, or centred text would be taken for right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) {
        dx = -w / 2.0;
    } else if (align & TA_RIGHT) {
        dx = -w;
    }
    double dy = 0;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        // The height less the descent is the ascent: with a height of 20 and a descent of 4 the
        // corner goes 16 above the baseline.
        dy = -(h - descent);
    } else if (align & TA_BOTTOM) {
        dy = -h;
    }
    // The escapement is in tenths of a degree: 900 is text running upwards.
    const double angle = state_.font.valid ? state_.font.logFont.lfEscapement / 10.0 : 0.0;
    if (angle == 0.0) {
        dc_.DrawText(s, x + static_cast<int>(std::lround(dx)),
                     y + static_cast<int>(std::lround(dy)));
    } else {
        // Turned counter-clockwise as seen: the offset turns with the text.
        const double t = angle * kPi / 180.0;
        // At 90 degrees an offset of dx = 0, dy = -16 turns into ox = -16, oy = 0: the corner
        // moves left of the reference point instead of above it.
        const double ox = dx * cos(t) + dy * sin(t);
        const double oy = -dx * sin(t) + dy * cos(t);
        dc_.DrawRotatedText(s, x + static_cast<int>(std::lround(ox)),
                            y + static_cast<int>(std::lround(oy)), angle);
    }
    if (align & TA_UPDATECP) {
        const double t = angle * kPi / 180.0;
        // The position advances by the text's width along its direction; the sine is subtracted
        // because y grows downward, so at 90 degrees a width of 50 moves it 50 up.
        position_.x = x + static_cast<int>(std::lround(w * cos(t)));
        position_.y = y - static_cast<int>(std::lround(w * sin(t)));
    }
}

int WxDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    int height = 0;
    std::vector<DcTextLine> lines;
    // PrepareDrawText lays the text out into lines and may change `count`; when it returns true
    // there is nothing to paint and the height is the whole answer.
    if (PrepareDrawText(*this, text, &count, rect, format, &lines, &height)) return height;
    const bool clip = (format & DT_NOCLIP) == 0;
    if (clip) {
        DcRegion box = CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
        wxRegion shape = ToWxRegion(box);
        if (state_.clip) shape.Intersect(ToWxRegion(*state_.clip));
        dc_.DestroyClippingRegion();
        if (shape.IsEmpty()) {
            // The clip has already been taken off the wxDC, so this early way out must put it back
            // as well.
            ApplyClip();
            return height;
        }
        dc_.SetDeviceClippingRegion(shape);
    }
    for (const DcTextLine& line : lines) {
        // Each line comes with its own top-left corner and its offset into `text`, so the
        // alignment set by SetTextAlign plays no part here.
        if (line.count > 0) dc_.DrawText(TextOf(text + line.start, line.count), line.x, line.y);
    }
    if (clip) ApplyClip();
    return height;
}

SIZE WxDc::GetTextExtentPoint32(const char* text, int count) {
    wxCoord w = 0, h = 0;
    if (text && count > 0) {
        dc_.GetTextExtent(TextOf(text, count), &w, &h);
    } else {
        // Empty or null text has no width but still the height of a line, measured on a sample
        // letter.
        dc_.GetTextExtent("W", nullptr, &h);
    }
    return SIZE{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

TEXTMETRIC WxDc::GetTextMetrics() {
    wxFontMetrics m = dc_.GetFontMetrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    wxCoord w = 0;
    dc_.GetTextExtent("W", &w, nullptr);
    // The widest character is estimated from "W", and never reported below the average width.
    tm.tmMaxCharWidth = std::max(static_cast<int32_t>(w), tm.tmAveCharWidth);
    return tm;
}

int WxDc::GetDeviceCaps(int index) {
    // Values given through SetDeviceCap come first; only without one is the device asked.
    for (const auto& cap : caps_) {
        if (cap.first == index) return cap.second;
    }
    switch (index) {
        case TECHNOLOGY:
            return technology_;
        // A display's resolution is the screen's, as on a window of the system: the drawings
        // window paints into a picture of its canvas, whose size is not the screen's, and the
        // page set-up scales the texts by the share of the screen that the page covers.
        case HORZRES:
            return technology_ == DT_RASDISPLAY ? wxGetDisplaySize().x : dc_.GetSize().x;
        case VERTRES:
            return technology_ == DT_RASDISPLAY ? wxGetDisplaySize().y : dc_.GetSize().y;
        case PHYSICALWIDTH:
            return dc_.GetSize().x;
        case PHYSICALHEIGHT:
            return dc_.GetSize().y;
        case HORZSIZE:
            return dc_.GetSizeMM().x;
        case VERTSIZE:
            return dc_.GetSizeMM().y;
        case LOGPIXELSX:
            return dc_.GetPPI().x;
        case LOGPIXELSY:
            return dc_.GetPPI().y;
        case BITSPIXEL:
            // A device that reports no depth is taken to have 24 bits; an index not listed gives
            // 0.
            return dc_.GetDepth() > 0 ? dc_.GetDepth() : 24;
        default:
            return 0;
    }
}

WxBitmapHolder::WxBitmapHolder(int width, int height)
    : bitmap(std::max(1, width), std::max(1, height), 24) {
    // The bitmap must be selected before Clear, which otherwise has nothing to paint white.
    memoryDc.SelectObject(bitmap);
    memoryDc.SetBackground(*wxWHITE_BRUSH);
    memoryDc.Clear();
}

WxBitmapDc::WxBitmapDc(int width, int height, int dpi)
    : WxBitmapHolder(width, height), WxDc(memoryDc, DT_RASDISPLAY) {
    // The picture stands for a whole screen of its own size.
    SetDeviceCap(HORZRES, std::max(1, width));
    SetDeviceCap(VERTRES, std::max(1, height));
    SetDeviceCap(LOGPIXELSX, dpi);
    SetDeviceCap(LOGPIXELSY, dpi);
    // The size in millimetres agrees with the resolution: 960 pixels at 96 dpi are 254 mm. `dpi`
    // is a divisor and must be above zero.
    SetDeviceCap(HORZSIZE, static_cast<int>(std::max(1, width) * 25.4 / dpi));
    SetDeviceCap(VERTSIZE, static_cast<int>(std::max(1, height) * 25.4 / dpi));
}

// The bases go in reverse order, WxDc before WxBitmapHolder, so the WxDc destructor still finds
// memoryDc alive when it resets it.
WxBitmapDc::~WxBitmapDc() = default;

bool WxBitmapDc::SavePng(const std::string& path) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    // The bitmap is taken out of the memory DC while it is read, since its contents are not
    // dependable while selected. It is then selected again and the whole state reapplied, so that
    // drawing can go on after a save.
    memoryDc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    memoryDc.SelectObject(bitmap);
    Reapply();
    return image.IsOk() && image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

COLORREF WxBitmapDc::PixelAt(int x, int y) {
    wxColour c;
    // A pixel that cannot be read is reported as white, the colour of the empty picture.
    if (!memoryDc.GetPixel(x, y, &c)) return kColorWhite;
    return FromWxColour(c);
}
