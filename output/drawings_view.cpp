// The drawings window's geometry, zoom, scrolling and menu state, and its start and end in the
// output stage.
#include "output/drawings_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "design/products.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/title_lines.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

// Scroll state shared by SetViewScroll, ScrollView and EndDrawingsWindow. SetViewScroll derives
// the ranges and page steps from the client size and has to run again after a resize or a zoom
// change, because ScrollView clamps against whatever ranges were set last. The view offsets are
// copies of the bar positions, so code that moves a position must copy it as well.
int32_t gScrollPosV = 0, gScrollPosH = 0;
int32_t gScrollMaxV = 0, gScrollMaxH = 0;
int32_t gScrollPageV = 0, gScrollPageH = 0;
int32_t gViewScrollX = 0, gViewScrollY = 0;

namespace {

// BeginDrawingsWindow reads and EndDrawingsWindow writes the same keys of this section; a key
// renamed in one must be renamed in the other.
constexpr const char* kFontSection = "FONT";
constexpr const char* kDefaultDxfFont = "Romans.shx";

// The page height for a width, and the width for a height, of the sheet in its orientation.
struct Ratio {
    int num, den;  // width = height * num / den
};

Ratio SheetRatio(bool a3, bool landscape) {
    if (landscape) return a3 ? Ratio{420, 297} : Ratio{297, 210};
    return a3 ? Ratio{297, 420} : Ratio{210, 297};
}

}  // namespace

// The width follows from the available height; the height is worked out again only when that width
// exceeds the screen. Unzoomed A4 landscape with maxHeight 1000, menu 20, caption 30 and toolbar
// 30 gives h = 930 and w = 930 * 297 / 210 = 1315. With maxWidth 1200 the width becomes 1200, the
// page 848 high and the window 848 + 80 = 928.
ViewRect FitViewRect(const ScreenMetrics& m) {
    const int format = gKzhiMode ? gFormatK : gFormat;
    const bool a3 = format == 2;
    const bool zoomed = gZoom != 0;
    int h = m.maxHeight - m.menuHeight - (m.captionHeight - 10) - m.toolbarHeight;
    if (zoomed) h -= m.hScrollHeight;
    const Ratio r = SheetRatio(a3, gDoc.landscape != 0);
    // Multiplying before dividing matters in integers: for a portrait sheet num / den alone would
    // be 0.
    int w = h * r.num / r.den;
    if (zoomed) w += m.vScrollWidth;
    int height = m.maxHeight - 10;
    if (w > m.maxWidth) {
        w = m.maxWidth;
        if (zoomed) w -= m.vScrollWidth;
        const int pageHeight = w * r.den / r.num;
        height = pageHeight + m.menuHeight + m.captionHeight + m.toolbarHeight;
        if (zoomed) height += m.hScrollHeight;
    }
    // The minimum width is applied last and leaves the height as computed, so a widened window no
    // longer has the sheet's proportions.
    return ViewRect{0, 0, std::max(w, m.minWidth), height};
}

ViewRect InitialViewRect(int screenWidth, int screenHeight, int menuHeight, int captionHeight) {
    // A 1920 x 1080 screen gives 1357 for the page plus the bars, which the next line cuts to
    // 1080.
    int height = screenWidth * 210 / 297 + menuHeight + captionHeight + 1;
    if (height > screenHeight) height = screenHeight;
    return ViewRect{0, 0, screenWidth, height};
}

bool SetViewScroll(int clientWidth, int clientHeight) {
    gScrollPageV = clientHeight / 20;
    gScrollPageH = clientWidth / 20;
    // The range depends on the client size, not on the zoom step: a client of 800 x 600 gives
    // maxima of 200 across and 150 down, with page steps of 40 and 30.
    gScrollMaxV = clientHeight / 4;
    gScrollMaxH = clientWidth / 4;
    if (gZoom > 0) {
        // A smaller client lowers the maximum, so a position kept from before may now lie past it;
        // it is pulled back before the offsets are copied.
        if (gScrollPosV > gScrollMaxV) gScrollPosV = gScrollMaxV;
        if (gScrollPosH > gScrollMaxH) gScrollPosH = gScrollMaxH;
        gViewScrollX = gScrollPosH;
        gViewScrollY = gScrollPosV;
    } else {
        gScrollPosV = gScrollPosH = 0;
        gViewScrollX = gViewScrollY = 0;
    }
    return gZoom != 0;
}

