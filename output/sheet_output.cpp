// Printing and DXF output of the shown sheet and of whole sets.
#include "output/sheet_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/message_boxes.h"
#include "core/program_state.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/beam_pagination.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/load_results.h"
#include "output/print_job.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

// Texts of the plan sheets' title lines.
constexpr int kSchemeTitle = 11102;    // "Конструктивная схема"
constexpr int kFormworkTitle = 71040;  // "Опалубочный план перекрытия"
constexpr int kLayoutTitle = 71041;    // "Маркировочная схема раскладки"
constexpr int kBottomMeshes = 71042;   // "нижних сеток"
constexpr int kBottomBars = 71043;     // "стержней по низу плиты"
constexpr int kTopAllMeshes = 71044;   // "опорных (верхних) сеток"
constexpr int kTopAllBars = 71045;     // "опорных (верхних) стержней"
constexpr int kTopPart = 71046;        // "опорных (верхних, "
constexpr int kTopHorizontalMeshes = 71047;
constexpr int kTopHorizontalBars = 71048;
constexpr int kTopVerticalMeshes = 71049;
constexpr int kTopVerticalBars = 71050;
// Messages of the outputs.
constexpr int kSheetNotDrawn = 71030;
constexpr int kPrintFailed = 71031;
constexpr int kOutputBusy = 71032;
constexpr int kPrintStopped = 71058;     // "Печать остановлена: выведено листов %d из %d."
constexpr int kPdfStopped = 71059;       // "Печать остановлена: файл %s не записан."
constexpr int kDxfStopped = 71057;       // "Вывод в DXF остановлен: в папку %s записано ..."

void ShowMessage(WindowRef owner, int id, int number = 0) {
    char text[512];
    std::snprintf(text, sizeof text, Str(id), number);
    ErrorBox(owner, text);
}

// The design stage of the project, as the title block's stage cell shows it.
const char* ProjectStage() { return gPrjStage; }

