// The printing service over the toolkit: wxPrinter on the chosen printer, or a Cairo PDF file;
// the progress dialog of a batch.
#include "output/ui/wx_printing.h"

// clang-format off
// The graphics context's header reads the toolkit's settings, which it does not include itself.
#include <wx/defs.h>
#include <wx/graphics.h>
#include <wx/dcgraph.h>
// clang-format on
#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/print.h>
#include <wx/progdlg.h>
#include <wx/time.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/fileprint.h"
#include "core/message_boxes.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "platform/wx/wx_dc.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

namespace {

// The pages of one job: each printed page is drawn by the job's pages on the printer's device.
class SheetPrintout : public wxPrintout {
public:
    explicit SheetPrintout(PrintPages& pages) : wxPrintout("ZEMBRAL"), pages_(pages) {}

    bool HasPage(int page) override { return page >= 1 && page <= pages_.Count(); }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = pages_.Count();
    }
    bool OnPrintPage(int page) override {
        wxDC* native = GetDC();
        if (!native || !HasPage(page)) return false;
        WxDc dc(*native, DT_RASPRINTER);
        int ppiX = 0, ppiY = 0, w = 0, h = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        GetPageSizePixels(&w, &h);
        const wxRect paper = GetPaperRectPixels();
        dc.SetDeviceCap(LOGPIXELSX, ppiX);
        dc.SetDeviceCap(LOGPIXELSY, ppiY);
        dc.SetDeviceCap(HORZRES, w);
        dc.SetDeviceCap(VERTRES, h);
        dc.SetDeviceCap(PHYSICALWIDTH, paper.width > 0 ? paper.width : w);
        dc.SetDeviceCap(PHYSICALHEIGHT, paper.height > 0 ? paper.height : h);
        dc.SetDeviceCap(PHYSICALOFFSETX, -paper.x);
        dc.SetDeviceCap(PHYSICALOFFSETY, -paper.y);
        dc.SetDeviceCap(HORZSIZE, ppiX > 0 ? static_cast<int>(w * 25.4 / ppiX) : 0);
        dc.SetDeviceCap(VERTSIZE, ppiY > 0 ? static_cast<int>(h * 25.4 / ppiY) : 0);
        const bool ok = DrawPrintPage(pages_, page - 1, dc);
        failed_ = failed_ || !ok;
        return ok;
    }
    bool Failed() const { return failed_; }

private:
    PrintPages& pages_;
    bool failed_ = false;
};

// A context made from a Cairo surface knows no size, and the DC over it would clip everything
// away whenever a clipping region is removed: it is given the page's size.
struct ContextSize : wxGraphicsContext {
    static void Set(wxGraphicsContext& gc, wxDouble width, wxDouble height) {
        gc.*(&ContextSize::m_width) = width;
        gc.*(&ContextSize::m_height) = height;
    }
};

}  // namespace

PrintResult WxPrinting::Print(const PrintTarget& target, PrintPages& pages) {
    if (!target.pdfPath.empty()) {
        return PrintPagesToPdf(target.pdfPath, target.paperWidthMm, target.paperHeightMm, pages,
                               300, target.owner);
    }
    auto* settings = dynamic_cast<WxPrinterSettings*>(target.printer);
    wxPrintDialogData data(settings ? settings->printData : wxPrintData());
    data.SetMinPage(1);
    data.SetMaxPage(pages.Count());
    data.SetFromPage(1);
    data.SetToPage(pages.Count());
    wxPrinter printer(&data);
    SheetPrintout printout(pages);
    if (!printer.Print(AsWindow(target.owner), &printout, false)) {
        if (printout.Failed()) return PrintResult::Failed;
        return wxPrinter::GetLastError() == wxPRINTER_CANCELLED ? PrintResult::Cancelled
                                                                : PrintResult::Failed;
    }
    return printout.Failed() ? PrintResult::Failed : PrintResult::Printed;
}

namespace {

// The PDF file as the surface writes it: every block to the file, the first failure's system
// error kept.
struct PdfFile {
    FILE* file = nullptr;
    int error = 0;
};

cairo_status_t WritePdfBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* pdf = static_cast<PdfFile*>(closure);
    if (pdf->error != 0) return CAIRO_STATUS_WRITE_ERROR;
    errno = 0;
    if (std::fwrite(data, 1, length, pdf->file) != length) {
        pdf->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// A file that is not whole must not stand as if it were: it goes (a device such as /dev/full
// stays).
void RemovePartialFile(const std::string& file) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
}

}  // namespace

