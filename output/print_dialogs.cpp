// What the dialogs "Prnt" and "DXFfile" do to the data.
#include "output/print_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <filesystem>

#include "core/message_boxes.h"
#include "core/printer_choice.h"
#include "core/program_state.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/sheet_output.h"
#include "platform/files.h"
#include "platform/string_table.h"
#include "platform/ui.h"
#include "records/project_file.h"
#include "records/results_file.h"

namespace {

std::string Number(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// A field of at most 19 characters read with "%lg"; false when it holds no number.
bool ReadNumber(const std::string& text, double* value) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    double v = 0;
    if (std::sscanf(buf, "%lg", &v) != 1) return false;
    *value = v;
    return true;
}

}  // namespace

bool AnyMarkedSheet() {
    const int last = gResFile ? gBeamAll.docReg.totalSheets : gBeamAll.docReg.razrezCount + 2;
    for (int n = 1; n <= last; ++n) {
        if (IsSheetMarked(n)) return true;
    }
    return false;
}

OutputDialogFields OpenOutputDialog(bool dxf) {
    OutputDialogFields f;
    f.scope = 1;
    f.markedEnabled = AnyMarkedSheet();
    if (dxf) {
        f.font.assign(gDraw.dxfFont, strnlen(gDraw.dxfFont, sizeof gDraw.dxfFont));
        f.height = Number(gDraw.dxfTextHeight);
        f.width = Number(gDraw.dxfWidthFactor);
        f.oblique = Number(gDraw.dxfOblique);
    }
    return f;
}

int AcceptOutputDialog(const OutputDialogFields& fields, bool dxf) {
    if (dxf) {
        const std::size_t n = std::min(fields.font.size(), sizeof gDraw.dxfFont - 1);
        std::memcpy(gDraw.dxfFont, fields.font.data(), n);
        gDraw.dxfFont[n] = '\0';
        ReadNumber(fields.height, &gDraw.dxfTextHeight);
        ReadNumber(fields.width, &gDraw.dxfWidthFactor);
        ReadNumber(fields.oblique, &gDraw.dxfOblique);
    }
    gPrintMode = fields.scope >= 1 && fields.scope <= 3 ? fields.scope : 1;
    if (gPrintMode == 2 && !AnyMarkedSheet()) gPrintMode = 1;
    return 1;
}

namespace {

constexpr int kPdfFilter = 71033;
constexpr int kPdfTitle = 71034;
constexpr int kOverwriteQuestion = 71054;  // "В папке %s уже есть файлы этих листов: ..."
constexpr int kDxfWritten = 71055;         // "В папку %s записано файлов DXF: %d."
constexpr int kPdfWritten = 71090;  // "В файл PDF %s записано листов: %d."

// The end of an output command: the scope is forgotten.
struct ModeReset {
    ~ModeReset() { gPrintMode = 0; }
};

// The results file's path and its folder, in the program's code page like every path it holds.
std::string ResultPath() { return std::string(gResultPath, strnlen(gResultPath, sizeof gResultPath)); }
std::string ResultFolder() { return std::filesystem::path(ResultPath()).parent_path().string(); }

// The number of sheets an output of gPrintMode sends out.
int SheetsInScope() {
    if (gPrintMode == 1) return 1;
    return static_cast<int>(gKzhiMode ? ListKzhiSheets().size() : ListKzhSheets().size());
}

}  // namespace

std::string PdfFileName(bool productSet) {
    const std::filesystem::path result(ResultPath());
    return std::string(productSet ? "KGI_" : "KG_") + SafeFileStem(result.stem().string()) +
           ".pdf";
}

std::vector<std::string> ExistingDxfFiles(const std::vector<BatchSheet>& sheets, bool productSet) {
    std::vector<std::string> found;
    for (const BatchSheet& s : sheets) {
        std::string path = DxfFilePath(ResultPath(), productSet, s.number);
        if (PathExists(path)) found.push_back(std::move(path));
    }
    return found;
}

OutputStatus RunPrintOutput(WindowRef owner, bool toPdf) {
    ModeReset reset;
    PrintTarget target;
    target.owner = owner;
    if (toPdf) {
        FileChoice choice;
        choice.title = Str(kPdfTitle);
        choice.filters = {{Str(kPdfFilter), "*.pdf"}};
        choice.save = true;
        choice.overwritePrompt = true;
        choice.defaultExt = "pdf";
        // Beside the set's DXF files, in the project's working folder, named after the set.
        choice.folder = ResultFolder();
        choice.fileName = PdfFileName(gKzhiMode != 0);
        if (!GetUi().ChooseFile(owner, choice, target.pdfPath)) return OutputStatus::Cancelled;
        const bool a3 = (gKzhiMode ? gFormatK : gFormat) == 2;
        target.paperWidthMm = a3 ? 297 : 210;
        target.paperHeightMm = a3 ? 420 : 297;
    } else {
        // The choice stays in gPrinterDevMode for the next print. The chooser shows the job's
        // pages: the shown sheet, or the sheets in scope.
        PrinterSettings* printer = ChoosePrinter(owner, SheetsInScope());
        if (!printer) return OutputStatus::Cancelled;
        target.printer = printer;
        target.paperLandscape = printer->landscape;
    }
    const int sheets = SheetsInScope();
    const OutputStatus status =
        gPrintMode == 1
            ? (gKzhiMode ? PrintKzhiPage(target) : PrintKzhPage(target))
            : (gKzhiMode ? OutputKzhiSheets(&target, owner) : OutputKzhSheets(&target, owner));
    // A PDF file is the user's to find: the report says where it went, as the DXF output does.
    if (status == OutputStatus::Done && toPdf) {
        InfoBox(owner, FillPathMessage(Str(kPdfWritten), {target.pdfPath, std::to_string(sheets)}));
    }
    return status;
}

OutputStatus RunDxfOutput(WindowRef owner) {
    ModeReset reset;
    if (gPrintMode == 1) return gKzhiMode ? WriteKzhiPageDxf(owner) : WriteKzhPageDxf(owner);
    const bool productSet = gKzhiMode != 0;
    const std::vector<BatchSheet> sheets = productSet ? ListKzhiSheets() : ListKzhSheets();
    const std::string folder = ResultFolder();
    // Files of these sheets that are there already may hold a user's work: one question for all
    // of them, and "no" writes nothing.
    const std::vector<std::string> existing = ExistingDxfFiles(sheets, productSet);
    if (!existing.empty()) {
        const std::string question =
            FillPathMessage(Str(kOverwriteQuestion),
                            {folder, std::to_string(existing.size()), std::to_string(sheets.size())},
                            0);
        if (GetUi().MessageBox(owner, question, ProgramCaption(), BoxIcon::Question,
                               BoxButtons::YesNoNoFirst) != IDYES)
            return OutputStatus::Cancelled;
    }
    const OutputStatus status =
        productSet ? OutputKzhiSheets(nullptr, owner) : OutputKzhSheets(nullptr, owner);
    if (status == OutputStatus::Done) {
        const std::string done =
            FillPathMessage(Str(kDxfWritten), {folder, std::to_string(sheets.size())}, 0);
        InfoBox(owner, done);
    }
    return status;
}