// A text into a field of `size` bytes, cut to size - 1 characters.
void Copy(char* field, std::size_t size, const char* text) {
    const std::size_t n = strnlen(text, size - 1);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

// The designation (the project's, which a sheet before may have given a number of its own), the
// title lines (a null third line is left as it is), stage, number and sheet count of a plan
// sheet's main title block.
void SetPlanTitle(const char* l1, const char* l2, const char* l3, int number, int count) {
    Copy(gShtamp3.Text56, sizeof gShtamp3.Text56, gPrjName);
    Copy(gShtamp3.Text63, sizeof gShtamp3.Text63, l1);
    Copy(gShtamp3.Text64, sizeof gShtamp3.Text64, l2);
    if (l3) Copy(gShtamp3.Text65, sizeof gShtamp3.Text65, l3);
    Copy(gShtamp3.Text69, sizeof gShtamp3.Text69, ProjectStage());
    std::snprintf(gShtamp3.Text70, sizeof gShtamp3.Text70, "%hd", static_cast<short>(number));
    std::snprintf(gShtamp3.Text71, sizeof gShtamp3.Text71, "%hd", static_cast<short>(count));
}

void SetOrientation(bool landscape) {
    gDoc.landscape = landscape ? 1 : 0;
    gDoc.portrait = landscape ? 0 : 1;
}

bool InScope(int number) { return gPrintMode == 3 || (gPrintMode == 2 && IsSheetMarked(number)); }

// A sheet's default orientation: A4 portrait, A3 landscape.
bool DefaultLandscape(int format) { return format == kFormatA3; }

struct Lister {
    std::vector<BatchSheet> sheets;
    void Add(int row, int number, int index, bool landscape, bool plan, int element = -1) {
        if (!InScope(number)) return;
        sheets.push_back(BatchSheet{row, number, index, element, landscape, plan});
    }
    // The sheets go out in the order of their numbers, as the register lists them, whatever the
    // order in which the documents are walked.
    void SortByNumber() {
        std::stable_sort(sheets.begin(), sheets.end(),
                         [](const BatchSheet& a, const BatchSheet& b) { return a.number < b.number; });
    }
};

// The working-drawing document, form and flags of a non-plan row.
struct RowDocument {
    SheetDocument document;
    std::int32_t DOCFLAGS::*flag;
};

RowDocument KzhRowDocument(int row) {
    switch (row) {
        case 1:
            return {SheetDocument::GeneralData, &DOCFLAGS::generalData};
        case 2:
            return {SheetDocument::GeneralNotes, &DOCFLAGS::generalNotes};
        case 6:
            return {SheetDocument::Balka, &DOCFLAGS::balka};
        case 7:
            return {SheetDocument::Kolon, &DOCFLAGS::kolon};
        case 10:
            return {SheetDocument::DetList, &DOCFLAGS::detList};
        case 11:
            return {SheetDocument::SteelBillPlity, &DOCFLAGS::steelBillPlity};
        case 12:
            return {SheetDocument::SpecPlity, &DOCFLAGS::specPlity};
        case 13:
            return {SheetDocument::SteelBillSummary, &DOCFLAGS::steelBillSummary};
        case 14:
            return {SheetDocument::SpecSummary, &DOCFLAGS::specSummary};
        default:
            return {SheetDocument::Dira, &DOCFLAGS::dira};
    }
}

// The title block a non-plan row's sheet carries: the first sheet of a table or list its main
// form (form 4 for the details list), the later ones form 6.
int KzhRowForm(int row, int k) {
    switch (row) {
        case 1:
        case 12:
        case 14:
            return k == 1 ? 3 : 6;
        case 10:
            return k == 1 ? 4 : 6;
        default:
            return 3;
    }
}

void DrawFrameOfForm(Dc* dc, int form) {
    switch (form) {
        case 4:
            DrawShtamp4Frame(dc, &gDraw.page);
            break;
        case 6:
            DrawShtamp6Frame(dc, &gDraw.page);
            break;
        default:
            DrawShtamp3Frame(dc, &gDraw.page);
            break;
    }
}

PageStatus RunPlanSheet(Dc* dc, const BatchSheet& sheet, WindowRef owner) {
    ClearDocFlags();
    gDoc.shtamp3 = 1;
    SetOrientation(true);
    const DOCREG& reg = gBeamAll.docReg;
    const bool bars = gPlitaBarsFlag != 0;
    switch (sheet.row) {
        case 3:
            gDoc.scheme = 1;
            SetPlanTitle(" ", Str(kSchemeTitle), " ", sheet.number, 1);
            break;
        case 4:
            gDoc.formwork = 1;
            SetPlanTitle(" ", Str(kFormworkTitle), " ", sheet.number, reg.razrezTotal + 1);
            break;
        case 5:
            // The third line is the section's own, written by the section sheet.
            gDoc.razrez = 1;
            gCurRazrez = sheet.index;
            SetPlanTitle(" ", Str(kFormworkTitle), nullptr, sheet.number, reg.razrezTotal + 1);
            break;
        case 8:
            gDoc.setkaBottom = 1;
            SetPlanTitle(" ", Str(kLayoutTitle), Str(bars ? kBottomBars : kBottomMeshes),
                         sheet.number, 1);
            break;
        default: {
            gDoc.setkaTop = 1;
            gSetkaTopVariant = sheet.index;
            const int v = sheet.index;
            const char* line2 = v == 0 ? Str(bars ? kTopAllBars : kTopAllMeshes) : Str(kTopPart);
            const char* line3 = v == 0   ? " "
                                : v == 1 ? Str(bars ? kTopHorizontalBars : kTopHorizontalMeshes)
                                         : Str(bars ? kTopVerticalBars : kTopVerticalMeshes);
            SetPlanTitle(Str(kLayoutTitle), line2, line3, sheet.number, 3);
            break;
        }
    }
    const PageStatus status = RenderKzhPage(dc, PageView{nullptr, owner});
    if (sheet.row == 8) gDoc.setkaBottom = 0;
    return status;
}

// The pages of a print job: the sheets of a batch, each drawn by `run` after the progress has
// been told; a stop there ends the job before the sheet.
class BatchPages : public PrintPages {
public:
    using Run = PageStatus (*)(Dc*, const BatchSheet&, WindowRef);
    BatchPages(const std::vector<BatchSheet>& sheets, Run run, WindowRef owner,
               BatchProgressScope& progress)
        : sheets_(sheets), run_(run), owner_(owner), progress_(progress) {}
    int Count() const override { return static_cast<int>(sheets_.size()); }
    bool Landscape(int index) const override { return sheets_[index].landscape; }
    bool Draw(int index, Dc& dc) override {
        if (!progress_.Step(index, sheets_[index].number)) {
            stopped_ = true;
            return false;
        }
        const PageStatus status = run_(&dc, sheets_[index], owner_);
        if (status == PageStatus::NotDrawn)
            ShowMessage(owner_, kSheetNotDrawn, sheets_[index].number);
        failed_ = status != PageStatus::Drawn;
        if (!failed_) drawn_ = index + 1;
        return !failed_;
    }
    bool failed() const { return failed_; }
    bool stopped() const { return stopped_; }
    int drawn() const { return drawn_; }

private:
    const std::vector<BatchSheet>& sheets_;
    Run run_;
    WindowRef owner_;
    BatchProgressScope& progress_;
    bool failed_ = false;
    bool stopped_ = false;
    int drawn_ = 0;
};

// What the window shows: the document flags, the current items and the title lines. An output
// draws other sheets, or the shown one on other paper, through the same state; when it ends,
// however it ends, the window's own sheet is back. After a batch the shown beam's results are
// loaded again (the batch loaded every beam's in turn).
class ShownSheet {
public:
    explicit ShownSheet(bool batch)
        : batch_(batch),
          doc_(gDoc),
          sheet_(gCurSheet),
          balka_(gCurBalka),
          kolon_(gCurKolon),
          razrez_(gCurRazrez),
          karkas_(gCurKarkas),
          setka_(gCurSetka),
          topVariant_(gSetkaTopVariant),
          shtamp3_(gShtamp3),
          shtamp4_(gShtamp4),
          shtamp5_(gShtamp5),
          shtamp6_(gShtamp6) {}
    ~ShownSheet() {
        const std::int32_t batch = gDoc.batch;
        gDoc = doc_;
        gDoc.batch = batch;
        gCurSheet = sheet_;
        gCurBalka = balka_;
        gCurKolon = kolon_;
        gCurRazrez = razrez_;
        gCurKarkas = karkas_;
        gCurSetka = setka_;
        gSetkaTopVariant = topVariant_;
        gShtamp3 = shtamp3_;
        gShtamp4 = shtamp4_;
        gShtamp5 = shtamp5_;
        gShtamp6 = shtamp6_;
        if (batch_ && gDoc.balka && gResFile && balka_ >= 0 && balka_ < gDesBalkaArmCount)
            LoadBalkaResults(static_cast<std::uint16_t>(balka_));
    }
    ShownSheet(const ShownSheet&) = delete;
    ShownSheet& operator=(const ShownSheet&) = delete;

private:
    bool batch_;
    DOCFLAGS doc_;
    std::int32_t sheet_, balka_, kolon_, razrez_, karkas_, setka_, topVariant_;
    SHTAMP3 shtamp3_;
    SHTAMP4 shtamp4_;
    SHTAMP5 shtamp5_;
    SHTAMP6 shtamp6_;
};

// The folder of the set's DXF files, as the messages name it (CP1251).
std::string DxfFolder(bool productSet) {
    std::string result(gResultPath, strnlen(gResultPath, sizeof gResultPath));
    return std::filesystem::path(DxfFilePath(result, productSet, 1)).parent_path().string();
}

// A batch the user stopped: no error, a report of how far it came.
void ReportStop(WindowRef owner, int id, std::initializer_list<std::string_view> values) {
    InfoBox(owner, FillPathMessage(Str(id), values, 0));
}

// gDoc.batch while a batch runs.
class BatchState {
public:
    BatchState() { gDoc.batch = 1; }
    ~BatchState() { gDoc.batch = 0; }
};

// The DXF batch: a file a sheet. A file that cannot be written ends it; `failure` then holds the
// box's text, shown once the progress is gone, over the drawings window.
OutputStatus RunDxfBatch(const std::vector<BatchSheet>& sheets, BatchPages::Run run,
                         WindowRef owner, bool productSet, std::string& failure) {
    const int total = static_cast<int>(sheets.size());
    BatchProgressScope progress(owner, total, true);
    SetUpDxfBatch();
    for (int i = 0; i < total; ++i) {
        const BatchSheet& sheet = sheets[static_cast<std::size_t>(i)];
        // Between two sheets no file is open: a stop leaves every file whole.
        if (!progress.Step(i, sheet.number)) {
            ReportStop(owner, kDxfStopped,
                       {DxfFolder(productSet), std::to_string(i), std::to_string(total)});
            return OutputStatus::Cancelled;
        }
        PageStatus status;
        try {
            status = run(nullptr, sheet, owner);
        } catch (const DxfOpenError& error) {
            failure = error.what();
            return OutputStatus::Failed;
        }
        if (status != PageStatus::Drawn) {
            ShowMessage(owner, kSheetNotDrawn, sheet.number);
            return OutputStatus::Failed;
        }
    }
    return OutputStatus::Done;
}

OutputStatus RunBatch(const std::vector<BatchSheet>& sheets, BatchPages::Run run,
                      const PrintTarget* target, WindowRef owner, bool productSet) {
    SetUpPageFonts();
    ClearDocFlags();
    if (!target) {
        std::string failure;
        const OutputStatus status = RunDxfBatch(sheets, run, owner, productSet, failure);
        if (!failure.empty()) ErrorBox(owner, failure.c_str());
        return status;
    }
    const int total = static_cast<int>(sheets.size());
    BatchProgressScope progress(owner, total, false);
    BatchPages pages(sheets, run, owner, progress);
    const PrintResult result = GetPrinting().Print(*target, pages);
    if (pages.stopped()) {
        // A PDF file stopped short is removed by the printing service: nothing of it is left.
        if (!target->pdfPath.empty()) {
            ReportStop(owner, kPdfStopped, {target->pdfPath});
        } else {
            char text[256];
            std::snprintf(text, sizeof text, Str(kPrintStopped), pages.drawn(), total);
            InfoBox(owner, text);
        }
        return OutputStatus::Cancelled;
    }
    if (result == PrintResult::Cancelled) return OutputStatus::Cancelled;
    if (result == PrintResult::Printed && !pages.failed()) return OutputStatus::Done;
    if (!pages.failed() && result != PrintResult::NotWritten) ShowMessage(owner, kPrintFailed);
    return OutputStatus::Failed;
}

// The one page of a print of the shown sheet.
class CurrentPage : public PrintPages {
public:
    CurrentPage(bool productSet, bool landscape, WindowRef owner)
        : productSet_(productSet), landscape_(landscape), owner_(owner) {}
    int Count() const override { return 1; }
    bool Landscape(int) const override { return landscape_; }
    bool Draw(int, Dc& dc) override {
        gDraw.page = RECT{0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)};
        const PageView view{nullptr, owner_};
        const PageStatus status =
            productSet_ ? RenderKzhiPage(&dc, view) : RenderKzhPage(&dc, view);
        if (status == PageStatus::NotDrawn) {
            ShowMessage(owner_, kSheetNotDrawn,
                        productSet_ ? CurrentKzhiSheetNumber() : CurrentKzhSheetNumber());
        }
        failed_ = status != PageStatus::Drawn;
        return !failed_;
    }
    bool failed() const { return failed_; }

private:
    bool productSet_;
    bool landscape_;
    WindowRef owner_;
    bool failed_ = false;
};