bool ScrollView(bool vertical, ScrollAction action, int thumb) {
    if (gZoom == 0) return false;
    // A reference, so that the assignment at the end moves the chosen bar itself; until then the
    // new position is built in `next`.
    int32_t& pos = vertical ? gScrollPosV : gScrollPosH;
    const int32_t max = vertical ? gScrollMaxV : gScrollMaxH;
    const int32_t page = vertical ? gScrollPageV : gScrollPageH;
    int32_t next = pos;
    switch (action) {
        case ScrollAction::LineUp:
            if (pos > 0) next = pos - kScrollLine < 0 ? 0 : pos - kScrollLine;
            break;
        case ScrollAction::LineDown:
            // The last step is shortened to end on the maximum: from 148 with a maximum of 150, a
            // line down gives 150, not 153.
            if (pos < max) next = pos + kScrollLine > max ? max : pos + kScrollLine;
            break;
        case ScrollAction::PageUp:
            if (pos > 0) next = pos - page < 0 ? 0 : pos - page;
            break;
        case ScrollAction::PageDown:
            if (pos < max) next = pos + page > max ? max : pos + page;
            break;
        case ScrollAction::Thumb:
            next = thumb < 0 ? 0 : (thumb > max ? max : thumb);
            break;
        // Dragging leaves `next` equal to the position, so the call returns false and the view
        // moves only on Thumb.
        case ScrollAction::Track:
            break;
        case ScrollAction::Top:
            next = 0;
            break;
        case ScrollAction::Bottom:
            next = max;
            break;
    }
    if (next == pos) return false;
    pos = next;
    gViewScrollX = gScrollPosH;
    gViewScrollY = gScrollPosV;
    return true;
}

void WheelZoom(int delta) {
    // The cast restores the sign of a delta passed as an unsigned 16-bit value: 65416 becomes -120
    // and zooms out.
    if (static_cast<int16_t>(delta) > 0) {
        // The limits are tested by equality, so gZoom must stay even; an odd value would step past
        // 20 or 0.
        if (gZoom != kZoomMax) gZoom += 2;
    } else if (gZoom != 0) {
        gZoom -= 2;
    }
}

std::map<int, ItemState> ViewMenuState() {
    // Indexing creates a missing entry as enabled and unchecked, so the rules below need to set
    // only what differs from that.
    std::map<int, ItemState> s;
    const bool kzhi = gKzhiMode == 1;
    // The view items.
    s[110].enabled = gZoom != 0;
    s[161].enabled = gZoom != 0;
    s[160].enabled = gZoom != kZoomMax;
    // The axes.
    if (kzhi || (gOsi.hCount == 0 && gOsi.vCount == 0)) {
        s[166].enabled = s[165].enabled = false;
    } else {
        s[166].checked = gDoc.axesThrough == 1;
        s[165].checked = gDoc.axesContour == 1;
    }
    // The documents: grayed when the floor or its results have nothing to show.
    const DOCREG& reg = gBeamAll.docReg;
    const PlateM& plate = SlabDesignHeader();
    const bool bars = gPlitaBarsFlag != 0;
    const bool noSections = reg.razrezCount == 0;
    for (int id :
         {130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 150, 151, 152})
        s[id].enabled = true;
    // Sections depend on their own count and not on the results file, which is why 143 and 144 are
    // absent from the list switched off below.
    s[143].enabled = s[144].enabled = !noSections;
    if (!gResFile) {
        for (int id : {130, 131, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 151, 152})
            s[id].enabled = false;
    } else {
        if (!kzhi && reg.balkaSheets == 0) s[133].enabled = false;
        if (reg.kolonSheets == 0) s[134].enabled = false;
        if (plate.meshCount == 0 && !bars) s[135].enabled = false;
        if (plate.topMeshCount == 0 && !bars) s[136].enabled = false;
        if (gKar.Count() == 0) s[151].enabled = false;
        if (gNet.Count() == 0) s[152].enabled = false;
        if (reg.detRows == 0) s[137].enabled = false;
        // In the product set these counts are not consulted, and the five items stay enabled once
        // results are loaded.
        if (!kzhi) {
            if (plate.billSheet == 0) s[138].enabled = false;
            if (plate.specSheet == 0) s[139].enabled = false;
            if (reg.billSheet == 0) s[140].enabled = false;
            if (reg.specFirstSheet == 0) s[141].enabled = false;
            if (plate.holeSheets == 0) s[142].enabled = false;
        }
    }
    // "Показать".
    if (!kzhi) {
        const struct {
            int id;
            int count;
            int32_t flag;
        } shows[] = {{170, gDesUzelCount, gDoc.showUzel},
                     {171, gDesKolonCount, gDoc.showKolon},
                     {172, gDesBalkaCount, gDoc.showBalka},
                     {173, gDesStenaCount, gDoc.showStena},
                     {174, gDesPlitaCount, gDoc.showPlita}};
        for (const auto& e : shows) {
            if (e.count == 0) {
                s[e.id].enabled = false;
            } else {
                s[e.id].checked = e.flag == 1;
            }
        }
        s[175].checked = gDoc.razrezInput == 1;
        s[175].enabled = gDoc.planShown == 1;
        if (!gDoc.formwork) {
            // Cleared here as well as grayed, so the flag does not come back set when the formwork
            // plan is shown again.
            gDoc.razrezOnPlan = 0;
            s[176].enabled = false;
        } else {
            s[176].checked = gDoc.razrezOnPlan == 1;
        }
    } else {
        for (int id = 170; id <= 176; ++id) s[id].enabled = false;
    }
    s[177].checked = gDoc.shtampOpen == 1;
    // merge adds only keys not yet present. Setting 121 or 122 earlier in this function would make
    // it silently drop the state from OrientationState.
    s.merge(OrientationState());
    return s;
}

