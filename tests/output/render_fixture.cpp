// A small register of both sets and recording generators.
#include "render_fixture.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/program_state.h"
#include "design/products.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/dxf_sheet_file.h"
#include "output/page_render.h"
#include "output/plan_data.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "sheet_support.h"

std::vector<GeneratorCall> gGeneratorCalls;
std::vector<PlanLayer> gLayerCalls;

namespace {

PlateM gFixturePlate{};

bool ProductSet(SheetDocument d) {
    return d == SheetDocument::KzhiGeneralData || d == SheetDocument::Karkas ||
           d == SheetDocument::Setka;
}

// The document and format are template arguments because the generator table holds plain
// functions: each instance carries its own row and format into the log.
template <int D, int F>
SheetStatus Recorder(Dc* dc, const SheetPage& page) {
    const auto document = static_cast<SheetDocument>(D);
    const bool kzhi = ProductSet(document);
    int number = 0;
    // With a device, or with a DXF file already open, nothing is opened and the logged number
    // stays 0.
    if (!dc && !gDraw.dxfFile) {
        number = kzhi ? CurrentKzhiSheetNumber() : CurrentKzhSheetNumber();
        OpenDxfFile(number, kzhi, F);
    }
    SetDxfLayer(LAYER_BETON);
    DrawLine(dc, page.area.left, page.area.top, page.area.right, page.area.bottom);
    gGeneratorCalls.push_back(GeneratorCall{document, F, number, gCurSheet, page.area});
    return SheetStatus::Drawn;
}

template <int L>
void LayerRecorder(Dc* dc, const SheetPage& page) {
    gLayerCalls.push_back(static_cast<PlanLayer>(L));
    SetDxfLayer(LAYER_BETON);
    // Runs along the opposite diagonal to Recorder's line, so the two can be told apart in the
    // output.
    DrawLine(dc, page.area.left, page.area.bottom, page.area.right, page.area.top);
}

template <int D>
void Install(int except) {
    // The default -1 matches no document, since the sequence starts at 0, so every row gets its
    // recorders.
    if (D == except) {
        SetSheetGenerator(static_cast<SheetDocument>(D), nullptr, nullptr);
    } else {
        SetSheetGenerator(static_cast<SheetDocument>(D), &Recorder<D, 1>, &Recorder<D, 2>);
    }
}

template <int... D>
void InstallAll(int except, std::integer_sequence<int, D...>) {
    (Install<D>(except), ...);
}

template <int... L>
void InstallLayers(std::integer_sequence<int, L...>) {
    (SetPlanLayer(static_cast<PlanLayer>(L), &LayerRecorder<L>), ...);
}

}  // namespace

void InstallRecordingGenerators(int except) {
    InstallAll(except, std::make_integer_sequence<int, static_cast<int>(SheetDocument::Count)>{});
    InstallLayers(std::make_integer_sequence<int, static_cast<int>(PlanLayer::Count)>{});
}

void ClearGenerators() {
    for (int d = 0; d < static_cast<int>(SheetDocument::Count); ++d) {
        SetSheetGenerator(static_cast<SheetDocument>(d), nullptr, nullptr);
    }
    for (int l = 0; l < static_cast<int>(PlanLayer::Count); ++l) {
        SetPlanLayer(static_cast<PlanLayer>(l), nullptr);
    }
}

// Holds the design input by value but the plan arrays by pointer only. The member order must match
// the initializer in SetUp.
struct RenderFixture::Saved {
    DESINPUT input;
    PLANUZEL* uzel;
    PLANBALKA* balka;
    PLANSTENA* stena;
    PLANPLITA* plita;
    PLANDIRA* dira;
};

void RenderFixture::SetUp() {
    saved_ = new Saved{gDesInput, gPlanUzel, gPlanBalka, gPlanStena, gPlanPlita, gPlanDira};
    gDesInput = DESINPUT{};
    gPlanUzel = nullptr;
    gPlanBalka = nullptr;
    gPlanStena = nullptr;
    gPlanPlita = nullptr;
    gPlanDira = nullptr;
    ResetPageState(1, true);
    gGeneratorCalls.clear();
    gLayerCalls.clear();
    InstallRecordingGenerators();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = OutputScratchDir(std::string(info->test_suite_name()) + "_" + info->name());
    std::snprintf(gResultPath, sizeof gResultPath, "%s/PROJ.F95", dir.c_str());
    // The stream is a nameless temporary outside `dir`, so `dir` holds just what the output
    // writes; closing it deletes it.
    gResFile = std::tmpfile();
    gFormat = gFormatK = 1;
    gDopShtamp = 0;
    gKzhiMode = 0;
    MakeRegister(3);
    gDoc = DOCFLAGS{};
    gDoc.portrait = 1;
    std::memset(gListMarked, 0, sizeof gListMarked);
    // Mode 3 puts out the whole set; mode 2 takes only the sheets marked in gListMarked, cleared
    // above.
    gPrintMode = 3;
    gZoom = 0;
}