OutputStatus PrintCurrent(const PrintTarget& target, bool productSet) {
    if (OutputBusy()) {
        ShowMessage(target.owner, kOutputBusy);
        return OutputStatus::Busy;
    }
    OutputGuard guard;
    ShownSheet shown(false);
    // On a printer a plan prints in the orientation of the paper, every other sheet in its own;
    // a PDF page takes the sheet's own orientation.
    const bool pdf = !target.pdfPath.empty();
    const bool paperLandscape = !pdf && target.printer ? target.printer->landscape
                                                       : target.paperLandscape;
    const bool landscape =
        !pdf && !productSet && IsPlanDocument() ? paperLandscape : gDoc.landscape == 1;
    CurrentPage page(productSet, landscape, target.owner);
    const PrintResult result = GetPrinting().Print(target, page);
    if (result == PrintResult::Cancelled) return OutputStatus::Cancelled;
    if (result == PrintResult::Printed && !page.failed()) return OutputStatus::Done;
    if (!page.failed() && result != PrintResult::NotWritten) ShowMessage(target.owner, kPrintFailed);
    return OutputStatus::Failed;
}

OutputStatus WriteCurrentDxf(WindowRef owner, bool productSet) {
    if (OutputBusy()) {
        ShowMessage(owner, kOutputBusy);
        return OutputStatus::Busy;
    }
    OutputGuard guard;
    ShownSheet shown(false);
    PageStatus status;
    try {
        const PageView view{nullptr, owner};
        status = productSet ? RenderKzhiPage(nullptr, view) : RenderKzhPage(nullptr, view);
    } catch (const DxfOpenError& error) {
        ErrorBox(owner, error.what());
        return OutputStatus::Failed;
    }
    if (status == PageStatus::Drawn) return OutputStatus::Done;
    ShowMessage(owner, kSheetNotDrawn,
                productSet ? CurrentKzhiSheetNumber() : CurrentKzhSheetNumber());
    return OutputStatus::Failed;
}

}  // namespace

