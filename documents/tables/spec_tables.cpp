// The summary specification and the specification by slabs: row flows, layout and sheets.
#include "documents/tables/spec_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/message_boxes.h"
#include "core/program_state.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "documents/tables/table_texts.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/table_heads.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/slab_records.h"

namespace {

constexpr int kSpecTitle = 11057;
constexpr int kSpecTitleMore = 11058;
constexpr int kUnitsHead = 11059;
constexpr int kKarkasHead = 11060;
constexpr int kSpatialKarkasHead = 11066;
constexpr int kKarkasPosition = 11061;
constexpr int kSetkaHead = 11062;
constexpr int kSetkaPosition = 11063;
constexpr int kDetHead = 11064;
constexpr int kMaterialsHead = 11065;
constexpr int kKarkasName = 11053;
constexpr int kSetkaName = 11054;

constexpr int kCastHead = 73001;
constexpr int kBeamPosition = 73002;
constexpr int kBeamName = 73003;
constexpr int kColumnPosition = 73004;
constexpr int kColumnName = 73005;
constexpr int kOneSheet = 73006;
constexpr int kSheetRange = 73007;
constexpr int kKarkasCode = 73008;
constexpr int kSetkaCode = 73009;
constexpr int kVolume = 73010;
constexpr int kConcreteStandard = 73011;
constexpr int kUnreadNote = 73012;
constexpr int kDetailsNote = 73014;
constexpr int kSlabDetailsNote = 73015;
constexpr int kSummaryTitle = 73016;
constexpr int kPlityTitle = 73017;
constexpr int kPlityTitleMore = 73018;
constexpr int kSpatialCage = 73019;

int T(double mm) { return MmUnits(mm); }

SpecFlowRow HeadRow(const char* text, int needA4, int needA3, bool blank = false) {
    SpecFlowRow r;
    r.kind = SpecFlowRow::Head;
    r.name = text;
    r.needA4 = needA4;
    r.needA3 = needA3;
    r.blankBefore = blank;
    return r;
}

// "КЖ n" for a document of one sheet, "КЖ n-m" from its first to its last sheet.
std::string DrawingReference(int first, int sheets) {
    if (sheets == 1) return Format(Str(kOneSheet), first);
    return Format(Str(kSheetRange), first, first + sheets - 1);
}

SpecFlowRow DetailRow(const Det& d) {
    SpecFlowRow r;
    r.position = Format(d.bent > 0 ? "%d*" : "%d", d.position);
    r.name =
        Format("%g %s %s L=%g", static_cast<double>(d.diameter),
               Field(d.steelClass, sizeof d.steelClass).c_str(),
               Field(d.standard, sizeof d.standard).c_str(), static_cast<double>(DetailLength(d)));
    r.diameterSign = true;
    r.count = Format("%d", d.count);
    r.mass = Format("%4.2f", static_cast<double>(d.mass));
    return r;
}

SpecFlowRow MeshRow(const Net& n) {
    SpecFlowRow r;
    r.position = Format(Str(kSetkaPosition), n.mark);
    r.designation = Format(Str(kSetkaCode), gPrjName, n.mark);
    r.name = Format(Str(kSetkaName), n.mark);
    r.count = Format("%d", n.count);
    r.mass = Format("%4.2f", static_cast<double>(n.mass));
    return r;
}

SpecFlowRow ConcreteRow(float volume) {
    SpecFlowRow r;
    r.kind = SpecFlowRow::Concrete;
    r.designation = Str(kConcreteStandard);
    r.name = ConcreteText();
    r.note = Format(Str(kVolume), static_cast<double>(volume));
    return r;
}

// Damaged results are named once per opened results file, whoever meets them first.
int gDamageReports = 0;

void ReportDamaged(int what, int number) {
    if (TellDamagedElement(Format(Str(what), number))) ++gDamageReports;
}

// A damaged beam or column met on the flow: the position text and its number.
struct DamagedElement {
    int what;
    int number;
};

// The summary flow of the loaded results with the damaged elements in the order they were met.
struct SummaryFlow {
    std::vector<SpecFlowRow> rows;
    std::vector<DamagedElement> damaged;
};

void Append(std::string& key, const void* bytes, size_t size) {
    key.append(static_cast<const char*>(bytes), size);
}
template <class T>
void AppendValue(std::string& key, const T& value) {
    Append(key, &value, sizeof value);
}

// Everything the summary flow is made of besides the records of the results file, which change
// only with a new opening (and whose damage marks are set as it is opened): the opening, the
// beams' and columns' index entries, the register, the beams' and columns' sheets, the product
// lists, the project name, the concrete, the slabs' volume and the texts. Two flows of the same
// key are the same flow.
std::string SummaryFlowKey(const BeamAll& all, const BALKAARM* beams, const KOLONARM* columns) {
    std::string key;
    AppendValue(key, gResFileOpening);
    AppendValue(key, gResFile);
    AppendValue(key, gIndBCount);
    AppendValue(key, gIndKCount);
    if (gIndB) Append(key, gIndB, sizeof *gIndB * gIndBCount);
    if (gIndK) Append(key, gIndK, sizeof *gIndK * gIndKCount);
    AppendValue(key, gDesKolonCount);
    AppendValue(key, all.docReg);
    AppendValue(key, all.concreteVolume);
    AppendValue(key, beams);
    AppendValue(key, columns);
    if (beams) {
        for (uint16_t i = 0; i < gIndBCount && i < kMaxElements; ++i) {
            AppendValue(key, beams[i].beamNumber);
            AppendValue(key, beams[i].firstSheet);
            AppendValue(key, beams[i].sheetCount);
        }
    }
    if (columns) {
        for (int i = 0; i < gDesKolonCount && i < kMaxElements; ++i) {
            AppendValue(key, columns[i].columnNumber);
            AppendValue(key, columns[i].firstSheet);
            AppendValue(key, columns[i].sheetCount);
        }
    }
    AppendValue(key, gKar.Count());
    for (uint16_t i = 0; i < gKar.Count(); ++i) AppendValue(key, gKar[i]);
    AppendValue(key, gNet.Count());
    for (uint16_t i = 0; i < gNet.Count(); ++i) AppendValue(key, gNet[i]);
    AppendValue(key, gDet.Count());
    for (uint16_t i = 0; i < gDet.Count(); ++i) AppendValue(key, gDet[i]);
    key.append(gPrjName, strnlen(gPrjName, sizeof gPrjName));
    AppendValue(key, gMaterials);
    AppendValue(key, gPlateM ? gPlateM->concreteVolume : 0.0f);
    AppendValue(key, Str(kCastHead));  // the texts of the language module loaded
    return key;
}

// ---- Drawing ------------------------------------------------------------------------------------

struct SheetGeometry {
    float h = 8;       // row height, mm
    int firstRow = 0;  // first baseline above the table area's bottom, mm (first table)
    int c0 = 0;        // capacity of the first table before the note row
    int textH = 0;     // row text height
};

SheetGeometry GeometryOf(Dc* dc, bool a3, int sheet) {
    SheetGeometry g;
    g.c0 = a3 ? 32 : (sheet == 1 ? 25 : 30);
    const double pageMm = std::abs(gDraw.page.bottom - gDraw.page.top) / gDraw.unitsPerMm;
    if (IsDisplayDc(dc)) {
        g.h = static_cast<float>(a3 ? (pageMm - 30) / 32 : (pageMm - 46) / 30);
        g.firstRow = static_cast<int>(g.c0 * g.h - 5);
    } else {
        g.h = 8;
        g.firstRow = static_cast<int>(g.c0 * 8 - 6);
    }
    g.textH = IsPrinterDc(dc) ? static_cast<int>(0.85 * gDraw.textH2) : gDraw.textH2;
    return g;
}

void DrawFlowRow(Dc* dc, int x0, int baseline, int height, const SpecFlowRow& row) {
    SpecRowTexts t;
    if (row.kind == SpecFlowRow::Head) {
        t.groupHead = row.name.c_str();
    } else {
        auto put = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
        t.position = put(row.position);
        t.designation = put(row.designation);
        t.name = put(row.name);
        t.diameterSign = row.diameterSign;
        t.count = put(row.count);
        t.mass = put(row.mass);
        t.note = put(row.note);
    }
    DrawSpecRow(dc, x0, baseline, height, t);
}

// The texts of a table reset after its frame.
void ResumeRowStyle(Dc* dc) {
    SetDxfLayer(LAYER_TEXT);
    SetDxfWidth(gDraw.dxfWidths[3]);
    gDraw.lineType = LT_CONTINUOUS;
    if (dc) dc->SelectPen(gDraw.pens.pen1);
}

// The frame of the current table (one row higher with the note row, with its head row when it is
// the first table of its sheet) and the details note under the first table.
void CloseSpecTable(Dc* dc, SpecSheetState& s, bool firstOfSheet, float rowHeight, bool note,
                    const char* noteText) {
    const int frameBottom = s.area.bottom - (firstOfSheet && note ? T(rowHeight) : 0);
    DrawSpecHead(dc, s.x0, frameBottom, rowHeight, s.capacity, s.rows, firstOfSheet ? 0 : 1);
    ResumeRowStyle(dc);
    if (firstOfSheet && note) {
        SetTextAnchor(dc, TextAnchor::BaselineLeft);
        DrawTextAt(dc, s.x0 + T(5), s.area.bottom - T(2), noteText);
    }
    ++s.closed;
}

struct SpecDocument {
    const char* title;      // title block name on the first sheet
    const char* titleMore;  // on later sheets
    int firstSheet;         // sheet number of the document's first sheet
    bool note;              // the details note
    std::string noteText;
    std::shared_ptr<const std::vector<SpecFlowRow>> rows;
};

void WriteTitleBlock(Dc* dc, const SpecDocument& doc, int number) {
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (gCurSheet <= 1) {
        SetTitleBlockForm(3);
        FillShtamp3(gPrjName, " ", doc.title, " ", gPrjStage, Format("%d", number).c_str(), " ");
        WriteTitleBlockTexts(dc, gDraw.page, 3);
    } else {
        SetTitleBlockForm(6);
        FillShtamp6(doc.titleMore, " ", Format("%d", number).c_str());
        WriteTitleBlockTexts(dc, gDraw.page, 6);
    }
}

SheetStatus DrawSpecSheet(Dc* dc, const SpecDocument& doc, bool a3) {
    const int sheet = gCurSheet < 1 ? 1 : gCurSheet;
    const int number = doc.firstSheet + sheet - 1;
    const std::vector<SpecFlowRow>& rows = *doc.rows;
    const SpecLayout layout = LayOutSpecFlow(rows, a3, doc.note);
    if (!dc) OpenDxfFile(number, false, gFormat);
    const SheetGeometry g = GeometryOf(dc, a3, sheet);
    SpecSheetState state;
    state.area = gDraw.page;
    state.x0 = state.area.left;
    if (!a3) state.area.bottom -= T(sheet == 1 ? 55 : 15);
    state.capacity = SpecTableCapacity(a3, sheet, 0, doc.note);
    state.firstRow = g.firstRow;
    SetDxfLayer(LAYER_TEXT);
    SetDxfWidth(gDraw.dxfWidths[3]);
    gDraw.lineType = LT_CONTINUOUS;
    FontScope font(dc, g.textH);
    if (dc) dc->SelectPen(gDraw.pens.pen1);
    // The title over the (first) table.
    {
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const int x = a3 ? state.x0 + T(92) : (gDraw.page.left + gDraw.page.right) / 2;
        const int top = state.area.bottom - T(g.c0 * g.h + 15);
        DrawTextAt(dc, x, top - gDraw.textH2, Str(sheet == 1 ? kSpecTitle : kSpecTitleMore));
    }
    int table = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SpecPlace& p = layout.places[i];
        if (p.sheet != sheet) continue;
        while (table < p.table) {
            BreakSpecColumn(dc, state, table == 0, g.h, doc.note, BeamAll{}, doc.noteText.c_str());
            ++table;
        }
        state.rows = p.row + 1;
        const int baseline = state.area.bottom - T(state.firstRow - p.row * g.h);
        DrawFlowRow(dc, state.x0, baseline, g.textH, rows[i]);
    }
    // The table the flow ended in is closed: on A3 the second table of a sheet whose flow ended
    // in the first stays unframed; on A4 the sheet's one table.
    if (a3) {
        BreakSpecColumn(dc, state, table == 0, g.h, doc.note, BeamAll{}, doc.noteText.c_str());
    } else {
        CloseSpecTable(dc, state, true, g.h, doc.note, doc.noteText.c_str());
    }
    WriteTitleBlock(dc, doc, number);
    return SheetStatus::Drawn;
}

