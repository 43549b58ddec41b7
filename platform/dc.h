// The device context every drawing paints through: pens, brushes, fonts, regions and GDI-style
// calls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// ---- Plain geometry and colour -----------------------------------------------------------------

// A colour as 0x00BBGGRR (red in the low byte), as the drawing records keep it.
using COLORREF = uint32_t;

constexpr COLORREF MakeColor(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr COLORREF kColorBlack = 0x000000;
constexpr COLORREF kColorWhite = 0xFFFFFF;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// ---- Numeric constants with the values the drawing code is written against ---------------------

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;  // solid; a closed figure keeps the whole line inside its box

// Brush styles and hatches.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;  // "\" lines
constexpr int HS_BDIAGONAL = 3;  // "/" lines (back diagonal)
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Text alignment flags (SetTextAlign): one horizontal and one vertical value, added.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Formats of DrawText.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;  // only with DT_SINGLELINE
constexpr unsigned DT_BOTTOM = 0x0008;   // only with DT_SINGLELINE
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Region combination modes and results.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// GetDeviceCaps indexes and the technology values.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;  // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;  // device units
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

// ---- Drawing objects: plain values, made without a device and selected into one ----------------

// A logical font. Height in device units: negative is the character height, positive the cell
// height (character plus internal leading), 0 a default. Escapement and orientation in tenths of a
// degree counter-clockwise. The face is a CP1251 name ("Arial Cyr", "Symbol"); the wx device maps
// it to an installed face.
struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;  // average character width, 0 for the face's own proportion
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 204;  // Cyrillic
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};
bool operator==(const LOGFONT& a, const LOGFONT& b);

// A picture of width × height pixels, each 0x00BBGGRR, row by row from the top.
struct DcBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<COLORREF> pixels;
    friend bool operator==(const DcBitmap&, const DcBitmap&) = default;
};

struct DcPen {
    int style = PS_NULL;  // a default pen draws nothing (a deleted or never created pen)
    int width = 0;
    COLORREF color = kColorBlack;
    friend bool operator==(const DcPen&, const DcPen&) = default;
};

struct DcBrush {
    int style = BS_NULL;  // a default brush fills nothing
    COLORREF color = kColorBlack;
    int hatch = 0;                            // BS_HATCHED: one of the HS_ values
    std::shared_ptr<const DcBitmap> pattern;  // BS_PATTERN: the tile, repeated from (0, 0)
    friend bool operator==(const DcBrush&, const DcBrush&) = default;
};

struct DcFont {
    LOGFONT logFont;
    bool valid = false;  // false: no font made (the device's default font is used)
    friend bool operator==(const DcFont&, const DcFont&) = default;
};

// A region: a rectangle, an ellipse, a polygon, or two regions combined. Cheap to copy.
struct DcRegion {
    enum class Kind { Empty, Rect, Ellipse, Polygon, Combined };
    Kind kind = Kind::Empty;
    RECT box;                                       // Rect, Ellipse
    std::vector<POINT> points;                      // Polygon
    int fillMode = ALTERNATE;                       // Polygon
    int combineMode = RGN_OR;                       // Combined
    std::shared_ptr<const DcRegion> first, second;  // Combined
    // The smallest rectangle that holds the region (the first region's for a difference).
    RECT Bounds() const;
    friend bool operator==(const DcRegion&, const DcRegion&) = default;
};

DcPen CreatePen(int style, int width, COLORREF color);
DcBrush CreateSolidBrush(COLORREF color);
DcBrush CreateHatchBrush(int hatch, COLORREF color);
DcBrush CreatePatternBrush(const DcBitmap& tile);
DcFont CreateFontIndirect(const LOGFONT& lf);
DcRegion CreateRectRgn(int left, int top, int right, int bottom);
DcRegion CreateEllipticRgn(int left, int top, int right, int bottom);
DcRegion CreatePolygonRgn(const POINT* points, int count, int fillMode);
// The region `a` combined with `b` (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF: a without b; RGN_COPY: a).
DcRegion CombineRgn(const DcRegion& a, const DcRegion& b, int mode);

struct TEXTMETRIC {
    int32_t tmHeight = 0;  // ascent + descent
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
};

// ---- The device context -------------------------------------------------------------------------

// A device context in the manner of GDI: the caller selects pen, brush and font, sets the text
// alignment and modes, and draws in device units (x to the right, y downward). Texts are CP1251
// bytes. A null Dc* in the drawing primitives means DXF output instead of painting.
//
// Initial state: black solid pen of width 1 (on a fresh device), white solid brush, the device's
// default font, TA_LEFT | TA_TOP, OPAQUE background in white, black text, ALTERNATE fill, current
// position (0, 0).
class Dc {
public:
    virtual ~Dc() = default;