std::vector<BatchSheet> ListKzhSheets() {
    Lister list;
    const DOCREG& reg = gBeamAll.docReg;
    const bool results = gResFile != nullptr;
    const bool l = DefaultLandscape(gFormat);
    const bool a4 = gFormat != kFormatA3;
    // 1. General data, numbered from the set's first sheet.
    if (results) {
        for (int k = 1; k <= reg.generalSheets; ++k) list.Add(1, gListN + k - 1, k, l, false);
        // 2. The notes on a sheet of their own when they do not share the last general-data
        // sheet.
        const int lastGeneral = gListN + reg.generalSheets - 1;
        if (reg.notesSheet > lastGeneral) list.Add(2, reg.notesSheet, 1, l, false);
    }
    // 3.-5. Scheme, formwork plan and the section sheets.
    list.Add(3, results ? reg.schemeSheet : 1, 1, true, true);
    if (reg.razrezCount != 0) {
        const int formwork = results ? reg.formworkSheet : 2;
        list.Add(4, formwork, 1, true, true);
        for (int s = 1; s <= reg.razrezTotal; ++s) list.Add(5, formwork + s, s, true, true);
    }
    if (!results) return list.sheets;
    // 6. Beams: A4 sheets in landscape except those of the specification (all its sheets) and
    // the steel bill.
    int running = 0;
    for (int i = 0; i < gDesBalkaArmCount && i < kMaxElements; ++i) {
        const BALKAARM& arm = gBalkaArm[i];
        for (int j = 1; j <= arm.sheetCount; ++j, ++running) {
            const bool portrait = a4 && IsBalkaTableSheetA4(arm, j);
            list.Add(6, reg.balkaFirstSheet + running, j, !portrait, false, i);
        }
    }
    // 7. Columns.
    running = 0;
    for (int i = 0; i < gDesKolonCount && i < kMaxElements; ++i) {
        for (int j = 1; j <= gKolonArm[i].sheetCount; ++j, ++running) {
            list.Add(7, reg.kolonFirstSheet + running, j, l, false, i);
        }
    }
    // 8.-9. The layouts.
    if (gPlateM && gPlateM->bottomSheet != 0) list.Add(8, gPlateM->bottomSheet, 0, true, true);
    if (gPlateM && gPlateM->topSheet != 0) {
        for (int v = 0; v < 3; ++v) list.Add(9, gPlateM->topSheet + v, v, true, true);
    }
    // 10. Details list.
    if (reg.detRows > 0) {
        for (int k = 1; k <= reg.detSheets; ++k)
            list.Add(10, reg.detFirstSheet + k - 1, k, l, false);
    }
    // 11.-12. Steel bill and specification by slabs.
    if (gPlateM && gPlateM->billSheet != 0) list.Add(11, gPlateM->billSheet, 1, l, false);
    if (gPlateM) {
        for (int k = 1; k <= gPlateM->specSheets; ++k) {
            list.Add(12, gPlateM->specSheet + k - 1, k, l, false);
        }
    }
    // 13.-14. Summary steel bill and specification.
    if (reg.billSheet != 0) list.Add(13, reg.billSheet, 1, l, false);
    for (int k = 1; k <= reg.specSheets; ++k) list.Add(14, reg.specFirstSheet + k - 1, k, l, false);
    // 15. Hole drawings.
    if (gPlateM) {
        for (int k = 1; k <= gPlateM->holeSheets; ++k) {
            list.Add(15, gPlateM->holeSheet + k - 1, k, l, false);
        }
    }
    list.SortByNumber();
    return list.sheets;
}

