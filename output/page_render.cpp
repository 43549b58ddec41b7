// The page renderers of the working drawings and of the product set.
#include "output/page_render.h"

#include <cstdio>
#include <cstdlib>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/label_placement.h"
#include "output/load_results.h"
#include "output/plan_data.h"
#include "output/title_block_texts.h"
#include "output/title_blocks.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

constexpr int kCopiedText = 71020;    // "Копировал"
constexpr int kFormatTexts = 71021;   // "Формат А4" .. "Формат А1"
constexpr int kNotBuiltText = 71025;  // "не построено"

int T(double mm) { return static_cast<int>(mm * gDraw.unitsPerMm); }

// The sheet format of a page: a plan printed on other paper takes the paper's format for this
// page only; the window's format, on which the register was counted, comes back afterwards.
class PageFormat {
public:
    explicit PageFormat(std::int32_t* format) : format_(format), saved_(*format) {}
    ~PageFormat() { *format_ = saved_; }
    PageFormat(const PageFormat&) = delete;
    PageFormat& operator=(const PageFormat&) = delete;

private:
    std::int32_t* format_;
    std::int32_t saved_;
};

void SetOrientation(bool portrait) {
    gDoc.portrait = portrait ? 1 : 0;
    gDoc.landscape = portrait ? 0 : 1;
}

// A DXF file that an earlier sheet left open is not this sheet's: it is closed as it stands.
void CloseStaleDxfFile() { CloseDxfFileUnfinished(); }

MarginPlace CurrentMarginPlace() {
    MarginPlace p;
    p.format = gKzhiMode ? gFormatK : gFormat;
    p.landscape = gDoc.landscape != 0;
    p.portrait = gDoc.portrait != 0;
    p.firstGeneralSheet = gDoc.generalData != 0 && gCurSheet == 1;
    return p;
}

// The form the sheet of a document carries when its generator does not set one.
int DefaultForm(SheetDocument document) {
    switch (document) {
        case SheetDocument::Karkas:
        case SheetDocument::Setka:
        case SheetDocument::DetList:
            return 4;
        default:
            return 3;
    }
}

// The note of a sheet whose generator or plan layer is not built, in the middle of its area.
void DrawNotBuiltNote(Dc* dc, const SheetPage& page) {
    SetDxfLayer(LAYER_TEXT);
    FontScope font(dc, gDraw.textH1);
    DrawAnchoredText(dc, (page.area.left + page.area.right) / 2,
                     (page.area.top + page.area.bottom) / 2, Str(kNotBuiltText),
                     TextAnchor::BaselineCentre);
}

// The title block of a sheet whose document is not built: its own sheet number, the project and
// the stage, and blank title lines, so that nothing of the sheet drawn before it stands there.
void FillNotBuiltTitle(int form, int sheetNumber) {
    if (form == 3) {
        SetTitleField(gShtamp3.Text56, "%s", gPrjName);
        SetTitleField(gShtamp3.Text63, " ");
        SetTitleField(gShtamp3.Text64, " ");
        SetTitleField(gShtamp3.Text65, " ");
        SetTitleField(gShtamp3.Text69, "%s", gPrjStage[0] ? gPrjStage : " ");
        SetTitleField(gShtamp3.Text70, "%d", sheetNumber);
        SetTitleField(gShtamp3.Text71, " ");
    } else if (form == 6) {
        SetTitleField(gShtamp6.Text20, " ");
        SetTitleField(gShtamp6.Text21, " ");
        SetTitleField(gShtamp6.Text23, "%d", sheetNumber);
    }
}

SheetPage PageOf(const RECT& r) {
    SheetPage page;
    page.area = r;
    page.width = r.right - r.left;
    page.height = std::abs(r.bottom - r.top);
    return page;
}

bool NoFormFlag() { return !gDoc.shtamp3 && !gDoc.shtamp4 && !gDoc.shtamp5 && !gDoc.shtamp6; }

// ---- The plan layers ---------------------------------------------------------------------------

// Runs a layer; a layer that is not built leaves a note once.
struct LayerRun {
    Dc* dc;
    const SheetPage& page;
    bool noted = false;
    void operator()(PlanLayer layer) {
        if (PlanLayerRoutine routine = PlanLayerOf(layer)) {
            routine(dc, page);
        } else if (!noted) {
            noted = true;
            DrawNotBuiltNote(dc, page);
        }
    }
};

