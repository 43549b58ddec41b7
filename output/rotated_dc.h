// A device turned by a quarter: a sheet of the other orientation drawn on a printer's paper, so
// that it reads on paper as it does in DXF.
#pragma once

#include <optional>
#include <vector>

#include "output/forwarding_dc.h"
#include "platform/dc.h"

// Presents the paper of `paper` turned by 90 degrees: its width is the paper's height. A point
// (x, y) of the turned page lands on the paper at (y, H - x), H being the paper's printable
// height; every text angle is 90 degrees more, so that the sheet's horizontal texts read upward
// on the paper. Device caps report the turned page (resolution, size, paper and offsets
// exchanged); pens, brushes and modes go to the paper unchanged.
class RotatedDc : public ForwardingDc {
public:
    explicit RotatedDc(Dc& paper);

    // The paper point of a point of the turned page.
    POINT ToPaper(int x, int y) const;

    // Pens, brushes, modes and colours go to the paper as the base forwards them; the font is
    // turned on the paper and reported as selected on the turned page.
    DcFont SelectFont(const DcFont& font) override;
    DcFont CurrentFont() const override { return font_; }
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
    int GetDeviceCaps(int index) override;

private:
    struct Saved {
        int level;
        DcFont font;
        std::optional<DcRegion> clip;
    };
    RECT ToPaper(const RECT& r) const;
    DcRegion ToPaper(const DcRegion& region) const;
    std::vector<POINT> ToPaper(const POINT* points, int count) const;

    Dc& Paper() const { return Target(); }

    int height_;  // printable height of the paper: the width of the turned page
    DcFont font_;
    std::optional<DcRegion> clip_;  // in the turned page's coordinates
    std::vector<Saved> saved_;
};
