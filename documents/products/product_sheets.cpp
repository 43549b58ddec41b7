// The cage and mesh sheet drivers: the drawing box and the specification box of the sheet, the
// row unit, the DXF file of the sheet, the drawing of each product by its type and kind, the
// heading and table of an A3 sheet and the title texts of the product-set title block.
#include "documents/products/product_sheets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "documents/products/product_drawings.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_setup.h"
#include "output/table_heads.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/results_file.h"

namespace {

constexpr int kTitleBlockMm = 55;
constexpr int kTableWidthMm = 185;
constexpr int kA3Slots = 3;

constexpr int kCagesText = 11060;          // "Каркасы плоские"
constexpr int kSpatialCagesText = 11066;   // "Каркасы пространственные"
constexpr int kMixedCagesText = 74015;     // "Каркасы"
constexpr int kMeshesText = 11062;         // "Сетки арматурные"
constexpr int kMeshNameText = 74002;       // "Сетка арматурная С%hd"
constexpr int kCageRangeText = 74005;      // "КР%hd - КР%hd"
constexpr int kMeshRangeText = 74006;      // "С%hd - С%hd"
constexpr int kCageCodeText = 74007;       // "%s.И-КР%hd"
constexpr int kMeshCodeText = 74008;       // "%s.И-С%hd"
constexpr int kCageRangeCodeText = 74009;  // "%s.И-КР%hd-КР%hd"
constexpr int kMeshRangeCodeText = 74010;  // "%s.И-С%hd-С%hd"
constexpr int kSeeSpecText = 74011;        // "См.спец"
constexpr int kNotToScaleText = 74012;     // "б/м"
constexpr int kNoMeshDrawingText = 74013;  // "Чертеж сетки не предусмотрен: вид %hd"
constexpr int kNoCageDrawingText = 74014;  // "Чертеж каркаса не предусмотрен: тип %hd, вид %hd"

// The drawing box: the page less the 55 mm title block at its bottom.
RECT DrawingBox() {
    RECT box = gDraw.page;
    box.bottom -= static_cast<int>(kTitleBlockMm * gDraw.unitsPerMm);
    return box;
}

// Opens the sheet's DXF file when there is no device.
void OpenSheetFile(Dc* dc, int sheet, int format) {
    if (!dc) OpenDxfFile(sheet, true, format);
}

// The title texts of the product-set title block, and the block switched on when `switchOn`.
struct Titles {
    std::string code, line1 = " ", line2 = " ", mass;
};

void WriteTitles(Dc* dc, const Titles& t) {
    SHTAMP4& s = gShtamp4;
    SetTitleField(s.Text56, "%s", t.code.c_str());
    SetTitleField(s.Text60, "%s", t.line1.c_str());
    SetTitleField(s.Text61, "%s", t.line2.c_str());
    SetTitleField(s.Text62, " ");
    SetTitleField(s.Text70, "%s", t.mass.c_str());
    SetTitleField(s.Text71, "%s", Str(kNotToScaleText));
    SetTitleField(s.Text73, "%d", 1);
    SetTitleField(s.Text75, "%d", 1);
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    WriteTitleBlockTexts(dc, gDraw.page, 4);
}

std::string Format1(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<short>(value));
    return text;
}
std::string Format2(const char* format, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<short>(a), static_cast<short>(b));
    return text;
}
std::string Code1(int id, int mark) {
    char text[256];
    std::snprintf(text, sizeof text, Str(id), gPrjName, static_cast<short>(mark));
    return text;
}
std::string Code2(int id, int a, int b) {
    char text[256];
    std::snprintf(text, sizeof text, Str(id), gPrjName, static_cast<short>(a),
                  static_cast<short>(b));
    return text;
}
std::string Mass(float mass) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(mass));
    return text;
}

// The note of a product that no drawing shows, in the middle of its box.
void DrawNoDrawingNote(Dc* dc, const RECT& box, const char* text) {
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc, gDraw.textH1);
    DrawAnchoredText(dc, (box.left + box.right) / 2, (box.top + box.bottom) / 2, text,
                     TextAnchor::BaselineCentre);
}

// One product of the sheet through its drawing, or the note when none shows it.
void DrawCage(const ProductBoxes& b, const Kar& kar) {
    if (KarkasDrawing draw = KarkasDrawingOf(kar.type, kar.kind)) {
        draw(b.dc, b.specBox, b.box, b.firstRowOffset, b.rowCount, b.rowUnit, kar);
    } else {
        char text[160];
        std::snprintf(text, sizeof text, Str(kNoCageDrawingText), kar.type, kar.kind);
        DrawNoDrawingNote(b.dc, b.box, text);
    }
}