std::string NoteText(bool plity, int sheet) {
    return Format(Str(plity ? kSlabDetailsNote : kDetailsNote), sheet);
}

std::shared_ptr<const SummaryFlow> CachedSummaryFlow(const BeamAll& all, const BALKAARM* beams,
                                                     const KOLONARM* columns);

SpecDocument SummaryDocument() {
    const BeamAll& all = gBeamAll;
    const std::shared_ptr<const SummaryFlow> flow = CachedSummaryFlow(all, gBalkaArm, gKolonArm);
    for (const DamagedElement& e : flow->damaged) ReportDamaged(e.what, e.number);
    SpecDocument d{Str(kSummaryTitle),
                   Str(kSummaryTitle),
                   all.docReg.specFirstSheet,
                   SpecSummaryNote(all),
                   NoteText(false, all.docReg.detFirstSheet),
                   {flow, &flow->rows}};
    return d;
}

SpecDocument PlityDocument() {
    const BeamAll& all = gBeamAll;
    SpecDocument d{Str(kPlityTitle),
                   Str(kPlityTitleMore),
                   gPlateM ? gPlateM->specSheet : 0,
                   SpecPlityNote(all),
                   NoteText(true, all.docReg.detFirstSheet),
                   std::make_shared<const std::vector<SpecFlowRow>>(SpecPlityFlow())};
    return d;
}

}  // namespace