SheetStatus DrawPlanLayers(Dc* dc, const SheetPage& page, bool plan) {
    LayerRun run{dc, page};
    // Every line of every layer is drawn before the labels the layers offer are placed: values
    // first, then the marks, then the callouts.
    DeferredLabels labels(dc, true);
    SheetStatus status = SheetStatus::Drawn;
    if (dc) gDraw.font.lfHeight = gDraw.textH1;
    if (plan) {
        SetDxfLayer(LAYER_BETON);
        if (gDesStenaCount > 0) run(PlanLayer::Steny);
        if (gDesBalkaCount > 0) run(PlanLayer::Balka);
        if (gDesKolonCount > 0) run(PlanLayer::Kolon);
        if (gDesPlitaCount > 0) run(PlanLayer::Plita);
        if ((gDoc.scheme || gDoc.formwork) && gDoc.showUzel) run(PlanLayer::UzelNumbers);
        SetDxfLayer(LAYER_DIMENSION);
        if ((gDoc.scheme || gDoc.formwork) && !gDoc.setkaBottom && !gDoc.setkaTop) {
            run(PlanLayer::DimChains);
        }
        SetDxfLayer(LAYER_AXIS);
        if (gDoc.axesThrough == 1) run(PlanLayer::AxesThrough);
        if (gDoc.axesContour == 1) run(PlanLayer::AxesContour);
    }
    if (gDoc.formwork || gDoc.razrez) {
        if (SheetGenerator razrez = GeneratorFor(SheetDocument::Razrez, gFormat)) {
            const SheetStatus s = razrez(dc, page);
            if (gDoc.razrez) status = s;
        } else if (!run.noted) {
            run.noted = true;
            DrawNotBuiltNote(dc, page);
        }
    }
    if (plan) {
        if (gDesDiraCount > 0) run(PlanLayer::Dira);
        if (gDoc.setkaBottom)
            run(gPlitaBarsFlag == 0 ? PlanLayer::SetkaBottom : PlanLayer::BarBottom);
        if (gDoc.setkaTop) run(gPlitaBarsFlag == 0 ? PlanLayer::SetkaTop : PlanLayer::BarTop);
    }
    return status;
}

int PlanSheetNumber() {
    const DOCREG& reg = gBeamAll.docReg;
    if (gDoc.scheme) return reg.schemeSheet;
    if (gDoc.formwork) return reg.formworkSheet;
    if (!gPlateM) return 0;
    if (gDoc.setkaBottom) return gPlateM->bottomSheet;
    return gPlateM->topSheet + gSetkaTopVariant;
}

// The document of the working drawings whose flag is set first, in the renderer's order.
const SheetGeneratorEntry* KzhDocument() {
    int count = 0;
    const SheetGeneratorEntry* table = SheetGeneratorTable(&count);
    for (int i = 0; i < count; ++i) {
        if (table[i].document == SheetDocument::KzhiGeneralData) break;
        if (gDoc.*(table[i].flag) == 1) return &table[i];
    }
    return nullptr;
}

SheetDocument KzhiDocument() {
    if (gDoc.generalData) return SheetDocument::KzhiGeneralData;
    if (gDoc.karkas) return SheetDocument::Karkas;
    if (gDoc.setka) return SheetDocument::Setka;
    return SheetDocument::KzhiGeneralData;
}

// The title blocks of the flags set, after the content (form 3 first, as in both renderers).
void DrawFlaggedFrames(Dc* dc, bool form5) {
    if (gDoc.shtamp4) DrawShtamp4Frame(dc, &gDraw.page);
    if (form5 && gDoc.shtamp5) DrawShtamp5Frame(dc, &gDraw.page);
    if (gDoc.shtamp6) DrawShtamp6Frame(dc, &gDraw.page);
}

PageStatus EndOfDxfPage(bool written, SheetStatus status) {
    if (!written) return PageStatus::NotDrawn;
    WriteDxfTrailer();
    return status == SheetStatus::Drawn ? PageStatus::Drawn : PageStatus::NotDrawn;
}

}  // namespace

void SetTitleBlockForm(int form) {
    gDoc.shtamp3 = form == 3;
    gDoc.shtamp4 = form == 4;
    gDoc.shtamp6 = form == 6;
}

