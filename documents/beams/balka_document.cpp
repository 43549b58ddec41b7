// The beam document driver: which spans and tables a sheet carries, their boxes, the caption and
// the title lines; and the section-cut marks.
#include "documents/beams/balka_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "documents/beam_sections/beam_fields.h"
#include "documents/beams/balka_bill.h"
#include "documents/beams/balka_spec.h"
#include "documents/beams/span_sheet.h"
#include "documents/beams/two_span_sheet.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/beam_pagination.h"
#include "output/beam_tallies.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/label_placement.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/results_file.h"

namespace {

// The room (mm) a cut mark's number keeps from every other text: more than a label's usual, so
// that beside a section's title it does not read as part of it.
constexpr double kCutMarkTextGap = 1.6;

constexpr int kTitleBlockMm = 55;
constexpr int kCaptionChars = 19;

// The name of an axis field of a plan node (16 bytes, not always terminated).
std::string AxisName(const char (&field)[16]) { return std::string(field, strnlen(field, 16)); }

const PLANUZEL* FindNode(const PLANUZEL* nodes, int count, int32_t number) {
    for (int i = 0; nodes && i < count; ++i)
        if (nodes[i].number == number) return &nodes[i];
    return nullptr;
}

// `specHere`: the sheet carries rows of the specification (its first ones or those it goes on
// with).
void FillTitleBlock(const BALKAARM& beam, int sheet, bool specHere, int16_t number,
                    const std::string& caption) {
    SHTAMP3& t = gShtamp3;
    SetTitleField(t.Text56, "%s", gPrjName);
    const bool bothTables = specHere && beam.billSheet == sheet;
    if (bothTables) {
        // A span drawn beside the tables keeps its caption after the beam's mark.
        if (caption.empty()) {
            SetTitleField(t.Text63, Str(11502), number);
        } else {
            SetTitleField(t.Text63, Str(11503), number, caption.c_str());
        }
        SetTitleField(t.Text64, "%s", Str(11504));
        SetTitleField(t.Text65, "%s", Str(11505));
    } else {
        SetTitleField(t.Text63, " ");
        SetTitleField(t.Text64, Str(11503), number, caption.c_str());
        const char* third = specHere ? Str(11504) : beam.billSheet == sheet ? Str(11505) : " ";
        SetTitleField(t.Text65, "%s", third);
    }
    SetTitleField(t.Text69, "%s", gPrjStage);
    SetTitleField(t.Text70, "%hd", static_cast<short>(beam.firstSheet + sheet - 1));
    SetTitleField(t.Text71, " ");
}

void DrawTitleBlockTexts(Dc* dc) {
    SetDxfLayer(LAYER_RAMKA);
    if (!dc) gDraw.textAlign = DXF_ALIGN_CENTER;
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    gDoc.shtamp3 = 1;
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

// The spans of the sheet and their generator: one span (on A3 at half width) or two.
void DrawSpans(Dc* dc, int width, const BALKAARM& beam, int first, int count, int dirFlag,
               const PLANUZEL* nodes, const PLANBALKA* elems, bool a3) {
    const int left = gDraw.page.left;
    const int top = gDraw.page.top;
    const int bottom = gDraw.page.bottom - MmUnits(kTitleBlockMm);
    const int H = bottom - top;
    const BEAMSPAN* sp = gBeamSpans;
    const BEAMSUPPORT* su = gBeamSupports;
    const BeamTwin& twin = gBeamUp == 0 ? kBeamDown : kBeamUp;
    if (count == 1) {
        DrawBalkaSpan(twin, dc, left, top, H / 2, a3 ? width / 2 : width, H, sp[first], su[first],
                      su[first + 1], beam, nodes, elems, dirFlag);
    } else {
        DrawBalkaTwoSpans(twin, dc, left, top, H / 2, width, H, sp[first], sp[first + 1], su[first],
                          su[first + 1], su[first + 2], beam, nodes, elems, dirFlag);
    }
}

SheetStatus BalkaGenerator(Dc* dc, const SheetPage& page) {
    PlanRecords plan = WindowPlanRecords();
    if (gCurBalka < 0 || gCurBalka >= kMaxElements) return SheetStatus::Nothing;
    const int r = DrawBalkaDocument(dc, page.width, page.height, gBalkaArm, plan.uzel, plan.balka);
    if (r != 0) return SheetStatus::Failed;
    return SheetStatus::Drawn;
}

}  // namespace

BalkaSheetSpans BalkaSpansOfSheet(int spans, int sheet, bool a3) {
    if (spans <= 0 || sheet < 1) return {};
    if (!a3) return sheet - 1 < spans ? BalkaSheetSpans{sheet - 1, 1} : BalkaSheetSpans{};
    if (spans == 1) return sheet == 1 ? BalkaSheetSpans{0, 1} : BalkaSheetSpans{};
    if (2 * sheet <= spans) return {2 * (sheet - 1), 2};
    if (spans % 2 != 0 && sheet == (spans + 1) / 2) return {spans - 1, 1};
    return {};
}

int BalkaDirectionFlag(const BALKAARM& beam, const PLANBALKA* elems, int count) {
    if (!beam.nodeList || beam.nodeCount < 2 || !elems) return 1;
    const uint16_t first = beam.nodeList[0];
    for (int i = 0; i < count; ++i) {
        if (elems[i].startNode != first) continue;
        for (int k = 1; k < beam.nodeCount; ++k)
            if (beam.nodeList[k] == elems[i].endNode) return 0;
        return 1;
    }
    return 1;
}

std::string BalkaCaption(const PLANUZEL* nodes, int nodeCount, int32_t firstNode, int32_t lastNode,
                         int16_t alongY) {
    const PLANUZEL* a = FindNode(nodes, nodeCount, firstNode);
    const PLANUZEL* b = FindNode(nodes, nodeCount, lastNode);
    char caption[kCaptionChars + 1];
    const auto name = [alongY](const PLANUZEL& n) {
        return AxisName(alongY == 0 ? n.axisV : n.axisH);
    };
    const auto onAxis = [](const std::string& s) { return !s.empty() && s[0] != ' '; };
    if (a && b && onAxis(name(*a)) && onAxis(name(*b))) {
        std::snprintf(caption, sizeof caption, Str(11500), name(*a).c_str(), name(*b).c_str());
    } else {
        std::snprintf(caption, sizeof caption, Str(11501), static_cast<short>(firstNode),
                      static_cast<short>(lastNode));
    }
    return caption;
}

int DrawBalkaDocument(Dc* dc, int width, int /*height*/, BALKAARM* beams, const PLANUZEL* nodes,
                      const PLANBALKA* beamElements) {
    const uint16_t b = static_cast<uint16_t>(gCurBalka);
    const int s = gCurSheet;
    // 1. The beam's results.
    if (gTreePick) {
        if (const int r = LoadBalkaResults(b); r != 0) return r;
        gTreePick = 0;
    }
    if (gDoc.batch == 1) {
        if (const int r = LoadBalkaResults(b); r != 0) return r;
    }
    // Results loaded for some other beam index than one of this floor's: nothing to draw from.
    if (!gBeamSpans || !gBeamSupports || !gIndB || b >= gDesBalkaArmCount) return 1;
    const BALKAARM& beam = beams[b];
    const int supports = gIndB[b].supportCount;
    const int spans = supports - 1;
    if (spans < 1) return 1;
    // A record that counts nodes without its node list cannot place its supports: the sheet is
    // not drawn (and no file is opened), so that it is never shown or written as complete.
    if (beam.nodeCount > 0 && !beam.nodeList) return 1;
    // 2. The tallies.
    BalkaTallies tallies;
    BuildBalkaTallies(beam, gBeamSpans, gBeamSupports, supports, tallies);
    // 3. The direction flag.
    const PlanRecords plan = WindowPlanRecords();
    const int dirFlag = BalkaDirectionFlag(beam, beamElements, plan.balkaCount);
    // 4. The sheet's DXF file.
    if (!dc) OpenDxfFile(beam.firstSheet + s - 1, false, gFormat);
    // 5, 6. The spans of the sheet and the tables.
    const bool a3 = gFormat == 2;
    const BalkaSheetSpans shown = BalkaSpansOfSheet(spans, s, a3);
    std::string caption;
    if (shown.count > 0) {
        DrawSpans(dc, width, beam, shown.first, shown.count, dirFlag, nodes, beamElements, a3);
        const SpanFields first = ReadSpanFields(gBeamSpans[0]);
        caption = BalkaCaption(nodes, plan.uzelCount, gBeamSupports[shown.first].node,
                               gBeamSupports[shown.first + shown.count].node, first.alongY);
    }
    const RECT& page = gDraw.page;
    const int boxBottom = page.bottom - MmUnits(kTitleBlockMm);
    const bool loneSpan = a3 && shown.count == 1;
    const bool oneSheet = beam.sheetCount == 1;
    const int R = tallies.rows;
    const int nCages = static_cast<int>(tallies.cages.size());
    const int nMeshes = static_cast<int>(tallies.meshes.size());
    const int nDetails = static_cast<int>(tallies.details.size());
    // The specification's rows on this sheet: all of them, or its part of a long table.
    const BalkaSpecPart part = BalkaSpecPartOn(spans, R, beam.specSheet, s, a3);
    if (part.rows > 0) {
        int x = page.left, top = page.top, bottom = boxBottom;
        if (a3) {
            if (part.beside) {
                x = page.right - MmUnits(185);
            } else {
                bottom = page.top + MmUnits((part.rows + 2) * 8 + 15);
            }
        }
        SpecRowRange rows{part.first, part.rows, part.last};
        // On A4 the bill of the sheet hangs over the table.
        if (!a3 && beam.billSheet == s) rows.roomTop = page.top + MmUnits(kBillOfOneTierMm);
        DrawSpecBalka(dc, x, top, bottom, gBeamSpans[0], beam, tallies.cages.data(),
                      tallies.meshes.data(), tallies.details.data(), nCages, nMeshes, nDetails, R,
                      rows);
    }
    if (beam.billSheet == s) {
        RECT area = page;
        if (a3) {
            area.bottom = page.top + MmUnits(63);
            if (!(loneSpan || part.rows > 0 || oneSheet))
                area.left = page.left;
            else
                area.left = page.right - MmUnits(185);
        } else {
            area.bottom = boxBottom;
        }
        DrawBalkaSteelBill(dc, &area, beam, tallies.armMass, tallies.classCount);
    }
    // 7. The caption; 9. the title block.
    FillTitleBlock(beam, s, part.rows > 0, ReadSpanFields(gBeamSpans[0]).number, caption);
    DrawTitleBlockTexts(dc);
    return 0;
}

float CutMarkOverChains(float row) {
    // The mark runs 6 mm down from its top; a chain's value stands a quarter of a text height
    // over its line. Its number, over the mark's top, stays inside the drawing's box.
    const float over = row - 6 * gDraw.unitsPerMm - 2.0f * static_cast<float>(gDraw.textH1);
    return std::max(over, static_cast<float>(gDraw.textH1));
}

float CutMarkChainCeiling() {
    // The highest mark a millimetre over the chain's line.
    return static_cast<float>(gDraw.textH1) + 7 * gDraw.unitsPerMm;
}

void DrawBalkaRazrezMarks(Dc* dc, int x0, int y0, float a, float b, float x, int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    const auto at = [](int base, double offset) { return base + static_cast<int>(offset); };
    const double mm = gDraw.unitsPerMm;
    const int X = at(x0, x);
    const int step = std::max(1, static_cast<int>(mm));
    const TextAnchor anchor = CurrentTextAnchor(dc);
    for (int mark = 0; mark < 2; ++mark) {
        const float start = mark == 0 ? a : b;
        const int Y = at(y0, start);
        const double textY = mark == 0 ? start + 2 * mm : start + 3 * mm + 0.9 * gDraw.textH1;
        LabelRequest r;
        r.texts = {text};
        r.height = gDraw.textH1;
        r.layer = gDraw.dxfLayer;
        r.lineLayer = gDraw.dxfLayer;
        r.lineStyle = LabelLines(
            LineStyle{&gDraw.pens.pen2, &gDraw.pens.pen6, gDraw.dxfWidths[4], LT_CONTINUOUS});
        r.order = LabelOrder::Mark;
        // The number beside a section's title would read as a third number of it ("2 - 2 2").
        r.textGap = kCutMarkTextGap;
        LabelSpot rule = TextSpot(at(x0, x + 6 * mm), at(y0, textY), anchor);
        const auto stroke = [&](int xa, int ya, int xb, int yb) {
            LabelLine l{xa, ya, xb, yb};
            l.thick = true;
            rule.lines.push_back(l);
        };
        stroke(X, Y, X, at(y0, start + 6 * mm));
        stroke(X, at(y0, start + 3 * mm), at(x0, x + 8 * mm), at(y0, start + 3 * mm));
        stroke(at(x0, x + 4 * mm), at(y0, start + 2.7 * mm), X, at(y0, start + 3 * mm));
        stroke(X, at(y0, start + 3 * mm), at(x0, x + 4 * mm), at(y0, start + 3.3 * mm));
        rule.lineRoom = std::max(1, static_cast<int>(0.4 * mm));
        r.spots.push_back(rule);
        // The mark over the beam may go up, a millimetre at a time; the one under it down, or up
        // by a few millimetres toward the beam: never along the beam, where it shows the cut.
        for (int k = 1; k <= (mark == 0 ? 8 : 12); ++k) {
            if (mark == 0) {
                r.spots.push_back(Shifted(rule, 0, -k * step));
                continue;
            }
            r.spots.push_back(Shifted(rule, 0, k * step));
            if (k <= 4) r.spots.push_back(Shifted(rule, 0, -k * step));
        }
        PlaceLabel(dc, r);
    }
}

void PlaceSheetNotes(Dc* dc, int x, const std::vector<SheetNoteLine>& lines) {
    if (lines.empty()) return;
    LabelRequest r;
    r.height = gDraw.textH1;
    r.layer = LAYER_TEXT;
    r.order = LabelOrder::Callout;
    LabelSpot rule;
    for (const SheetNoteLine& l : lines) {
        r.texts.push_back(l.text);
        rule.texts.push_back(LabelText{x, l.y, TextAnchor::BaselineLeft});
    }
    r.spots.push_back(rule);
    // A line or two either way first; then higher, as far as above the box's bottom for notes
    // that stand under it beside the title block, where a long line would run into the block.
    const int T = gDraw.textH1;
    const int up = static_cast<int>(lines.size()) + 4;
    for (int k = 1; k <= std::max(6, up); ++k) {
        if (k <= 6) r.spots.push_back(Shifted(rule, 0, k * T));
        if (k <= up) r.spots.push_back(Shifted(rule, 0, -k * T));
    }
    PlaceLabel(dc, r);
}

void RegisterBalkaDocument() {
    SetSheetGenerator(SheetDocument::Balka, BalkaGenerator, BalkaGenerator);
}