    // Selection: each returns what was selected before, so that it can be selected back.
    virtual DcPen SelectPen(const DcPen& pen) = 0;
    virtual DcBrush SelectBrush(const DcBrush& brush) = 0;
    virtual DcFont SelectFont(const DcFont& font) = 0;
    virtual DcPen CurrentPen() const = 0;
    virtual DcBrush CurrentBrush() const = 0;
    virtual DcFont CurrentFont() const = 0;

    // Modes: each returns the previous value.
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual unsigned GetTextAlign() const = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual int SetPolyFillMode(int mode) = 0;

    // Saved states (pen, brush, font, modes, colours, clipping): SaveDC returns a positive level;
    // RestoreDC with that level, or −1 for the last one saved, returns false for an unknown level.
    virtual int SaveDC() = 0;
    virtual bool RestoreDC(int level) = 0;

    // Lines with the selected pen. LineTo draws from the current position and moves it.
    virtual void MoveToEx(int x, int y, POINT* previous = nullptr) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const POINT* points, int count) = 0;
    // Closed figures: outlined with the pen, filled with the brush.
    virtual void Polygon(const POINT* points, int count) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // The elliptic arc in the box, counter-clockwise from the ray through (xStart, yStart) to the
    // ray through (xEnd, yEnd); equal rays give the whole ellipse.
    virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                     int yEnd) = 0;
    virtual COLORREF SetPixel(int x, int y, COLORREF color) = 0;
    virtual void FillRect(const RECT& rect, const DcBrush& brush) = 0;
    virtual void FillRgn(const DcRegion& region, const DcBrush& brush) = 0;
    // Clipping to a region; nullptr removes the clipping.
    virtual void SelectClipRgn(const DcRegion* region) = 0;
    // Copies the picture unscaled with its top-left corner at (x, y).
    virtual void DrawBitmap(int x, int y, const DcBitmap& bitmap) = 0;

    // Texts with the selected font, text colour, background mode and alignment. The reference
    // point of TextOut is placed by the alignment (TA_BASELINE: on the baseline), and the text
    // turns about it by the font's escapement.
    virtual void TextOut(int x, int y, const char* text, int count) = 0;
    // The text in the rectangle: DT_ formats, lines broken at words with DT_WORDBREAK, clipped to
    // the rectangle unless DT_NOCLIP. DT_CALCRECT measures only: the rectangle's right and bottom
    // become those of the text. Returns the height of the text drawn.
    virtual int DrawText(const char* text, int count, RECT* rect, unsigned format) = 0;
    // The extent of the first `count` characters. A zero byte (the terminating character, which
    // some measures count as one more character) measures as one blank.
    virtual SIZE GetTextExtentPoint32(const char* text, int count) = 0;
    virtual TEXTMETRIC GetTextMetrics() = 0;

    // HORZRES, VERTRES, LOGPIXELSX/Y, HORZSIZE, VERTSIZE, PHYSICAL*, TECHNOLOGY (DT_RASDISPLAY for
    // a screen or a picture, DT_RASPRINTER for a printer), BITSPIXEL; 0 for any other index.
    virtual int GetDeviceCaps(int index) = 0;
};

// One line of a DrawText layout: its characters and where the line's top-left corner stands.
struct DcTextLine {
    int start = 0;  // index of the first character in the text
    int count = 0;
    int x = 0;
    int y = 0;
    int width = 0;
};

// The line layout of DrawText for the device's selected font: line breaks at "\n" (a "\r" before
// it is dropped) unless DT_SINGLELINE, word breaks at blanks with DT_WORDBREAK (a word wider than
// the rectangle stays whole), DT_CENTER/DT_RIGHT per line, DT_VCENTER/DT_BOTTOM with
// DT_SINGLELINE. Lines are tmHeight apart. `height` receives the height of all lines.
std::vector<DcTextLine> LayoutDrawText(Dc& dc, const char* text, int count, const RECT& rect,
                                       unsigned format, int* height);

// The measuring step of DrawText that every device shares: a negative count means up to the
// terminating zero (it is replaced by the length). With DT_CALCRECT the rectangle's right and
// bottom become those of the text and the result is true (nothing is to be drawn); otherwise
// `lines` receives the layout. `height` receives the height of the text.
bool PrepareDrawText(Dc& dc, const char* text, int* count, RECT* rect, unsigned format,
                     std::vector<DcTextLine>* lines, int* height);

// The width of the characters of `text` and one character more, as the dimension texts measure
// it: the extent over strlen(text) + 1 characters, the terminating zero measured as one blank.
int TextWidthWithTerminator(Dc& dc, const char* text);