void DrawMesh(const ProductBoxes& b, const Net& net) {
    if (SetkaDrawing draw = SetkaDrawingOf(net.kind)) {
        draw(b.dc, b.specBox, b.box, b.firstRowOffset, b.rowCount, b.rowUnit, net);
    } else {
        char text[160];
        std::snprintf(text, sizeof text, Str(kNoMeshDrawingText), net.kind);
        DrawNoDrawingNote(b.dc, b.box, text);
    }
}

// What differs between the cage and the mesh sheets.
struct ProductSet {
    int count;
    int firstSheet;
    int current;  // gCurKarkas or gCurSetka
    int (*mark)(int i);
    int (*rows)(int i);
    void (*draw)(const ProductBoxes& b, int i);
    float (*mass)(int i);
    std::string (*name)(int i);
    // The name of the products from `first` to `end` (exclusive) together.
    const char* (*group)(int first, int end);
    int rangeText, codeText, rangeCodeText;
};

int CageMark(int i) { return gKar[i].mark; }
int MeshMark(int i) { return gNet[i].mark; }
int CageRows(int i) {
    return KarkasDrawingOf(gKar[i].type, gKar[i].kind) ? SpecRowsTaken(KarkasSpec(gKar[i])) : 0;
}
int MeshRows(int i) { return SetkaDrawingOf(gNet[i].kind) ? SpecRowsTaken(SetkaSpec(gNet[i])) : 0; }
void CageDraw(const ProductBoxes& b, int i) { DrawCage(b, gKar[i]); }
void MeshDraw(const ProductBoxes& b, int i) { DrawMesh(b, gNet[i]); }
float CageMass(int i) { return gKar[i].mass; }
float MeshMass(int i) { return gNet[i].mass; }
std::string CageName(int i) { return KarkasName(gKar[i]); }
std::string MeshName(int i) { return Format1(Str(kMeshNameText), gNet[i].mark); }
// Cages that are all flat or all spatial are named as such; a sheet holding both kinds names them
// as cages.
const char* CageGroup(int first, int end) {
    int spatial = 0;
    for (int i = first; i < end; ++i) spatial += IsSpatialKarkas(gKar[i]) ? 1 : 0;
    if (spatial == 0) return Str(kCagesText);
    return Str(spatial == end - first ? kSpatialCagesText : kMixedCagesText);
}
const char* MeshGroup(int, int) { return Str(kMeshesText); }

ProductSet Cages() {
    return ProductSet{gKar.Count(),  gBeamAll.docReg.karkasFirstSheet,
                      gCurKarkas,    CageMark,
                      CageRows,      CageDraw,
                      CageMass,      CageName,
                      CageGroup,     kCageRangeText,
                      kCageCodeText, kCageRangeCodeText};
}
ProductSet Meshes() {
    return ProductSet{gNet.Count(),  gBeamAll.docReg.setkaFirstSheet,
                      gCurSetka,     MeshMark,
                      MeshRows,      MeshDraw,
                      MeshMass,      MeshName,
                      MeshGroup,     kMeshRangeText,
                      kMeshCodeText, kMeshRangeCodeText};
}

SheetStatus DrawSheetA4(Dc* dc, const ProductSet& set, bool cages) {
    if (set.current < 1 || set.current > set.count) return SheetStatus::Nothing;
    const int i = set.current - 1;
    OpenSheetFile(dc, set.firstSheet + set.current - 1, kFormatA4);
    const RECT box = DrawingBox();
    const bool column = cages && gKar[i].type == 2;
    const ProductTable table = A4ProductTable(dc, column ? 5 : 7);
    int rows = 0;
    {
        ProductLabels labels(dc);
        set.draw(ProductBoxes{dc, box, box, table.firstRowOffset, &rows, table.rowUnit}, i);
    }
    SetDxfLayer(LAYER_RAMKA);
    if (gDoc.shtamp4 == 1) {
        Titles t;
        t.code = Code1(set.codeText, set.mark(i));
        t.line1 = set.name(i);
        t.mass = Mass(set.mass(i));
        WriteTitles(dc, t);
    }
    SetDxfLayer(LAYER_RAMKA);
    return SheetStatus::Drawn;
}