float DetailLength(const Det& d) {
    switch (d.type) {
        case 2:
            // A plain bottom bar ending in hooks holds the allowance of both hooks; a bar with
            // bent ends the length of each.
            if (d.hooked == 1 && Field(d.steelClass, sizeof d.steelClass) == "A-I")
                return d.length + d.dim2;
            return d.length + 2 * d.dim2;
        case 1:
        case 9:
            return d.length + 2 * d.leg;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            // The ties of a column are listed by the length they are cut to, as its own
            // specification lists them: their sides are for the sketch only.
            return d.length;
        default:
            return d.length + d.dim2;
    }
}

int SpecTableCapacity(bool a3, int sheet, int table, bool note) {
    if (!a3) return (sheet == 1 ? 25 : 30) - (note ? 1 : 0);
    if (table == 0) return 32 - (note ? 1 : 0);
    return sheet == 1 ? 27 : 32;
}

SpecLayout LayOutSpecFlow(const std::vector<SpecFlowRow>& rows, bool a3, bool note) {
    SpecLayout layout;
    layout.places.reserve(rows.size());
    SpecPlace at{1, 0, 0};
    int capacity = SpecTableCapacity(a3, 1, 0, note);
    auto nextTable = [&] {
        if (a3 && at.table == 0) {
            at.table = 1;
        } else {
            ++at.sheet;
            at.table = 0;
        }
        at.row = 0;
        capacity = SpecTableCapacity(a3, at.sheet, at.table, note);
    };
    for (const SpecFlowRow& r : rows) {
        if (r.kind == SpecFlowRow::Head) {
            const int need = a3 ? r.needA3 : r.needA4;
            if (at.row > 0 && capacity - at.row < need) nextTable();
            if (at.row >= capacity) nextTable();
            if (r.blankBefore && at.row > 0) ++at.row;
        } else if (at.row >= capacity) {
            nextTable();
        }
        layout.places.push_back(at);
        ++at.row;
    }
    layout.sheets = at.sheet;
    return layout;
}