std::vector<BatchSheet> ListKzhiSheets() {
    Lister list;
    const DOCREG& reg = gBeamAll.docReg;
    const bool l = DefaultLandscape(gFormatK);
    if (gResFile) {
        for (int k = 1; k <= reg.kzhiGeneralSheets; ++k) list.Add(1, gListNKG + k - 1, k, l, false);
    }
    if (gKar.Count() != 0) {
        for (int k = 1; k <= reg.karkasSheets; ++k) {
            list.Add(2, reg.karkasFirstSheet + k - 1, k, l, false);
        }
    }
    if (gNet.Count() != 0) {
        for (int k = 1; k <= reg.setkaSheets; ++k) {
            list.Add(3, reg.setkaFirstSheet + k - 1, k, l, false);
        }
    }
    list.SortByNumber();
    return list.sheets;
}

void BeginKzhSheet(Dc* dc, RECT* page, int landscape) {
    SetUpBatchPage(dc, page, gFormat, landscape != 0, gZoom);
}

void BeginKzhiSheet(Dc* dc, RECT* page, int landscape) {
    SetUpBatchPage(dc, page, gFormatK, landscape != 0, gZoom);
}

namespace {

bool EndSheet(Dc* dc, const RECT& page, bool productSet) {
    if (productSet) {
        DrawKzhiEdgeTexts(dc, page);
    } else {
        DrawKzhEdgeTexts(dc, page);
    }
    if (dc) return true;
    if (!gDraw.dxfFile) return false;
    WriteDxfSheetOutline(page, productSet ? gFormatK : gFormat, gDoc.landscape == 1, productSet,
                         true);
    WriteDxfTrailer();
    return true;
}

PageStatus RunDocumentSheet(Dc* dc, const BatchSheet& sheet, SheetDocument document, int form,
                            bool productSet) {
    const int format = productSet ? gFormatK : gFormat;
    RECT page{};
    if (productSet) {
        BeginKzhiSheet(dc, &page, sheet.landscape);
    } else {
        BeginKzhSheet(dc, &page, sheet.landscape);
    }
    gDraw.page = page;
    SetTitleBlockForm(form);
    SheetPage area;
    area.area = page;
    area.width = page.right - page.left;
    area.height = std::abs(page.bottom - page.top);
    const SheetStatus status =
        DrawDocumentSheet(dc, document, area, sheet.number, productSet, format);
    if (!dc && !gDraw.dxfFile) return PageStatus::NotDrawn;
    DrawFrameOfForm(dc, form);
    if (!EndSheet(dc, page, productSet)) return PageStatus::NotDrawn;
    return status == SheetStatus::Drawn ? PageStatus::Drawn : PageStatus::NotDrawn;
}

}  // namespace

