// The scheme window's arithmetic: zoom, scroll bars, zoomed rectangle, print frame, placement.
#include "input/scheme/shem_view.h"

#include <algorithm>
#include <cstdlib>

#include "core/program_path.h"
#include "core/settings.h"

// Keeps the zoom and scroll state of the scheme window and computes its rectangles for the screen,
// the printed page and the window itself. ShemZoomCommand changes gShemZoom and resets the ranges
// of both scroll bars to suit, ShemScrollBy moves within those ranges, and ShemZoomedRect turns
// zoom and positions into the drawing rectangle. For printing, ShemPrintLayout only computes and
// StoreShemPrintPage copies the result to the globals. For the window, ReadShemPlacement passes
// the saved edges to ShemPlacementFrom, which checks them or supplies a default, and
// ShemPlacementBeside can move such a default next to another window.
ShemZoomButtons ShemButtonsForZoom(std::int32_t zoom) {
    ShemZoomButtons b;
    if (zoom != 0) {
        b.reset = true;
        b.zoomOut = true;
        b.zoomIn = zoom < kShemZoomMax;
        b.print = false;
    } else {
        b.reset = false;
        b.zoomOut = false;
        b.zoomIn = true;
        b.print = true;
    }
    return b;
}

// Returns true when the zoom changed, and for a reset even at zoom 0. A refused or unknown command
// returns before the scroll bars are touched.
bool ShemZoomCommand(int command, std::int32_t clientW, std::int32_t clientH) {
    const std::int32_t before = gShemZoom;
    if (command == kShemCmdZoomReset) {
        gShemZoom = 0;
    } else if (command == kShemCmdZoomIn) {
        if (gShemZoom >= kShemZoomMax) return false;
        gShemZoom += kShemZoomStep;
    } else if (command == kShemCmdZoomOut) {
        if (gShemZoom <= 0) return false;
        gShemZoom -= kShemZoomStep;
    } else {
        return false;
    }
    gShemScrollV.page = clientH / 12;
    gShemScrollH.page = clientW / 12;
    if (gShemZoom != 0) {
        // Half the client size is the range that matches the factor 2 in ShemZoomedRect: at the
        // maximum position the shift equals the growth, so the far edge of the enlarged rectangle
        // comes into view and no more.
        gShemScrollV.max = clientH / 2;
        gShemScrollH.max = clientW / 2;
        // A smaller window keeps the positions inside the new ranges.
        gShemScrollV.pos = std::clamp(gShemScrollV.pos, 0, std::max(gShemScrollV.max, 0));
        gShemScrollH.pos = std::clamp(gShemScrollH.pos, 0, std::max(gShemScrollH.max, 0));
    } else {
        // With an empty range and zero positions, the next zoom in starts from the top left
        // corner.
        gShemScrollV.max = gShemScrollH.max = 0;
        gShemScrollV.pos = gShemScrollH.pos = 0;
    }
    return gShemZoom != before || command == kShemCmdZoomReset;
}

// Returns true only if the position really moved. At zoom 0 nothing scrolls.
bool ShemScrollBy(ShemScroll& bar, ShemScrollAction action, std::int32_t thumbPos) {
    if (gShemZoom == 0) return false;
    const std::int32_t p = bar.pos;
    std::int32_t next = p;
    switch (action) {
        case ShemScrollAction::LineBack:
            if (p <= 0) return false;
            next = p - bar.line;
            break;
        case ShemScrollAction::LineForward:
            if (p >= bar.max) return false;
            next = p + bar.line;
            break;
        case ShemScrollAction::PageBack:
            if (p <= 0) return false;
            next = p - bar.page;
            break;
        case ShemScrollAction::PageForward:
            if (p >= bar.max) return false;
            next = p + bar.page;
            break;
        case ShemScrollAction::Thumb:
            next = thumbPos;
            break;
        case ShemScrollAction::Start:
            next = 0;
            break;
        case ShemScrollAction::End:
            next = bar.max;
            break;
    }
    // One clamp serves all actions, including a raw thumb position: from 290 with page 50 and max
    // 300, a page forward gives 340 and ends at 300. The inner max keeps the upper bound from
    // falling below 0, which std::clamp does not allow.
    next = std::clamp(next, 0, std::max(bar.max, 0));
    bar.pos = next;
    return next != p;
}

