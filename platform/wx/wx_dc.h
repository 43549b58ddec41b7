// The device context over wxDC: screen, printer and memory bitmaps (saved as PNG).
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dc.h"

// Paints the GDI-style calls onto a wxDC the caller owns (a paint, client, printer or graphics
// context). Face names are mapped to installed faces ("Arial Cyr" is Arial, "Times New Roman
// Cyr" Times New Roman); a font with the face "Symbol" draws its characters as their Unicode
// equivalents (0xC6 is U+2205, the diameter sign) in the drawing face.
class WxDc : public Dc {
public:
    // `technology` is DT_RASDISPLAY for a screen or a picture, DT_RASPRINTER for a printer.
    WxDc(wxDC& dc, int technology);
    ~WxDc() override;

    // Device caps the wxDC cannot tell (a printer's paper size and offsets, or a fixed
    // resolution for a picture); a value set here wins over the measured one.
    void SetDeviceCap(int index, int value);

    wxDC& Native() { return dc_; }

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

protected:
    // Sets the selection, modes and clipping on the wxDC again (after it lost them).
    void Reapply();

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
        std::optional<DcRegion> clip;
    };

    wxString TextOf(const char* text, int count) const;
    void ApplyPen();
    void ApplyBrush(const DcBrush& brush);
    void ApplyFont();
    void ApplyClip();
    void ApplyTextModes();
    // Fills and outlines a closed figure whose area is `shape`: an opaque hatch first gets its
    // background, a pattern is laid in tiles.
    template <class Draw>
    void DrawFigure(Draw draw, const DcRegion& shape);

    wxDC& dc_;
    int technology_;
    State state_;
    std::vector<State> saved_;
    POINT position_;
    std::vector<std::pair<int, int>> caps_;
    bool symbolFace_ = false;
};

// The picture and its memory context, made before the WxDc that paints on them.
struct WxBitmapHolder {
    WxBitmapHolder(int width, int height);
    wxBitmap bitmap;
    wxMemoryDC memoryDc;
};

// A picture in memory of width × height pixels, white at first, painted through the Dc calls.
class WxBitmapDc : private WxBitmapHolder, public WxDc {
public:
    // `dpi` is what LOGPIXELSX/Y report (the picture has no resolution of its own).
    WxBitmapDc(int width, int height, int dpi = 96);
    ~WxBitmapDc() override;

    // Saves the picture as a PNG file; false when it cannot be written.
    bool SavePng(const std::string& path);
    // The colour of one pixel as painted so far (0x00BBGGRR).
    COLORREF PixelAt(int x, int y);
};

// The picture of a DcBitmap as a toolkit bitmap.
wxBitmap ToWxBitmap(const DcBitmap& bitmap);