bool EndKzhSheet(Dc* dc, int left, int top, int right, int bottom) {
    return EndSheet(dc, RECT{left, top, right, bottom}, false);
}

bool EndKzhiSheet(Dc* dc, int left, int top, int right, int bottom) {
    return EndSheet(dc, RECT{left, top, right, bottom}, true);
}

PageStatus RunKzhSheet(Dc* dc, const BatchSheet& sheet, WindowRef owner) {
    if (sheet.plan) return RunPlanSheet(dc, sheet, owner);
    // Every row starts from cleared flags, then sets its own.
    ClearDocFlags();
    SetOrientation(sheet.landscape);
    gCurSheet = sheet.index;
    if (sheet.row == 6) gCurBalka = sheet.element;
    if (sheet.row == 7) gCurKolon = sheet.element;
    const RowDocument doc = KzhRowDocument(sheet.row);
    gDoc.*(doc.flag) = 1;
    return RunDocumentSheet(dc, sheet, doc.document, KzhRowForm(sheet.row, sheet.index), false);
}

PageStatus RunKzhiSheet(Dc* dc, const BatchSheet& sheet, WindowRef) {
    ClearDocFlags();
    SetOrientation(sheet.landscape);
    gCurSheet = sheet.index;
    SheetDocument document = SheetDocument::KzhiGeneralData;
    int form = sheet.index == 1 ? 3 : 6;
    if (sheet.row == 1) {
        gDoc.generalData = 1;
    } else if (sheet.row == 2) {
        gDoc.karkas = 1;
        if (gFormatK != kFormatA3) gCurKarkas = sheet.index;
        document = SheetDocument::Karkas;
        form = 4;
    } else {
        gDoc.setka = 1;
        if (gFormatK != kFormatA3) gCurSetka = sheet.index;
        document = SheetDocument::Setka;
        form = 4;
    }
    return RunDocumentSheet(dc, sheet, document, form, true);
}

