// Print jobs of the drawings, the printing service and the output guard.
#include "output/print_job.h"

#include "output/rotated_dc.h"

namespace {

// Holds the printing service and batch progress in pointers that are never null, because
// do-nothing objects stand in until others are installed. DrawPrintPage puts a page on paper,
// turned when orientations differ. Living output guards are counted to tell whether an output
// runs.
class NoPrinting : public Printing {
public:
    PrintResult Print(const PrintTarget&, PrintPages&) override { return PrintResult::Failed; }
};

NoPrinting gNoPrinting;
Printing* gPrinting = &gNoPrinting;
// A count, not a flag: when the inner of two guards ends, 1 remains and output stays busy.
int gOutputDepth = 0;

class NoProgress : public BatchProgress {
public:
    void Begin(WindowRef, int, bool) override {}
    bool Step(int, int) override { return true; }
    void End() override {}
};

NoProgress gNoProgress;
BatchProgress* gProgress = &gNoProgress;

}  // namespace

bool DrawPrintPage(PrintPages& pages, int index, Dc& paper) {
    // Equal sides count as portrait.
    const bool paperLandscape =
        paper.GetDeviceCaps(PHYSICALWIDTH) > paper.GetDeviceCaps(PHYSICALHEIGHT);
    if (pages.Landscape(index) == paperLandscape) return pages.Draw(index, paper);
    RotatedDc turned(paper);
    return pages.Draw(index, turned);
}

Printing& GetPrinting() { return *gPrinting; }

Printing* SetPrinting(Printing* printing) {
    // The plain service is reported as nullptr, so passing the result back later restores it.
    Printing* previous = gPrinting == &gNoPrinting ? nullptr : gPrinting;
    gPrinting = printing ? printing : &gNoPrinting;
    return previous;
}

BatchProgress& GetBatchProgress() { return *gProgress; }

BatchProgress* SetBatchProgress(BatchProgress* progress) {
    BatchProgress* previous = gProgress == &gNoProgress ? nullptr : gProgress;
    // Not owned: the caller keeps the object alive while it is installed.
    gProgress = progress ? progress : &gNoProgress;
    return previous;
}

OutputGuard::OutputGuard() { ++gOutputDepth; }
OutputGuard::~OutputGuard() { --gOutputDepth; }
bool OutputBusy() { return gOutputDepth > 0; }