void RenderFixture::TearDown() {
    if (gResFile) std::fclose(gResFile);
    gResFile = nullptr;
    // A DXF file left open by a failed test would keep the next Recorder from opening its own.
    CloseDxfFileUnfinished();
    ClearGenerators();
    gPlateM = nullptr;
    gDesBalkaArmCount = 0;
    gDesKolonCount = gDesBalkaCount = gDesStenaCount = gDesPlitaCount = gDesDiraCount = 0;
    gKar.Load(nullptr, 0, 1);
    gNet.Load(nullptr, 0, 1);
    gListN = gListNKG = 1;
    gDesInput = saved_->input;
    gPlanUzel = saved_->uzel;
    gPlanBalka = saved_->balka;
    gPlanStena = saved_->stena;
    gPlanPlita = saved_->plita;
    gPlanDira = saved_->dira;
    delete saved_;
}

// Numbers the main set without gaps from n to n + 24; with n = 3 that is 3 to 27. Moving one block
// means moving its neighbours and totalSheets too.
void RenderFixture::MakeRegister(int n) {
    gListN = n;
    gListNKG = 1;
    DOCREG& r = gBeamAll.docReg;
    r = DOCREG{};
    r.firstSheet = n;
    r.generalSheets = 2;
    r.notesSheet = n + 2;
    r.schemeSheet = n + 3;
    r.balkaFirstSheet = n + 4;
    // Must equal the sheets of both beams below: 3 + 1 = 4, from n + 4 to n + 7, just before the
    // column at n + 8.
    r.balkaSheets = 4;
    r.kolonFirstSheet = n + 8;
    r.kolonSheets = 2;
    r.detRows = 5;
    r.detFirstSheet = n + 14;
    r.detSheets = 2;
    r.billSheet = n + 19;
    r.specFirstSheet = n + 20;
    r.specSheets = 1;
    r.formworkSheet = n + 22;
    // The one section's two sheets follow the formwork plan at n + 22, as n + 23 and n + 24.
    r.razrezCount = 1;
    r.razrezSheets[0] = 2;
    r.razrezTotal = 2;
    r.totalSheets = 25;
    // The product set counts from gListNKG, not from n: general sheet 1, cages 2 and 3, mesh 4.
    r.kzhiGeneralSheets = 1;
    r.karkasFirstSheet = 2;
    r.karkasSheets = 2;
    r.setkaFirstSheet = 4;
    r.setkaSheets = 1;
    gFixturePlate = PlateM{};
    gFixturePlate.bottomSheet = n + 10;
    gFixturePlate.topSheet = n + 11;
    gFixturePlate.billSheet = n + 16;
    gFixturePlate.specSheet = n + 17;
    gFixturePlate.specSheets = 2;
    gFixturePlate.holeSheet = n + 21;
    gFixturePlate.holeSheets = 1;
    gPlateM = &gFixturePlate;
    for (int i = 0; i < 2; ++i) gBalkaArm[i] = BALKAARM{};
    gBalkaArm[0].firstSheet = n + 4;
    gBalkaArm[0].sheetCount = 3;
    // Counted within the beam, not the register: 2 and 3 are sheets n + 5 and n + 6.
    gBalkaArm[0].specSheet = 2;
    gBalkaArm[0].billSheet = 3;
    gBalkaArm[1].firstSheet = n + 7;
    gBalkaArm[1].sheetCount = 1;
    gDesBalkaArmCount = 2;
    gKolonArm[0] = KOLONARM{};
    gKolonArm[0].firstSheet = n + 8;
    gKolonArm[0].sheetCount = 2;
    gDesKolonCount = 1;
    gDesBalkaCount = 2;
    gDesStenaCount = 1;
    gDesPlitaCount = 1;
    gDesDiraCount = 1;
    // Static, so the records outlive this call; they are zeroed once, not at each call.
    static Kar cages[2] = {};
    static Net meshes[1] = {};
    gKar.Load(cages, 2, 1);
    gNet.Load(meshes, 1, 1);
}

// Follows the current gResultPath, so a test that redirects the results path also changes the
// paths returned here.
std::string RenderFixture::Path(int number, bool productSet) const {
    return DxfFilePath(gResultPath, productSet, number);
}
