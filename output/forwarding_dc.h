// A device that hands every call on to another: the base of the devices that change a few of the
// calls (a device turned by a quarter, one that measures but paints nothing).
#pragma once

#include "platform/dc.h"

// Forwards every operation to `target` unchanged; a device built on it overrides only the calls
// it treats otherwise.
class ForwardingDc : public Dc {
public:
    // Keeps a reference and owns nothing, so the target must outlive this device. No drawing state
    // is held here: selections, modes and the current point live in the target and remain there
    // after this object is gone.
    explicit ForwardingDc(Dc& target) : target_(target) {}

    // The value returned is the target's, so the usual select, draw and select back works through
    // the wrapper. Two wrappers over one target share its selections.
    DcPen SelectPen(const DcPen& pen) override { return target_.SelectPen(pen); }
    DcBrush SelectBrush(const DcBrush& brush) override { return target_.SelectBrush(brush); }
    DcFont SelectFont(const DcFont& font) override { return target_.SelectFont(font); }
    DcPen CurrentPen() const override { return target_.CurrentPen(); }
    DcBrush CurrentBrush() const override { return target_.CurrentBrush(); }
    DcFont CurrentFont() const override { return target_.CurrentFont(); }

    unsigned SetTextAlign(unsigned align) override { return target_.SetTextAlign(align); }
    unsigned GetTextAlign() const override { return target_.GetTextAlign(); }
    int SetBkMode(int mode) override { return target_.SetBkMode(mode); }
    COLORREF SetBkColor(COLORREF color) override { return target_.SetBkColor(color); }
    COLORREF SetTextColor(COLORREF color) override { return target_.SetTextColor(color); }
    int SetPolyFillMode(int mode) override { return target_.SetPolyFillMode(mode); }
    // The saved levels are the target's. State that a derived class keeps for itself is neither
    // saved nor restored by this pair.
    int SaveDC() override { return target_.SaveDC(); }
    bool RestoreDC(int level) override { return target_.RestoreDC(level); }

    // A device that overrides this must override LineTo too, as SilentDc does; otherwise lines
    // would start from the target's own, unmoved point.
    void MoveToEx(int x, int y, POINT* previous = nullptr) override {
        target_.MoveToEx(x, y, previous);
    }
    void LineTo(int x, int y) override { target_.LineTo(x, y); }
    void Polyline(const POINT* points, int count) override { target_.Polyline(points, count); }
    void Polygon(const POINT* points, int count) override { target_.Polygon(points, count); }
    void Rectangle(int left, int top, int right, int bottom) override {
        target_.Rectangle(left, top, right, bottom);
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        target_.Ellipse(left, top, right, bottom);
    }
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override {
        target_.Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    }
    COLORREF SetPixel(int x, int y, COLORREF color) override {
        return target_.SetPixel(x, y, color);
    }
    void FillRect(const RECT& rect, const DcBrush& brush) override {
        target_.FillRect(rect, brush);
    }
    void FillRgn(const DcRegion& region, const DcBrush& brush) override {
        target_.FillRgn(region, brush);
    }
    void SelectClipRgn(const DcRegion* region) override { target_.SelectClipRgn(region); }
    void DrawBitmap(int x, int y, const DcBitmap& bitmap) override {
        target_.DrawBitmap(x, y, bitmap);
    }

    void TextOut(int x, int y, const char* text, int count) override {
        target_.TextOut(x, y, text, count);
    }
    // The rectangle goes through by pointer, so with DT_CALCRECT the target writes the measured
    // size straight into the caller's.
    int DrawText(const char* text, int count, RECT* rect, unsigned format) override {
        return target_.DrawText(text, count, rect, format);
    }
    // Measures in the font selected on the target, which is why a device that paints nothing still
    // has to let font selection through.
    SIZE GetTextExtentPoint32(const char* text, int count) override {
        return target_.GetTextExtentPoint32(text, count);
    }
    TEXTMETRIC GetTextMetrics() override { return target_.GetTextMetrics(); }
    // Forwarded, so code that tells displays from printers by capabilities gets the target's
    // answer.
    int GetDeviceCaps(int index) override { return target_.GetDeviceCaps(index); }

protected:
    // Lets a derived device call the target directly, past its own overrides; SilentDc measures
    // text this way.
    Dc& Target() const { return target_; }

private:
    Dc& target_;
};
