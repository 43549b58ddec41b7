// The cut sections of the working drawings: the section shown found from the running sheet, the
// crossings of every cut line, the profiles of the formwork plan and the section sheet with its
// title-block texts.
#include "documents/sections/razrez_document.h"

#include <algorithm>
#include <cstdio>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/sections/plan_profiles.h"
#include "documents/sections/section_sheet.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/plan_data.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/project_file.h"

namespace {

constexpr int kTitleText = 11055;  // "Разрез %hd-%hd"
constexpr int kBadCutText = 10211;  // "ОШИБКА. Разрез %d-%d. Некорректно заданы координаты."
constexpr int kCannotDrawText = 10212;  // "Невозможно начертить разрез."

// The messages of a section whose cut crosses fewer than two members, centred on the page.
void DrawUnusableCut(Dc* dc, const SheetPage& page, int32_t number) {
    SetDxfLayer(LAYER_TEXT);
    UseLineStyle(dc, ThinLine());
    FontScope font(dc, gDraw.textH3);
    char text[256];
    std::snprintf(text, sizeof text, Str(kBadCutText), number, number);
    const int x = (page.area.left + page.area.right) / 2;
    const int y = (page.area.top + page.area.bottom) / 2;
    DrawAnchoredText(dc, x, y, text, TextAnchor::BaselineCentre);
    DrawAnchoredText(dc, x, y + 2 * gDraw.textH3, Str(kCannotDrawText), TextAnchor::BaselineCentre);
}

// The section sheet's own title line and the texts of its main title block.
void WriteSheetTitle(int32_t number) {
    SetTitleField(gShtamp3.Text65, Str(kTitleText), static_cast<short>(number),
                  static_cast<short>(number));
}

void WriteTitleBlock(Dc* dc) {
    if (gDoc.shtamp3 != 1) return;
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

}  // namespace

RazrezSheetPlace FindRazrezSheet(const DOCREG& reg, int32_t running) {
    if (running < 1) return {};
    const int sections = std::clamp<int32_t>(reg.razrezCount, 0, 50);
    int32_t counted = 0;
    for (int k = 0; k < sections; ++k) {
        const int32_t sheets = std::max<int32_t>(reg.razrezSheets[k], 0);
        if (running <= counted + sheets) return RazrezSheetPlace{k + 1, running - counted};
        counted += sheets;
    }
    return {};
}

int32_t RazrezSheetNumber(const DOCREG& reg, int32_t running) {
    return reg.formworkSheet + running;
}

SheetStatus DrawRazrezDocument(Dc* dc, const SheetPage& page) {
    const DOCREG& reg = gBeamAll.docReg;
    const bool sheet = gDoc.razrez == 1;
    RazrezSheetPlace place;
    if (sheet) {
        place = FindRazrezSheet(reg, gCurRazrez);
        if (place.section == 0) return SheetStatus::Nothing;
        if (!dc) OpenDxfFile(RazrezSheetNumber(reg, gCurRazrez), false, gFormat);
    } else if (gDoc.formwork != 1) {
        return SheetStatus::Nothing;
    }
    const PlanRecords records = WindowPlanRecords();
    const DRAWPLAN& plan = gDraw.plan;
    // The markers' numbers on the plan: centred, a little smaller than the plan's texts.
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
    } else {
        dc->SetBkMode(TRANSPARENT);
    }
    // The sections in the order of the set's section sheets.
    int32_t ordinal = 0;
    for (const RazrezRef& ref : RazrezSetOrder()) {
        const RAZREZ& r = *ref.cut;
        const bool atY = ref.atY;
        ++ordinal;
        if (sheet && ordinal != place.section) continue;
        const RazrezCrossings crossings = FindRazrezCrossings(r, atY, records, plan);
        const float cut = r.coord - (atY ? plan.minY : plan.minX);
        const int32_t orientation = atY ? 0 : 1;
        if (!sheet) {
            if (crossings.Count() < 2) continue;
            FontScope font(dc, static_cast<int>(0.9 * gDraw.textH3));
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            (gBeamUp != 0 ? DrawPlanRazrezBeamUp : DrawPlanRazrezBeamDown)(
                dc, crossings, page.originX, page.originY, page.planScale, cut, records, r.number,
                orientation, gDraw.textH3);
            continue;
        }
        WriteSheetTitle(r.number);
        if (crossings.Count() < 2) {
            DrawUnusableCut(dc, page, r.number);
        } else {
            (gBeamUp != 0 ? DrawRazrezBeamUp : DrawRazrezBeamDown)(
                dc, page.area.left, page.area.top, page.width, page.height, records, crossings, cut,
                orientation, r.number, place.sheet);
        }
        break;
    }
    if (sheet) WriteTitleBlock(dc);
    return SheetStatus::Drawn;
}

void RegisterSectionDocuments() {
    SetSheetGenerator(SheetDocument::Razrez, &DrawRazrezDocument, &DrawRazrezDocument);
}