// Home and End act on the horizontal bar, while the page keys act on the vertical one.
bool ShemScrollKey(ShemKey key) {
    switch (key) {
        case ShemKey::PageUp:
            return ShemScrollBy(gShemScrollV, ShemScrollAction::PageBack);
        case ShemKey::PageDown:
            return ShemScrollBy(gShemScrollV, ShemScrollAction::PageForward);
        case ShemKey::Home:
            return ShemScrollBy(gShemScrollH, ShemScrollAction::Start);
        case ShemKey::End:
            return ShemScrollBy(gShemScrollH, ShemScrollAction::End);
        case ShemKey::Left:
            return ShemScrollBy(gShemScrollH, ShemScrollAction::LineBack);
        case ShemKey::Right:
            return ShemScrollBy(gShemScrollH, ShemScrollAction::LineForward);
        case ShemKey::Up:
            return ShemScrollBy(gShemScrollV, ShemScrollAction::LineBack);
        case ShemKey::Down:
            return ShemScrollBy(gShemScrollV, ShemScrollAction::LineForward);
    }
    return false;
}

// Each zoom unit adds a twentieth of the size: 800 × 600 at zoom 10 becomes 1200 × 900. With posH
// 400 the shift is 2 * 400 * 10 / 20 = 400, which brings the right edge back to 800.
RECT ShemZoomedRect(const RECT& rect, std::int32_t zoom, std::int32_t posH, std::int32_t posV) {
    RECT r = rect;
    r.bottom += std::abs(r.bottom - r.top) * zoom / 20;
    r.right += std::abs(r.right - r.left) * zoom / 20;
    if (zoom <= 0) return r;
    const std::int32_t dx = 2 * posH * zoom / 20;
    const std::int32_t dy = 2 * posV * zoom / 20;
    r.left -= dx;
    r.right -= dx;
    r.top -= dy;
    r.bottom -= dy;
    return r;
}

ShemPrintPage ShemPrintLayout(int horzRes, int vertRes, int horzSize, int vertSize, int physW,
                              int physH) {
    ShemPrintPage page;
    // A device that reports no size in millimetres gives 0 pixels per millimetre; the margins in
    // millimetres then shrink to nothing and only those of 10 pixels remain.
    const float pxH = horzSize > 0 ? static_cast<float>(horzRes) / horzSize : 0.0f;
    const float pxV = vertSize > 0 ? static_cast<float>(vertRes) / vertSize : 0.0f;
    RECT r{0, 0, horzRes, vertRes};
    // The binding margin of 18 mm is at the top on landscape paper and at the left otherwise,
    // square paper included. The scale is taken along the direction of that margin: 4800 pixels
    // over 200 mm give 24, so a portrait frame starts at 432.
    if (physH < physW) {
        page.portrait = 0;
        page.pixPerMm = pxV;
        r.top = static_cast<std::int32_t>(18.0f * page.pixPerMm);
        r.left += 10;
    } else {
        page.portrait = 1;
        page.pixPerMm = pxH;
        r.left = static_cast<std::int32_t>(18.0f * page.pixPerMm);
        r.top += 10;
    }
    r.right -= 10;
    r.bottom -= 10;
    page.frame = r;
    page.titlePos.x = r.left + static_cast<std::int32_t>(2.0f * page.pixPerMm);
    page.titlePos.y = static_cast<std::int32_t>(r.bottom - 2.0f * page.pixPerMm);
    page.drawRect = r;
    // Leaves a band of 5 mm at the foot of the frame for the title, whose position is 2 mm above
    // the bottom edge.
    page.drawRect.bottom -= static_cast<std::int32_t>(5.0f * page.pixPerMm);
    return page;
}

// The drawing rectangle is not stored, so the caller has to take it from the page itself.
void StoreShemPrintPage(const ShemPrintPage& page) {
    gShemPortrait = page.portrait;
    gShemPixPerMm = page.pixPerMm;
    gShemFrame = page.frame;
    gShemTitlePos = page.titlePos;
}

namespace {

// A saved coordinate of a window brought into a range far wider than any screen before any
// arithmetic, so that a damaged setting cannot overflow the size it gives: every value this
// changes was off the screen and stays off it.
constexpr long kFarOff = 1000000;
// The clamp runs on the long, before the cast, so narrowing cannot wrap a large value into a
// plausible one.
std::int32_t Placement(long saved) {
    return static_cast<std::int32_t>(std::clamp(saved, -kFarOff, kFarOff));
}

}  // namespace

