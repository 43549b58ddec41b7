// An A3 sheet of three cages painted in a window on the screen, as the drawings window shows it,
// and a picture of it for a person to look at.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstring>
#include <filesystem>

#include "core/program_state.h"
#include "design/detailing.h"
#include "design/products.h"
#include "documents/products/product_sheets.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/page_setup.h"
#include "platform/wx/wx_dc.h"
#include "tests/support/ui/window_kit.h"

namespace {

// Value-initialised, so fields not set here, kind among them, stay zero. The lengths agree with
// each other: 7 x 200 = 1400 for zone 1, 7 x 400 = 2800 for zone 2, and 1400 + 2800 + 1400 = 5600
// for the cage; 495 + 2 x 20 = 535 for transLength.
Kar Cage(int16_t mark) {
    Kar k{};
    k.mark = mark;
    k.bars1 = 1;
    k.diameter1 = 25;
    std::strcpy(k.class1, "A-III");
    k.bars2 = 1;
    k.diameter2 = 16;
    k.overhang = 20;
    k.axisSpan = 495;
    k.transDiameter = 8;
    std::strcpy(k.class2, "A-I");
    k.transLength = 535;
    k.zone1Count = 7;
    k.zone1Pitch = 200;
    k.zone1Length = 1400;
    k.zone2Count = 7;
    k.zone2Pitch = 400;
    k.zone2Length = 2800;
    k.cageLength = 5600;
    k.mass = 35.06f;
    return k;
}

TEST(ProductSheetUi, AnA3CageSheetIsPaintedOnTheScreen) {
    std::vector<Kar> cages = {Cage(1), Cage(2), Cage(3)};
    cages[1].kind = 2;  // a support cage between two span cages
    cages[1].bars2 = 4;
    cages[1].value3 = 100;
    cages[1].extra1 = 412;
    cages[1].extra2 = 300;
    cages[1].zone2Count = 6;
    cages[1].zone2Pitch = 550;
    // The vector stays in scope until the table is emptied at the end, so the pointer passed here
    // remains valid throughout.
    gKar.Load(cages.data(), static_cast<uint16_t>(cages.size()), 1);
    std::strcpy(gPrjName, "P");
    gSteelMassFactor = 2.46615e-05f;
    RegisterProductSheets();
    gKzhiMode = 1;
    gFormatK = 2;
    gDoc = DOCFLAGS{};
    gDoc.karkas = 1;
    gDoc.shtamp4 = 1;
    gDoc.landscape = 1;
    gCurSheet = 1;
    MakeDrawPens(0);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "КЖИ", wxPoint(0, 0), wxSize(1200, 860));
    wxPanel* panel = new wxPanel(frame);
    panel->SetBackgroundColour(*wxWHITE);
    int painted = 0;
    PageStatus status = PageStatus::NotDrawn;
    // The handler captures locals by reference, so the frame must be gone before the test returns.
    // status keeps only the result of the latest paint.
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC native(panel);
        WxDc dc(native, DT_RASDISPLAY);
        ScreenView screen;
        const wxSize size = panel->GetClientSize();
        screen.client = RECT{0, 0, size.GetWidth(), size.GetHeight()};
        screen.screenHeight = 1080;
        status = RenderKzhiPage(&dc, PageView{&screen});
        ++painted;
    });
    frame->Show();
    Pump(10, 20);
    // Refresh marks the panel dirty and Update has the pending paint handled at once, rather than
    // at some later turn of the event loop.
    panel->Refresh();
    panel->Update();
    Pump(10, 20);
    // EXPECT rather than ASSERT lets a failed check fall through to the cleanup below.
    EXPECT_GT(painted, 0);
    EXPECT_EQ(status, PageStatus::Drawn);
    Screenshot(frame, "product_a3_cage_sheet");
    EXPECT_TRUE(std::filesystem::exists(ScreenshotFolder() / "product_a3_cage_sheet.png"));
    // Destroy may defer deleting a top-level window until idle time, so events are pumped before
    // the globals its paint handler depends on are reset.
    frame->Destroy();
    Pump();
    MakeDrawPens(1);
    gKar.Load(nullptr, 0, 1);
    gKzhiMode = 0;
    gFormatK = 1;
    gDoc = DOCFLAGS{};
}

}  // namespace