SheetStatus DrawSheetA3(Dc* dc, const ProductSet& set) {
    const SheetRange range = A3SheetProducts(gCurSheet, set.count);
    if (range.first >= range.end) return SheetStatus::Nothing;
    OpenSheetFile(dc, set.firstSheet + gCurSheet - 1, kFormatA3);
    RECT spec = DrawingBox();
    spec.left = gDraw.page.right - static_cast<int>(kTableWidthMm * gDraw.unitsPerMm);
    RECT slot = gDraw.page;
    slot.right = slot.left + (slot.right - slot.left) / 2;
    const int h3 = (slot.bottom - slot.top) / kA3Slots;
    slot.bottom = slot.top + h3;
    int used = 0;
    for (int i = range.first; i < range.end; ++i) used += set.rows(i);
    const ProductTable table = A3ProductTable(dc, spec.bottom - spec.top, used);
    int rows = 0;
    {
        // The labels of the three pictures are placed when the pictures, the heading and the
        // table are all drawn, and clear of the title block the sheet carries.
        ProductLabels labels(dc);
        for (int i = range.first; i < range.end; ++i) {
            set.draw(ProductBoxes{dc, spec, slot, table.firstRowOffset, &rows, table.rowUnit}, i);
            slot.top += h3;
            slot.bottom += h3;
        }
        // The heading and the table of the sheet.
        SetDxfLayer(LAYER_TEXT);
        const int height = IsPrinterDc(dc) ? static_cast<int>(gDraw.textH2 * 0.8) : gDraw.textH2;
        FontScope font(dc, height);
        const int y = spec.bottom -
                      static_cast<int>((table.rows * table.rowUnit + 15) * gDraw.unitsPerMm) -
                      gDraw.textH2;
        DrawSpecHeading(dc, spec.left + static_cast<int>(92 * gDraw.unitsPerMm), y);
        DrawSpecHead(dc, spec.left, spec.bottom, table.rowUnit, table.rows, rows, 0);
        gDoc.shtamp4 = 1;
    }
    // The title texts: one product, or the range of the first and the last on the sheet.
    Titles t;
    const int firstMark = set.mark(range.first);
    const int lastMark = set.mark(range.end - 1);
    t.mass = Str(kSeeSpecText);
    if (range.end - range.first == 1) {
        t.code = Code1(set.codeText, lastMark);
        t.line2 = set.name(range.first);
    } else {
        t.code = Code2(set.rangeCodeText, firstMark, lastMark);
        t.line1 = set.group(range.first, range.end);
        t.line2 = Format2(Str(set.rangeText), firstMark, lastMark);
    }
    WriteTitles(dc, t);
    SetDxfLayer(LAYER_RAMKA);
    return SheetStatus::Drawn;
}

SheetStatus KarkasA4(Dc* dc, const SheetPage&) { return DrawKarkasSheetA4(dc); }
SheetStatus KarkasA3(Dc* dc, const SheetPage&) { return DrawKarkasSheetA3(dc); }
SheetStatus SetkaA4(Dc* dc, const SheetPage&) { return DrawSetkaSheetA4(dc); }
SheetStatus SetkaA3(Dc* dc, const SheetPage&) { return DrawSetkaSheetA3(dc); }

}  // namespace

ProductTable A4ProductTable(Dc* dc, int baseRows) {
    ProductTable t;
    t.rows = baseRows;
    if (IsDisplayDc(dc)) {
        const float u = gDraw.unitsPerMm;
        t.rowUnit = (86 * u - 30 * u) / (7 * u);
        t.firstRowOffset = static_cast<int>(baseRows * t.rowUnit - 5);
    } else {
        t.rowUnit = 8.0f;
        t.firstRowOffset = baseRows * 8 - 6;
    }
    return t;
}

ProductTable A3ProductTable(Dc* dc, int boxHeight, int rowsUsed) {
    ProductTable t;
    t.rows = std::max(21, rowsUsed);
    const float u = gDraw.unitsPerMm;
    const float roomMm = boxHeight / u - 30.0f;
    if (IsDisplayDc(dc)) {
        t.rowUnit = (boxHeight - 30 * u) / (t.rows * u);
        t.firstRowOffset = static_cast<int>(t.rows * t.rowUnit - 5);
    } else {
        t.rowUnit = 8.0f;
        if (t.rows * t.rowUnit > roomMm && roomMm > 0) t.rowUnit = roomMm / t.rows;
        t.firstRowOffset = static_cast<int>(t.rows * t.rowUnit - 6);
    }
    return t;
}

SheetRange A3SheetProducts(int sheet, int count) {
    if (sheet < 1 || count <= 0) return {};
    const long first = static_cast<long>(sheet - 1) * kA3Slots;
    if (first >= count) return {};
    return {static_cast<int>(first), static_cast<int>(std::min<long>(first + kA3Slots, count))};
}

SheetStatus DrawKarkasSheetA4(Dc* dc) { return DrawSheetA4(dc, Cages(), true); }
SheetStatus DrawKarkasSheetA3(Dc* dc) { return DrawSheetA3(dc, Cages()); }
SheetStatus DrawSetkaSheetA4(Dc* dc) { return DrawSheetA4(dc, Meshes(), false); }
SheetStatus DrawSetkaSheetA3(Dc* dc) { return DrawSheetA3(dc, Meshes()); }

void RegisterProductSheets() {
    SetSheetGenerator(SheetDocument::Karkas, KarkasA4, KarkasA3);
    SetSheetGenerator(SheetDocument::Setka, SetkaA4, SetkaA3);
}