PrintResult PrintPagesToPdf(const std::string& path, int widthMm, int heightMm, PrintPages& pages,
                            int dpi, WindowRef owner) {
    const std::string file = Cp1251ToUtf8(path);
    PdfFile pdf;
    errno = 0;
    pdf.file = std::fopen(file.c_str(), "wb");
    if (!pdf.file) {
        ErrorBox(owner, FileNotWrittenMessage(path, errno != 0 ? errno : EIO).c_str());
        return PrintResult::NotWritten;
    }
    // Each page its own size: the sheet's paper in the sheet's orientation.
    auto size = [&](int page, double* w, double* h) {
        const bool landscape = pages.Landscape(page - 1);
        *w = landscape ? heightMm : widthMm;
        *h = landscape ? widthMm : heightMm;
    };
    double w = widthMm, h = heightMm;
    if (pages.Count() > 0) size(1, &w, &h);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(&WritePdfBytes, &pdf, w / 25.4 * 72, h / 25.4 * 72);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::fclose(pdf.file);
        RemovePartialFile(file);
        ErrorBox(owner, FileNotWrittenMessage(path, pdf.error != 0 ? pdf.error : EIO).c_str());
        return PrintResult::NotWritten;
    }
    cairo_t* cr = cairo_create(surface);
    SheetPrintout printout(pages);
    printout.SetPPIPrinter(dpi, dpi);
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    bool ok = true;
    for (int page = 1; ok && pdf.error == 0 && page <= pages.Count(); ++page) {
        size(page, &w, &h);
        cairo_pdf_surface_set_size(surface, w / 25.4 * 72, h / 25.4 * 72);
        const int pw = static_cast<int>(w / 25.4 * dpi);
        const int ph = static_cast<int>(h / 25.4 * dpi);
        printout.SetPageSizePixels(pw, ph);
        printout.SetPaperRectPixels(wxRect(0, 0, pw, ph));
        printout.SetPageSizeMM(static_cast<int>(w), static_cast<int>(h));
        // A context of its own for every page, in device units of `dpi` per inch on a surface
        // measured in points.
        cairo_save(cr);
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
        {
            wxGraphicsContext* gc =
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
            ContextSize::Set(*gc, pw, ph);
            wxGCDC dc(gc);
            printout.SetDC(&dc);
            ok = printout.OnPrintPage(page);
            dc.GetGraphicsContext()->Flush();
            printout.SetDC(nullptr);
        }
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    printout.OnEndPrinting();
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool surfaceWritten = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    errno = 0;
    if (std::fflush(pdf.file) != 0 && pdf.error == 0) pdf.error = errno != 0 ? errno : EIO;
    if (std::fclose(pdf.file) != 0 && pdf.error == 0) pdf.error = errno != 0 ? errno : EIO;
    const bool written = surfaceWritten && pdf.error == 0;
    if (ok && written) return PrintResult::Printed;
    // A page that failed has told why, and a stopped job needs no word here; either way the
    // file is not whole.
    RemovePartialFile(file);
    if (!written) {
        ErrorBox(owner, FileNotWrittenMessage(path, pdf.error != 0 ? pdf.error : EIO).c_str());
        return PrintResult::NotWritten;
    }
    return PrintResult::Failed;
}

// ---- The progress of a batch ----------------------------------------------------------------

namespace {

constexpr int kProgressDxf = 71051;    // "Вывод в DXF-файлы"
constexpr int kProgressPrint = 71052;  // "Вывод на печать"
constexpr int kProgressSheet = 71053;  // "Лист %d (%d из %d)"
// A batch shorter than this shows no progress.
constexpr long kProgressDelayMs = 500;

}  // namespace

WxBatchProgress::WxBatchProgress() = default;
WxBatchProgress::~WxBatchProgress() = default;

void WxBatchProgress::Begin(WindowRef owner, int total, bool dxf) {
    dialog_.reset();
    owner_ = owner;
    total_ = total;
    dxf_ = dxf;
    started_ = wxGetLocalTimeMillis();
}

bool WxBatchProgress::Step(int done, int number) {
    if (total_ <= 0) return true;
    if (!dialog_) {
        if ((wxGetLocalTimeMillis() - started_).ToLong() < kProgressDelayMs) return true;
        dialog_ = std::make_unique<wxProgressDialog>(
            ToWx(Str(dxf_ ? kProgressDxf : kProgressPrint)), SheetText(done, number), total_,
            AsWindow(owner_), wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
    }
    return dialog_->Update(done, SheetText(done, number));
}

void WxBatchProgress::End() { dialog_.reset(); }

bool WxBatchProgress::Shown() const { return dialog_ != nullptr; }

wxProgressDialog* WxBatchProgress::Dialog() const { return dialog_.get(); }

wxString WxBatchProgress::SheetText(int done, int number) const {
    char text[128];
    std::snprintf(text, sizeof text, Str(kProgressSheet), number, done + 1, total_);
    return ToWx(text);
}