std::string ConcreteText() {
    const MATERIALS& m = gMaterials;
    const std::string density = Field(m.marks[0], 8), mix = Field(m.marks[1], 8),
                      work = Field(m.marks[2], 8), frost = Field(m.marks[3], 8),
                      water = Field(m.marks[4], 8), cls = Field(m.concrete, 8);
    std::string text = mix + " " + cls + " " + work + " " + frost + " " + water;
    // Light concrete (kind 2) states its density mark too; every other kind has the five marks
    // of heavy concrete.
    if (m.kindIndex == 2) text += " " + density;
    return text;
}

bool SpecSummaryNote(const BeamAll& all) { return all.docReg.detRows > 0; }

bool SpecPlityNote(const BeamAll& all) {
    if (all.docReg.detRows <= 0) return false;
    for (uint16_t i = 0; i < gDet.Count(); ++i)
        if (gDet[i].type == 2 && gDet[i].bent != 0) return true;
    return false;
}

namespace {

SummaryFlow BuildSummaryFlow(const BeamAll& all, const BALKAARM* beams, const KOLONARM* columns) {
    SummaryFlow flow;
    std::vector<SpecFlowRow>& rows = flow.rows;
    const DOCREG& reg = all.docReg;
    const bool cast = gIndBCount > 0 || reg.kolonCount > 0;
    if (cast) {
        rows.push_back(HeadRow(Str(kCastHead), 0, 0));
        for (uint16_t i = 0; i < gIndBCount; ++i) {
            const int16_t status = LoadBalkaResults(i);
            if (status == 1) continue;
            SpecFlowRow r;
            const BALKAARM* arm = beams && i < kMaxElements ? &beams[i] : nullptr;
            if (status == 0) {
                const BEAMSPAN& s = gBeamSpans[0];
                r.position = Format(Str(kBeamPosition), s.beamNumber);
                r.name = Format(Str(kBeamName), s.beamNumber);
                r.count = Format("%d", s.identicalCount);
                if (arm) r.designation = DrawingReference(arm->firstSheet, arm->sheetCount);
            } else {
                const int number = arm ? arm->beamNumber : i + 1;
                flow.damaged.push_back({kBeamPosition, number});
                r.position = Format(Str(kBeamPosition), number);
                r.name = Format(Str(kBeamName), number);
                r.note = Str(kUnreadNote);
            }
            rows.push_back(r);
        }
        FreeBalkaResults();
        if (reg.kolonMarks > 0) {
            for (int i = 0; i < gDesKolonCount && i < kMaxElements; ++i) {
                const int16_t status = LoadKolonRes(i);
                if (status == 1) continue;
                SpecFlowRow r;
                const KOLONARM* arm = columns ? &columns[i] : nullptr;
                if (status == 0) {
                    r.position = Format(Str(kColumnPosition), gColumnRes->number);
                    r.name = Format(Str(kColumnName), gColumnRes->number);
                    r.count = Format("%d", gColumnRes->identicalCount);
                    if (arm) r.designation = DrawingReference(arm->firstSheet, arm->sheetCount);
                } else {
                    const int number = arm ? arm->columnNumber : i + 1;
                    flow.damaged.push_back({kColumnPosition, number});
                    r.position = Format(Str(kColumnPosition), number);
                    r.name = Format(Str(kColumnName), number);
                    r.note = Str(kUnreadNote);
                }
                rows.push_back(r);
            }
        }
    }
    rows.push_back(HeadRow(Str(kUnitsHead), 3, 3, true));
    // The flat cages, then the spatial cages of the round columns under a group of their own,
    // each in the order of the cage list.
    for (const bool spatial : {false, true}) {
        bool headed = false;
        for (uint16_t i = 0; i < gKar.Count(); ++i) {
            const Kar& k = gKar[i];
            if (IsSpatialKarkas(k) != spatial) continue;
            if (!headed)
                rows.push_back(HeadRow(Str(spatial ? kSpatialKarkasHead : kKarkasHead), 2, 1));
            headed = true;
            SpecFlowRow r;
            r.position = Format(Str(kKarkasPosition), k.mark);
            r.designation = Format(Str(kKarkasCode), gPrjName, k.mark);
            // The spatial cage of a round column is named as in its own specification row.
            r.name = Format(Str(spatial ? kSpatialCage : kKarkasName), k.mark);
            r.count = Format("%d", k.count);
            r.mass = Format("%4.2f", static_cast<double>(k.mass));
            rows.push_back(r);
        }
    }
    if (gNet.Count() > 0) {
        rows.push_back(HeadRow(Str(kSetkaHead), 2, 3));
        for (uint16_t i = 0; i < gNet.Count(); ++i) rows.push_back(MeshRow(gNet[i]));
    }
    if (gDet.Count() > 0) {
        rows.push_back(HeadRow(Str(kDetHead), 2, 3));
        for (uint16_t i = 0; i < gDet.Count(); ++i) rows.push_back(DetailRow(gDet[i]));
    }
    rows.push_back(HeadRow(Str(kMaterialsHead), 2, 2));
    rows.push_back(ConcreteRow(all.concreteVolume + (gPlateM ? gPlateM->concreteVolume : 0)));
    return flow;
}

// The summary flow is built once for what it is made of and reused by every sheet of the
// document and by the register: building it reads every beam's and column's results. A reuse
// leaves the results loaded as a build does (no beam loaded, the last column's result in place).
std::shared_ptr<const SummaryFlow> CachedSummaryFlow(const BeamAll& all, const BALKAARM* beams,
                                                     const KOLONARM* columns) {
    static std::string cachedKey;
    static std::shared_ptr<const SummaryFlow> cached;
    std::string key = SummaryFlowKey(all, beams, columns);
    if (cached && key == cachedKey) {
        const bool cast = gIndBCount > 0 || all.docReg.kolonCount > 0;
        if (cast) {
            FreeBalkaResults();
            const int columnsRead = std::min<int>(gDesKolonCount, kMaxElements);
            if (all.docReg.kolonMarks > 0 && columnsRead > 0) LoadKolonRes(columnsRead - 1);
        }
        return cached;
    }
    cached = std::make_shared<const SummaryFlow>(BuildSummaryFlow(all, beams, columns));
    cachedKey = std::move(key);
    return cached;
}

}  // namespace

