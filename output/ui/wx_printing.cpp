// The printing service over the toolkit: wxPrinter on the chosen printer, or a Cairo PDF file.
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

#include "platform/cp1251.h"
#include "platform/wx/wx_dc.h"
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
        return PrintPagesToPdf(target.pdfPath, target.paperWidthMm, target.paperHeightMm,
                               target.paperLandscape, pages);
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

PrintResult PrintPagesToPdf(const std::string& path, int widthMm, int heightMm, bool landscape,
                            PrintPages& pages, int dpi) {
    const double w = landscape ? heightMm : widthMm;
    const double h = landscape ? widthMm : heightMm;
    const std::string file = Cp1251ToUtf8(path);
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), w / 25.4 * 72, h / 25.4 * 72);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return PrintResult::Failed;
    }
    cairo_t* cr = cairo_create(surface);
    const int pw = static_cast<int>(w / 25.4 * dpi);
    const int ph = static_cast<int>(h / 25.4 * dpi);
    SheetPrintout printout(pages);
    printout.SetPPIPrinter(dpi, dpi);
    printout.SetPageSizePixels(pw, ph);
    printout.SetPaperRectPixels(wxRect(0, 0, pw, ph));
    printout.SetPageSizeMM(static_cast<int>(w), static_cast<int>(h));
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    bool ok = true;
    for (int page = 1; ok && page <= pages.Count(); ++page) {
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
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok && written ? PrintResult::Printed : PrintResult::Failed;
}