OutputStatus OutputKzhSheets(const PrintTarget* target, WindowRef owner) {
    if (OutputBusy()) {
        ShowMessage(owner, kOutputBusy);
        return OutputStatus::Busy;
    }
    OutputGuard guard;
    ShownSheet shown(true);
    BatchState batch;
    const std::vector<BatchSheet> sheets = ListKzhSheets();
    return RunBatch(sheets, &RunKzhSheet, target, owner, false);
}

OutputStatus OutputKzhiSheets(const PrintTarget* target, WindowRef owner) {
    if (OutputBusy()) {
        ShowMessage(owner, kOutputBusy);
        return OutputStatus::Busy;
    }
    OutputGuard guard;
    ShownSheet shown(true);
    BatchState batch;
    const std::vector<BatchSheet> sheets = ListKzhiSheets();
    return RunBatch(sheets, &RunKzhiSheet, target, owner, true);
}

OutputStatus PrintKzhPage(const PrintTarget& target) { return PrintCurrent(target, false); }
OutputStatus PrintKzhiPage(const PrintTarget& target) { return PrintCurrent(target, true); }
OutputStatus WriteKzhPageDxf(WindowRef owner) { return WriteCurrentDxf(owner, false); }
OutputStatus WriteKzhiPageDxf(WindowRef owner) { return WriteCurrentDxf(owner, true); }