std::vector<SpecFlowRow> SpecSummaryFlow(const BeamAll& all, const BALKAARM* beams,
                                         const KOLONARM* columns, bool report) {
    const std::shared_ptr<const SummaryFlow> flow = CachedSummaryFlow(all, beams, columns);
    if (report)
        for (const DamagedElement& e : flow->damaged) ReportDamaged(e.what, e.number);
    return flow->rows;
}

std::vector<SpecFlowRow> SpecPlityFlow() {
    std::vector<SpecFlowRow> rows;
    rows.push_back(HeadRow(Str(kUnitsHead), 0, 0));
    // Slab meshes only: bottom meshes and support meshes; a beam's wrapped mesh stands in the
    // beam's own specification.
    bool meshes = false;
    for (uint16_t i = 0; i < gNet.Count(); ++i) meshes |= gNet[i].kind == 1 || gNet[i].kind == 2;
    if (meshes) {
        rows.push_back(HeadRow(Str(kSetkaHead), 0, 0));
        for (uint16_t i = 0; i < gNet.Count(); ++i)
            if (gNet[i].kind == 1 || gNet[i].kind == 2) rows.push_back(MeshRow(gNet[i]));
    }
    bool details = false;
    for (uint16_t i = 0; i < gDet.Count(); ++i) details |= gDet[i].type == 2;
    if (details) {
        rows.push_back(HeadRow(Str(kDetHead), 2, 2));
        for (uint16_t i = 0; i < gDet.Count(); ++i)
            if (gDet[i].type == 2) rows.push_back(DetailRow(gDet[i]));
    }
    rows.push_back(HeadRow(Str(kMaterialsHead), 2, 2));
    rows.push_back(ConcreteRow(gPlateM ? gPlateM->concreteVolume : 0));
    return rows;
}

