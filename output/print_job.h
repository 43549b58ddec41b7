// Print jobs of the drawings: the pages of one job, the printing service that a window toolkit
// supplies (a printer, or a PDF file), the quarter turn of sheets of the other orientation, and
// the guard that lets one print or DXF output run at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/ui.h"

// The pages of one print job, drawn in order on the job's paper.
class PrintPages {
public:
    virtual ~PrintPages() = default;
    virtual int Count() const = 0;
    // Whether page `index` is a landscape sheet.
    virtual bool Landscape(int index) const = 0;
    // Draws page `index` on a device whose paper lies as the sheet does. False stops the job
    // (the page has told the user why).
    virtual bool Draw(int index, Dc& dc) = 0;
};

// Draws page `index` on the paper of `paper`: directly when the sheet lies as the paper does,
// else through a device turned by a quarter, so that the printed sheet reads as its DXF does.
bool DrawPrintPage(PrintPages& pages, int index, Dc& paper);

enum class PrintResult { Printed, Cancelled, Failed };

// Where a job goes: the chosen printer, or a PDF file of the given paper.
struct PrintTarget {
    PrinterSettings* printer = nullptr;  // the printer the user chose
    std::string pdfPath;                 // when not empty: a PDF file instead (CP1251)
    int paperWidthMm = 210;              // the PDF's paper, portrait width and height
    int paperHeightMm = 297;
    bool paperLandscape = false;
    WindowRef owner = nullptr;
};

// The printing service: one job of all its pages, on the printer or into a PDF file. The plain
// one that stands until a toolkit installs its own prints nothing and reports failure.
class Printing {
public:
    virtual ~Printing() = default;
    virtual PrintResult Print(const PrintTarget& target, PrintPages& pages) = 0;
};

Printing& GetPrinting();
// Installs a service (nullptr restores the plain one) and returns the previous one.
Printing* SetPrinting(Printing* printing);

// One print or DXF output at a time: while a guard lives, OutputBusy() is true; the drawings
// window takes no other command and does not close meanwhile.
class OutputGuard {
public:
    OutputGuard();
    ~OutputGuard();
    OutputGuard(const OutputGuard&) = delete;
    OutputGuard& operator=(const OutputGuard&) = delete;
};
bool OutputBusy();