// At least one orientation is always allowed: landscape is refused only on A4, and A4 always takes
// portrait. A3 in the product set gives landscape only.
bool SheetTakesOrientation(bool landscape) {
    if (gKzhiMode == 1) {
        const bool a4 = gFormatK == 1;
        return landscape ? !(a4 && (gDoc.karkas || gDoc.setka || gDoc.generalData)) : a4;
    }
    const bool a4 = gFormat == 1;
    if (landscape) {
        return !(a4 && (gDoc.karkas || gDoc.specPlity || gDoc.setka || gDoc.detList ||
                        gDoc.generalNotes || gDoc.generalData || gDoc.specSummary));
    }
    return a4 || gDoc.scheme || gDoc.setkaBottom || gDoc.setkaTop || gDoc.formwork || gDoc.razrez;
}

std::map<int, ItemState> OrientationState() {
    const bool turns = SheetTakesOrientation(true) && SheetTakesOrientation(false);
    std::map<int, ItemState> s;
    s[121] = ItemState{turns, gDoc.landscape == 1};
    s[122] = ItemState{turns, gDoc.portrait == 1};
    return s;
}

const PlateM& SlabDesignHeader() {
    // The static empty header keeps the returned reference valid when no results are loaded.
    static const PlateM empty{};
    return gPlateM ? *gPlateM : empty;
}

void BeginDrawingsWindow() {
    MakeDrawPens(0);
    const std::string path = GetProgramPath(kSettingsFile);
    const char* ini = path.c_str();
    const std::string font = ProfileGetString(kFontSection, "ACADFont", kDefaultDxfFont, ini, 39);
    // The default passed to the read does not cover a key that is present but empty, hence the
    // second fallback; a name too long for the buffer is cut.
    std::snprintf(gDraw.dxfFont, sizeof gDraw.dxfFont, "%s",
                  font.empty() ? kDefaultDxfFont : font.c_str());
    gDraw.dxfTextHeight = ReadIniDouble(kFontSection, "ACADHeight", 2.5, ini);
    gDraw.dxfWidthFactor = ReadIniDouble(kFontSection, "ACADWidth", 0.7, ini);
    gDraw.dxfOblique = ReadIniDouble(kFontSection, "ACADOblique", 15.0, ini);
    SplitShtamp3Titles();
    SplitShtamp4Title();
    SplitShtamp5Title();
    // Set before PrepareDrawingsSet, so whatever runs inside that call already sees the window as
    // open.
    gDrawingsOpen = 1;
    PrepareDrawingsSet();
}

void EndDrawingsWindow() {
    const std::string path = GetProgramPath(kSettingsFile);
    const char* ini = path.c_str();
    // Writes the values held in gDraw now, so changes made while the window was open persist, and
    // a default taken at the start is stored too.
    ProfileWriteString(kFontSection, "ACADFont", gDraw.dxfFont, ini);
    WriteIniDouble(kFontSection, "ACADHeight", gDraw.dxfTextHeight, ini);
    WriteIniDouble(kFontSection, "ACADWidth", gDraw.dxfWidthFactor, ini);
    WriteIniDouble(kFontSection, "ACADOblique", gDraw.dxfOblique, ini);
    MakeDrawPens(1);
    ReleaseDrawingsResults();
    gDrawingsOpen = 0;
    // Zoom, positions and offsets are reset together, since offsets must be 0 without zoom; ranges
    // and page steps keep their old values until the next SetViewScroll.
    gZoom = 0;
    gScrollPosV = gScrollPosH = 0;
    gViewScrollX = gViewScrollY = 0;
}