bool IsPlanDocument() {
    return gDoc.scheme == 1 || gDoc.formwork == 1 || gDoc.setkaBottom == 1 || gDoc.setkaTop == 1;
}

int CurrentKzhSheetNumber() {
    const DOCREG& reg = gBeamAll.docReg;
    const int k = gCurSheet;
    if (gDoc.generalData) return gListN + k - 1;
    if (gDoc.steelBillPlity) return gPlateM ? gPlateM->billSheet : 0;
    if (gDoc.specPlity) return gPlateM ? gPlateM->specSheet + k - 1 : 0;
    if (gDoc.steelBillSummary) return reg.billSheet;
    if (gDoc.specSummary) return reg.specFirstSheet + k - 1;
    if (gDoc.balka) {
        return gCurBalka >= 0 && gCurBalka < kMaxElements ? gBalkaArm[gCurBalka].firstSheet + k - 1
                                                          : 0;
    }
    if (gDoc.detList) return reg.detFirstSheet + k - 1;
    if (gDoc.generalNotes) return reg.notesSheet;
    if (gDoc.razrez) return reg.formworkSheet + gCurRazrez;
    if (gDoc.dira) return gPlateM ? gPlateM->holeSheet + k - 1 : 0;
    if (gDoc.kolon) {
        return gCurKolon >= 0 && gCurKolon < kMaxElements ? gKolonArm[gCurKolon].firstSheet + k - 1
                                                          : 0;
    }
    return PlanSheetNumber();
}

int CurrentKzhiSheetNumber() {
    const DOCREG& reg = gBeamAll.docReg;
    switch (KzhiDocument()) {
        case SheetDocument::Karkas:
            return reg.karkasFirstSheet + gCurSheet - 1;
        case SheetDocument::Setka:
            return reg.setkaFirstSheet + gCurSheet - 1;
        default:
            return gListNKG + gCurSheet - 1;
    }
}

SheetStatus DrawDocumentSheet(Dc* dc, SheetDocument document, const SheetPage& page,
                              int sheetNumber, bool productSet, int format) {
    if (!dc) CloseStaleDxfFile();
    // The sheet's labels are placed against what its generator draws.
    SheetLabels labels(sheetNumber, productSet);
    if (SheetGenerator generator = GeneratorFor(document, format)) return generator(dc, page);
    // Not built: the frame, the title block and the note.
    if (!dc) OpenDxfFile(sheetNumber, productSet, format);
    if (NoFormFlag()) SetTitleBlockForm(DefaultForm(document));
    DrawNotBuiltNote(dc, page);
    const int form = gDoc.shtamp3 ? 3 : gDoc.shtamp4 ? 4 : gDoc.shtamp6 ? 6 : 0;
    FillNotBuiltTitle(form, sheetNumber);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    if (form != 0) WriteTitleBlockTexts(dc, gDraw.page, form);
    return SheetStatus::Drawn;
}

const char* FormatText(int format) {
    if (format < 1 || format > 4) return nullptr;
    return Str(kFormatTexts + format - 1);
}

void DrawEdgeTexts(Dc* dc, const RECT& page, const char* formatText, DcFont* keptFont) {
    DcFont previous;
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_LEFT;
        gDraw.textAngle = 0;
    } else {
        dc->SetBkMode(TRANSPARENT);
        gDraw.font.lfHeight = gDraw.textH3;
        gDraw.font.lfEscapement = gDraw.font.lfOrientation = 0;
        previous = dc->SelectFont(CreateFontIndirect(gDraw.font));
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    }
    const int y = page.bottom + static_cast<int>(0.9 * gDraw.textH3);
    DrawTextAt(dc, page.right - T(120), y, Str(kCopiedText));
    if (formatText) DrawTextAt(dc, page.right - T(50), y, formatText);
    if (keptFont) {
        *keptFont = previous;
    } else if (dc) {
        dc->SelectFont(previous);
    }
}

void DrawKzhEdgeTexts(Dc* dc, const RECT& page) { DrawEdgeTexts(dc, page, FormatText(gFormat)); }

void DrawKzhiEdgeTexts(Dc* dc, const RECT& page) { DrawEdgeTexts(dc, page, FormatText(gFormatK)); }