ShemPlacement ShemPlacementFrom(std::int32_t savedL, std::int32_t savedT, std::int32_t savedR,
                                std::int32_t savedB, std::int32_t maxW, std::int32_t maxH,
                                const RECT& desktop) {
    savedL = Placement(savedL);
    savedT = Placement(savedT);
    savedR = Placement(savedR);
    savedB = Placement(savedB);
    ShemPlacement p;
    p.left = savedL;
    p.top = savedT;
    p.width = savedR - savedL;
    p.height = savedB - savedT;
    // Any value out of range becomes -5000, and one such value discards the whole saved placement.
    // With no saved settings all four edges are -5000: the width comes out as 0 and passes, but
    // the left edge fails.
    if (p.left < 0 || p.left > maxW) p.left = -5000;
    if (p.width < 0 || p.width > maxW) p.width = -5000;
    if (p.top < 0 || p.top > maxH) p.top = -5000;
    if (p.height < 0 || p.height > maxH) p.height = -5000;
    p.saved = true;
    if (p.left < -4000 || p.top < -4000 || p.width < -4000 || p.height < -4000) {
        p.saved = false;
        const std::int32_t desktopW = desktop.right - desktop.left;
        // On a 1920 × 1080 desktop at the origin this gives left 1152, width 768, which ends
        // exactly at the right edge, and height 540 + 135 = 675.
        p.left = desktop.left + desktopW * 3 / 5;
        p.top = 0;
        p.width = p.left * 2 / 3;
        const std::int32_t h = desktop.bottom / 2;
        p.height = static_cast<std::int32_t>(h + h * 0.25);
    }
    return p;
}

// A placement the user saved is returned unchanged. Otherwise the strip with the largest area
// wins, and if none is big enough the wanted default stays.
ShemPlacement ShemPlacementBeside(const ShemPlacement& wanted, const RECT& sheet,
                                  const RECT& area) {
    if (wanted.saved) return wanted;
    constexpr std::int32_t kLeastWidth = 320;
    constexpr std::int32_t kLeastHeight = 240;
    // A gap between the two windows: the sheet's decorations may still add to its size.
    constexpr std::int32_t kGap = 8;
    const std::int32_t areaW = area.right - area.left;
    const std::int32_t areaH = area.bottom - area.top;
    // The four strips of the work area beside the sheet.
    const RECT sides[4] = {
        {sheet.right + kGap, area.top, area.right, area.bottom},
        {area.left, area.top, sheet.left - kGap, area.bottom},
        {area.left, sheet.bottom + kGap, area.right, area.bottom},
        {area.left, area.top, area.right, sheet.top - kGap},
    };
    ShemPlacement best = wanted;
    std::int64_t bestRoom = 0;
    for (const RECT& side : sides) {
        const std::int32_t w = std::min(side.right - side.left, areaW);
        const std::int32_t h = std::min(side.bottom - side.top, areaH);
        // Also drops strips with a negative size, which arise where the sheet reaches or passes an
        // edge of the area.
        if (w < kLeastWidth || h < kLeastHeight) continue;
        const std::int64_t room = static_cast<std::int64_t>(w) * h;
        // On a tie the earlier strip stays, in the order right, left, below, above.
        if (room <= bestRoom) continue;
        bestRoom = room;
        best.left = side.left;
        best.top = side.top;
        best.width = w;
        best.height = h;
    }
    return best;
}

// A missing key reads as -5000, which ShemPlacementFrom treats as not saved.
ShemPlacement ReadShemPlacement(std::int32_t maxW, std::int32_t maxH, const RECT& desktop) {
    const char* ini = GetProgramPath(kSettingsFile);
    const std::string path = ini;
    const std::int32_t l = Placement(ReadIniLong("Window", "ShemL", -5000, path.c_str()));
    const std::int32_t t = Placement(ReadIniLong("Window", "ShemT", -5000, path.c_str()));
    const std::int32_t r = Placement(ReadIniLong("Window", "ShemR", -5000, path.c_str()));
    const std::int32_t b = Placement(ReadIniLong("Window", "ShemB", -5000, path.c_str()));
    return ShemPlacementFrom(l, t, r, b, maxW, maxH, desktop);
}

// Stores the edges, not the size; ShemPlacementFrom gets width and height back by subtraction, so
// the key names and their order must match ReadShemPlacement.
void SaveShemPlacement(const RECT& windowRect) {
    const std::string path = GetProgramPath(kSettingsFile);
    WriteIniInt("Window", "ShemL", windowRect.left, path.c_str());
    WriteIniInt("Window", "ShemT", windowRect.top, path.c_str());
    WriteIniInt("Window", "ShemR", windowRect.right, path.c_str());
    WriteIniInt("Window", "ShemB", windowRect.bottom, path.c_str());
}
