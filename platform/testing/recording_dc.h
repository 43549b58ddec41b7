// A device context for tests: it paints nothing and records every call with its arguments.
#pragma once

#include <string>
#include <vector>

#include "platform/dc.h"

// Each call is kept as one line of text, "Name a b c ..." with the integer arguments in order and
// texts in quotes (CP1251 bytes as they came), for example:
//   "MoveToEx 10 20", "LineTo 30 40", "TextOut 5 6 \"abc\"", "SelectPen 0 2 000000",
//   "SelectBrush 2 000000 3", "SelectFont -40 0 900 900 400 \"Arial Cyr\"", "SetTextAlign 24",
//   "Polyline 0 0 10 0 10 10", "Arc 0 0 20 20 20 10 10 0", "DrawText 0 0 100 20 1 \"text\"".
// Colours are six hexadecimal digits of the COLORREF. Queries (extents, metrics, device caps,
// Current*) are not recorded.
//
// Text measures are fixed so that tests can compute them: every character of a font of height h
// (|lfHeight|, 20 when 0) is (h + 1) / 2 units wide, or lfWidth when that is set; the ascent is
// h × 4 / 5 and the descent the rest. Device caps are those of a 96-dpi screen of 1000 × 700
// units unless set. With MeasureByDrawingFace the widths are instead those of the drawing face
// as a screen sets it (see there); the heights stay as they are.
class RecordingDc : public Dc {
public:
    RecordingDc();

    const std::vector<std::string>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    // The recorded calls whose name is `name`.
    std::vector<std::string> CallsNamed(const std::string& name) const;

    void SetDeviceCap(int index, int value);
    // The caps of a printer: paper of paperW x paperH dots at `dpi` dots an inch (HORZSIZE and
    // VERTSIZE its millimetres), printable printW x printH dots from (offX, offY).
    void SetPrinterPaper(int paperW, int paperH, int printW, int printH, int offX = 0, int offY = 0,
                         int dpi = 300);
    int CharWidth() const;
    // Texts measure as the screen's drawing face (Arial, Liberation Sans where it is installed)
    // sets them: each character its own advance width, on an em of h / 1.15 for a font of cell
    // height h (the em lfWidth / 0.441 when lfWidth is set, 0.441 em being the face's average
    // width); a text's extent is the sum, rounded up. Off by default.
    void MeasureByDrawingFace(bool on) { faceWidths_ = on; }

    DcPen SelectPen(const DcPen& pen) override;
    DcBrush SelectBrush(const DcBrush& brush) override;
    DcFont SelectFont(const DcFont& font) override;
    DcPen CurrentPen() const override { return state_.pen; }
    DcBrush CurrentBrush() const override { return state_.brush; }
    DcFont CurrentFont() const override { return state_.font; }

    unsigned SetTextAlign(unsigned align) override;
    unsigned GetTextAlign() const override { return state_.textAlign; }
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    int SetPolyFillMode(int mode) override;
    int SaveDC() override;
    bool RestoreDC(int level) override;

    void MoveToEx(int x, int y, POINT* previous = nullptr) override;
    void LineTo(int x, int y) override;
    void Polyline(const POINT* points, int count) override;
    void Polygon(const POINT* points, int count) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override;
    COLORREF SetPixel(int x, int y, COLORREF color) override;
    void FillRect(const RECT& rect, const DcBrush& brush) override;
    void FillRgn(const DcRegion& region, const DcBrush& brush) override;
    void SelectClipRgn(const DcRegion* region) override;
    void DrawBitmap(int x, int y, const DcBitmap& bitmap) override;

    void TextOut(int x, int y, const char* text, int count) override;
    int DrawText(const char* text, int count, RECT* rect, unsigned format) override;
    SIZE GetTextExtentPoint32(const char* text, int count) override;
    TEXTMETRIC GetTextMetrics() override;
    int GetDeviceCaps(int index) override;

    // Descriptions used in the records, for building expected lines in tests.
    static std::string Describe(const DcPen& pen);
    static std::string Describe(const DcBrush& brush);
    static std::string Describe(const DcFont& font);
    static std::string Describe(const DcRegion& region);

private:
    struct State {
        DcPen pen;
        DcBrush brush;
        DcFont font;
        unsigned textAlign = TA_LEFT | TA_TOP;
        int bkMode = OPAQUE;
        COLORREF bkColor = kColorWhite;
        COLORREF textColor = kColorBlack;
        int fillMode = ALTERNATE;
        bool clipped = false;
    };
    void Record(const std::string& line) { calls_.push_back(line); }
    int FontHeight() const;

    State state_;
    std::vector<State> saved_;
    POINT position_;
    std::vector<std::string> calls_;
    std::vector<std::pair<int, int>> caps_;
    bool faceWidths_ = false;
};