void WriteDxfSheetOutline(const RECT& page, int format, bool landscape, bool productSet,
                          bool border) {
    SetDxfLayer(LAYER_RAMKA);
    gDraw.lineType = LT_CONTINUOUS;
    SetDxfWidth(gDraw.dxfWidths[1]);
    const int outline = DxfOutlineWidthMm(format, landscape, productSet);
    DrawRect(nullptr, page.right - static_cast<int>(outline * 10 * gDraw.devScale), page.top,
             page.right, page.bottom);
    if (!border) return;
    int w = 0, h = 0;
    SheetSizeMm(format, !landscape, &w, &h);
    DrawRect(nullptr, 0, 0, w * 10, h * 10);
}

void CalcSheetFrame(Dc* dc, RECT* page) {
    if (!dc) return;
    CalcSheetFrameAt(*dc, page,
                     FramePlace{gKzhiMode ? gFormatK : gFormat, gDoc.portrait != 0, gZoom});
}

void DrawShtamp3Frame(Dc* dc, const RECT* page) {
    DrawShtampFrameAt(dc, *page, 3, CurrentMarginPlace());
}
void DrawShtamp4Frame(Dc* dc, const RECT* page) {
    DrawShtampFrameAt(dc, *page, 4, CurrentMarginPlace());
}
void DrawShtamp5Frame(Dc* dc, const RECT* page) {
    DrawShtampFrameAt(dc, *page, 5, CurrentMarginPlace());
}
void DrawShtamp6Frame(Dc* dc, const RECT* page) {
    DrawShtampFrameAt(dc, *page, 6, CurrentMarginPlace());
}
void DrawSheetMargin(Dc* dc, const RECT* page) {
    DrawSheetMarginAt(dc, *page, CurrentMarginPlace());
}

PageStatus RenderKzhPage(Dc* dc, const PageView& view) {
    PageFormat keepFormat(&gFormat);
    const bool plan = IsPlanDocument();
    // 1.-2. Fonts and the page set-up for the device.
    SetUpPageFonts();
    if (!dc) {
        gPrinterFormat = 0;
        SetUpDxfPage(gFormat, gDoc.portrait == 1);
        SetDxfPageTextHeights();
    } else if (IsDisplayDc(dc)) {
        gPrinterFormat = 0;
        const ScreenView screen = view.screen ? *view.screen : ScreenView{};
        SetOrientation(gDoc.portrait == 1);
        SetUpScreenPage(*dc, screen, gFormat, gDoc.portrait == 1, false);
        FinishKzhPage(*dc, FramePlace{gFormat, gDoc.portrait != 0, gZoom}, false);
    } else {
        int format = gFormat;
        bool portrait = true;
        if (!SetUpKzhPrinterPage(*dc, view.owner, plan, &format, &portrait)) {
            return PageStatus::Refused;
        }
        gFormat = format;
        SetOrientation(portrait);
        FinishKzhPage(*dc, FramePlace{gFormat, portrait, 0}, true);
    }
    // 3. The working rectangle, less the title block on a plan.
    RECT r = gDraw.page;
    if (plan) r.bottom -= T(55);
    SheetPage page = PageOf(r);
    // 4. Without results the scheme is sheet 1 and the formwork plan sheet 2.
    if (!gResFile) {
        gBeamAll.docReg.schemeSheet = 1;
        gBeamAll.docReg.formworkSheet = 2;
    }
    // 5. A plan's DXF file is opened here; the other documents open their own.
    if (!dc) CloseStaleDxfFile();
    if (!dc && plan) OpenDxfFile(PlanSheetNumber(), false, gFormat);
    // 6. Plan data, scale and origin, on every page.
    BuildPagePlan();
    if (gDesDiraCount > 0) {
        if (PlanRecordsStep step = PlanRecordsStepOf()) step();
    }
    const PlanDevice device = PlanDeviceOf(dc);
    const PlanPlacement place = PlacePlan(device, r, dc ? dc->GetDeviceCaps(LOGPIXELSX) : 0,
                                          dc ? dc->GetDeviceCaps(LOGPIXELSY) : 0);
    page.planScale = place.scale;
    page.originX = place.originX;
    page.originY = place.originY;
    // 7.-8. The document's generator, or the plan layers.
    SheetStatus status = SheetStatus::Drawn;
    const SheetGeneratorEntry* doc = KzhDocument();
    // A section sheet without its generator: the plan's title block texts are its own.
    const bool razrezNotBuilt = gDoc.razrez && !GeneratorFor(SheetDocument::Razrez, gFormat);
    if (doc && doc->document != SheetDocument::Razrez) {
        status =
            DrawDocumentSheet(dc, doc->document, page, CurrentKzhSheetNumber(), false, gFormat);
    } else {
        if (razrezNotBuilt) {
            if (!dc) OpenDxfFile(CurrentKzhSheetNumber(), false, gFormat);
            if (NoFormFlag()) SetTitleBlockForm(3);
        }
        SheetLabels labels(CurrentKzhSheetNumber(), false);
        status = DrawPlanLayers(dc, page, plan);
    }
    const bool written = dc || gDraw.dxfFile;
    if (!written) return PageStatus::NotDrawn;
    // 10. Texts below the frame.
    SetDxfLayer(LAYER_TEXT);
    const char* formatText = FormatText(gFormat);
    if (gFormat == kFormatA3) {
        formatText = gPrinterFormat == 0   ? FormatText(kFormatA3)
                     : gPrinterFormat == 1 ? nullptr
                                           : FormatText(gPrinterFormat);
    }
    DcFont previousFont;
    DrawEdgeTexts(dc, gDraw.page, formatText, &previousFont);
    // 11. The main title block, its texts first on a plan.
    if (gDoc.shtamp3 == 1) {
        if (plan || razrezNotBuilt) {
            SetTextAnchor(dc, TextAnchor::BaselineCentre);
            WriteTitleBlockTexts(dc, gDraw.page, 3);
        }
        DrawShtamp3Frame(dc, &gDraw.page);
    }
    // 12. The font of the texts below the frame goes; transparent background.
    SetDxfLayer(LAYER_TEXT);
    if (dc) {
        dc->SelectFont(previousFont);
        dc->SetBkMode(TRANSPARENT);
    }
    // 13. DXF: the outline and the sheet border.
    if (!dc) WriteDxfSheetOutline(gDraw.page, gFormat, gDoc.landscape == 1, false, true);
    // 14. The further title blocks.
    DrawFlaggedFrames(dc, true);
    // 15. The end of the sheet.
    if (!dc) return EndOfDxfPage(true, status);
    return status == SheetStatus::Drawn ? PageStatus::Drawn : PageStatus::NotDrawn;
}

