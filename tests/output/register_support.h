// Helpers of the sheet-register tests: the program's register state set up from plain numbers,
// and the check that the documents of the working drawings tile their sheet numbers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "design/products.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

// Saves what the register reads and writes and gives it back at the end of a test.
class RegisterState : public testing::Test {
protected:
    void SetUp() override {
        savedPlate_ = gPlateM;
        gPlateM = &plate;
        gFormat = gFormatK = 1;
        gListN = gListNKG = 1;
        gPlitaBarsFlag = 0;
        gDesBalkaArmCount = 0;
        gDesKolonCount = 0;
        gDesDiraCount = 0;
        gKzhiMode = 0;
        for (BALKAARM& a : gBalkaArm) a.firstSheet = a.sheetCount = a.specSheet = a.billSheet = 0;
        SetProducts(0, {}, 0);
    }
    void TearDown() override {
        gPlateM = savedPlate_;
        SetProducts(0, {}, 0);
        gDesBalkaArmCount = 0;
        gDesDiraCount = 0;
        gFormat = gFormatK = 1;
        gListN = gListNKG = 1;
    }

    // Beams 0 .. n-1 with the given sheet counts, as the pagination leaves them.
    void SetBeams(const std::vector<int>& sheets) {
        gDesBalkaArmCount = static_cast<uint16_t>(sheets.size());
        for (size_t b = 0; b < sheets.size(); ++b) {
            gBalkaArm[b].beamNumber = static_cast<uint16_t>(b + 1);
            gBalkaArm[b].sheetCount = sheets[b];
        }
    }
    // `cages` cages, meshes of the given kinds, `details` details (`slabDetails` of them of kind
    // 2, the first of those with the flag word when `flagged`).
    static void SetProducts(int cages, const std::vector<int16_t>& meshKinds, int details,
                            int slabDetails = 0, bool flagged = false) {
        std::vector<Kar> k(static_cast<size_t>(cages));
        for (int i = 0; i < cages; ++i) k[i].mark = static_cast<int16_t>(i + 1);
        std::vector<Net> n(meshKinds.size());
        for (size_t i = 0; i < n.size(); ++i) {
            n[i].mark = static_cast<int16_t>(i + 1);
            n[i].kind = meshKinds[i];
        }
        std::vector<Det> d(static_cast<size_t>(details));
        for (int i = 0; i < details; ++i) {
            d[i].position = static_cast<int16_t>(i + 1);
            d[i].type = i < slabDetails ? 2 : 0;
            d[i].bent = i == 0 && flagged ? 1 : 0;
        }
        gKar.Load(k.data(), static_cast<uint16_t>(k.size()), 1);
        gNet.Load(n.data(), static_cast<uint16_t>(n.size()), 1);
        gDet.Load(d.data(), static_cast<uint16_t>(d.size()), 1);
    }

    DOCREG reg{};
    PlateM plate{};

private:
    PlateM* savedPlate_ = nullptr;
};

// The sheets of every document of the working drawings, as (first sheet, sheet count, name).
inline std::vector<std::pair<std::pair<int, int>, std::string>> KzhDocumentSheets(
    const DOCREG& r, const PlateM& p, const KOLONARM* columns, int columnCount) {
    std::vector<std::pair<std::pair<int, int>, std::string>> docs;
    const auto add = [&](int first, int count, const std::string& name) {
        if (count > 0) docs.push_back({{first, count}, name});
    };
    const bool a3 = gFormat == 2;
    const int lastGeneral = r.firstSheet + r.generalSheets - 1;
    add(r.firstSheet, r.generalSheets, "general data");
    if (!(a3 && r.notesSheet == lastGeneral)) add(r.notesSheet, 1, "notes");
    add(r.schemeSheet, 1, "scheme");
    for (int b = 0; b < gDesBalkaArmCount; ++b)
        add(gBalkaArm[b].firstSheet, gBalkaArm[b].sheetCount, "beam " + std::to_string(b));
    for (int k = 0; k < columnCount; ++k)
        add(columns[k].firstSheet, columns[k].sheetCount, "column " + std::to_string(k));
    if (p.bottomSheet) add(p.bottomSheet, 1, "bottom layout");
    if (p.topSheet) add(p.topSheet, 3, "top layout");
    add(r.detFirstSheet, r.detSheets, "details");
    if (p.billSheet) add(p.billSheet, 1, "slab bill");
    if (p.specSheet) add(p.specSheet, p.specSheets, "slab specification");
    if (r.billSheet) add(r.billSheet, 1, "summary bill");
    if (r.specFirstSheet) add(r.specFirstSheet, r.specSheets, "summary specification");
    add(p.holeSheet, p.holeSheets, "holes");
    if (r.formworkSheet) add(r.formworkSheet, 1 + r.razrezTotal, "formwork and sections");
    return docs;
}

// Every document's sheets are its own and together they run from the set's first sheet to its
// last without a gap.
inline void ExpectSheetsTile(const DOCREG& r, const PlateM& p, const KOLONARM* columns,
                             int columnCount) {
    auto docs = KzhDocumentSheets(r, p, columns, columnCount);
    std::sort(docs.begin(), docs.end());
    int next = r.firstSheet;
    for (const auto& [range, name] : docs) {
        EXPECT_EQ(range.first, next) << name;
        next = range.first + range.second;
    }
    EXPECT_EQ(next - r.firstSheet, r.totalSheets);
}
