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

// How a print job ended. NotWritten: the PDF file could not be written whole; the user has been
// told which file and why, and no part of it is left.
enum class PrintResult { Printed, Cancelled, Failed, NotWritten };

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

// The progress of a batch, shown by the window toolkit: Begin before the first sheet, Step before
// each sheet (`done` sheets are out, the next is sheet `number`), End when the batch ends however
// it ends. A false Step stops the batch there, between two sheets. The plain one that stands
// until a toolkit installs its own shows nothing and never stops.
class BatchProgress {
public:
    virtual ~BatchProgress() = default;
    virtual void Begin(WindowRef owner, int total, bool dxf) = 0;
    virtual bool Step(int done, int number) = 0;
    virtual void End() = 0;
};

BatchProgress& GetBatchProgress();
// Installs a progress (nullptr restores the plain one) and returns the previous one.
BatchProgress* SetBatchProgress(BatchProgress* progress);

// The progress of one batch from its start to its end, on every way out.
class BatchProgressScope {
public:
    BatchProgressScope(WindowRef owner, int total, bool dxf) {
        GetBatchProgress().Begin(owner, total, dxf);
    }
    ~BatchProgressScope() { GetBatchProgress().End(); }
    BatchProgressScope(const BatchProgressScope&) = delete;
    BatchProgressScope& operator=(const BatchProgressScope&) = delete;
    bool Step(int done, int number) { return GetBatchProgress().Step(done, number); }
};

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