PageStatus RenderKzhiPage(Dc* dc, const PageView& view) {
    // 1.-4. Fonts and the page set-up, product-set variant.
    SetUpPageFonts();
    if (!dc) {
        SetUpDxfPage(gFormatK, gDoc.portrait == 1);
        SetDxfPageTextHeights();
    } else if (IsDisplayDc(dc)) {
        const ScreenView screen = view.screen ? *view.screen : ScreenView{};
        SetOrientation(gDoc.portrait == 1);
        SetUpScreenPage(*dc, screen, gFormatK, gDoc.portrait == 1, true);
        FinishKzhiPage(*dc, FramePlace{gFormatK, gDoc.portrait != 0, gZoom}, false, 1.0f);
    } else {
        bool portrait = true;
        const float k = SetUpKzhiPrinterPage(*dc, &portrait);
        SetOrientation(portrait);
        FinishKzhiPage(*dc, FramePlace{gFormatK, portrait, 0}, true, k);
    }
    // 5. The document.
    const SheetStatus status = DrawDocumentSheet(dc, KzhiDocument(), PageOf(gDraw.page),
                                                 CurrentKzhiSheetNumber(), true, gFormatK);
    if (!dc && !gDraw.dxfFile) return PageStatus::NotDrawn;
    // 6. Texts below the frame, on the layer the generator left.
    DrawKzhiEdgeTexts(dc, gDraw.page);
    if (dc) dc->SetBkMode(TRANSPARENT);
    // 7. DXF: the outline and the sheet border.
    if (!dc) WriteDxfSheetOutline(gDraw.page, gFormatK, gDoc.landscape == 1, true, true);
    // 8. Title blocks (no form 5 in the product set).
    if (gDoc.shtamp3) DrawShtamp3Frame(dc, &gDraw.page);
    DrawFlaggedFrames(dc, false);
    // 9. The end of the sheet.
    if (!dc) return EndOfDxfPage(true, status);
    return status == SheetStatus::Drawn ? PageStatus::Drawn : PageStatus::NotDrawn;
}