int SpecSummarySheets(const BeamAll& all, const BALKAARM* beams, const KOLONARM* columns, bool a3) {
    return LayOutSpecFlow(CachedSummaryFlow(all, beams, columns)->rows, a3, SpecSummaryNote(all))
        .sheets;
}

int SpecPlitySheets(const BeamAll& all, bool a3) {
    return LayOutSpecFlow(SpecPlityFlow(), a3, SpecPlityNote(all)).sheets;
}

int BreakSpecColumn(Dc* dc, SpecSheetState& s, bool firstOfSheet, float rowHeight, bool note,
                    const BeamAll&, const char* noteText) {
    CloseSpecTable(dc, s, firstOfSheet, rowHeight, note, noteText);
    if (!firstOfSheet) return 0;
    const int sheet = gCurSheet < 1 ? 1 : gCurSheet;
    s.x0 = gDraw.page.right - T(185);
    s.area.left = s.x0;
    s.area.bottom -= T(sheet == 1 ? 55 : 15);
    if (sheet == 1) s.firstRow = static_cast<int>(s.firstRow - 5 * rowHeight);
    s.rows = 0;
    s.capacity = SpecTableCapacity(true, sheet, 1, note);
    return 1;
}

int SpecDamageReports() { return gDamageReports; }

SheetStatus DrawSpecSummaryA4(Dc* dc, const SheetPage&) {
    return DrawSpecSheet(dc, SummaryDocument(), false);
}
SheetStatus DrawSpecSummaryA3(Dc* dc, const SheetPage&) {
    return DrawSpecSheet(dc, SummaryDocument(), true);
}
SheetStatus DrawSpecPlityA4(Dc* dc, const SheetPage&) {
    return DrawSpecSheet(dc, PlityDocument(), false);
}
SheetStatus DrawSpecPlityA3(Dc* dc, const SheetPage&) {
    return DrawSpecSheet(dc, PlityDocument(), true);
}
