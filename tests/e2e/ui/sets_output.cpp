// The whole drawing set of the open drawings window sent out from its menus.
#include "tests/e2e/ui/sets_output.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <filesystem>

#include "graphics/dxf_file.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/sheet_output.h"
#include "output/ui/drawings_window.h"
#include "output/ui/output_dialogs.h"
#include "output/ui/wx_printing.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "tests/support/ui/window_kit.h"

void ChooseAllDocuments(int command, bool toPdf) {
    bool pressed = false;
    WhenModal([&](wxDialog* d) {
        auto* output = dynamic_cast<OutputDialog*>(d);
        ASSERT_NE(output, nullptr);
        output->Scope(3)->SetValue(true);
        if (toPdf) output->ToPdf()->SetValue(true);
        pressed = true;
        output->Press(1);
    });
    ChooseMenu(DrawingsWnd(), command);
    EXPECT_TRUE(WaitFor([&] { return pressed; })) << command;
    Pump();
}

WrittenSet OutputWholeSet(bool productSet, const std::string& pdf, ScriptedUi& ui) {
    WrittenSet set;
    set.productSet = productSet;
    set.pdf = pdf;
    ChooseAllDocuments(124, false);  // "Вывод в DXF-файл"
    // The batch says how many files went into which folder, and nothing else.
    // (The program's paths are CP1251; the box's text is read as UTF-8.)
    const std::string folder =
        Cp1251ToUtf8(std::filesystem::path(gResultPath).parent_path().string());
    EXPECT_EQ(ui.boxes.size(), 1u);
    if (!ui.boxes.empty()) {
        EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text).rfind("В папку " + folder + " записано", 0), 0u)
            << Cp1251ToUtf8(ui.boxes[0].text);
    }
    ui.boxes.clear();
    ui.fileChoices.push_back(pdf);
    ChooseAllDocuments(123, true);  // "Вывод на печать"
    // The PDF says where it went, and nothing else.
    EXPECT_EQ(ui.boxes.size(), 1u);
    if (!ui.boxes.empty()) {
        EXPECT_EQ(Cp1251ToUtf8(ui.boxes[0].text).rfind("В файл PDF " + Cp1251ToUtf8(pdf), 0), 0u)
            << Cp1251ToUtf8(ui.boxes[0].text);
    }
    ui.boxes.clear();
    // The PDF chooser opened beside the set's files with the set's name.
    EXPECT_FALSE(ui.fileRequests.empty());
    if (!ui.fileRequests.empty()) {
        EXPECT_EQ(Cp1251ToUtf8(ui.fileRequests.back().folder), folder);
        EXPECT_EQ(ui.fileRequests.back().fileName.rfind(productSet ? "KGI_" : "KG_", 0), 0u);
    }

    // The sheets the batches went through, and the register's count of them.
    gPrintMode = 3;
    const std::vector<BatchSheet> sheets = productSet ? ListKzhiSheets() : ListKzhSheets();
    gPrintMode = 0;
    set.first = productSet ? gListNKG : gListN;
    set.total = productSet ? gBeamAll.docReg.kzhiTotalSheets : gBeamAll.docReg.totalSheets;
    for (const BatchSheet& s : sheets)
        set.sheets.push_back({s.number, s.row, DxfFilePath(gResultPath, productSet, s.number)});
    return set;
}

void UseToolkitPrinting(bool use) {
    static WxPrinting printing;
    static WxBatchProgress progress;
    static Printing* previous = nullptr;
    static BatchProgress* previousProgress = nullptr;
    if (use) {
        previous = SetPrinting(&printing);
        previousProgress = SetBatchProgress(&progress);
    } else {
        SetPrinting(previous);
        SetBatchProgress(previousProgress);
    }
}
