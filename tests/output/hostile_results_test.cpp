// Results files of the designed fixture floor with values no design of it produces, byte by byte:
// a count or a float out of range makes its element's result damaged (its reader refuses it and it
// gets no sheet), a product or position that does not exist likewise, damaged register counts are
// named and replaced by what loads, and results of another floor are refused as they load. In
// every case the sheets of both sets keep one number each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <vector>

#include "design/design_run.h"
#include "design/products.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/sheet_output.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/input_records.h"
#include "records/project.h"
#include "records/product_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/design/run_test_ui.h"
#include "tests/output/drawings_fixture.h"

namespace {

using Bytes = std::vector<char>;

Bytes ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
T Get(const Bytes& b, size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

template <class T>
void Put(Bytes& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

RESHEAD Head(const Bytes& b) { return Get<RESHEAD>(b, 0); }
RESGROUP Group(const Bytes& b) { return Get<RESGROUP>(b, kResHeadSize); }
IndB BeamEntry(const Bytes& b, int j) { return Get<IndB>(b, Head(b).offIndB + j * kIndBSize); }
IndK ColumnEntry(const Bytes& b, int c) { return Get<IndK>(b, Head(b).offIndK + c * kIndKSize); }
IndP SlabEntry(const Bytes& b, int k) { return Get<IndP>(b, Head(b).offIndP + k * kIndPSize); }
IndKrNtDt Products(const Bytes& b) { return Get<IndKrNtDt>(b, Head(b).offIndKrNtDt); }

// The first stored beam, column and slab of the fixture floor.
int FirstStored(int count, const std::function<uint8_t(int)>& status) {
    for (int i = 0; i < count; ++i)
        if (status(i) != 0) return i;
    return -1;
}
int Beam(const Bytes& b) {
    return FirstStored(Group(b).nB, [&](int j) { return BeamEntry(b, j).status; });
}
int Column(const Bytes& b) {
    return FirstStored(Group(b).nK, [&](int c) { return ColumnEntry(b, c).status; });
}
int Slab(const Bytes& b) {
    return FirstStored(Group(b).nP, [&](int k) { return SlabEntry(b, k).status; });
}
// Where field `offset` of the first stored beam's span `span` or support `support` lies.
size_t SpanField(const Bytes& b, size_t offset, int span = 0) {
    return BeamEntry(b, Beam(b)).offset + span * kBeamSpanSize + offset;
}
size_t SupportField(const Bytes& b, size_t offset, int support = 0) {
    const IndB e = BeamEntry(b, Beam(b));
    return e.offset + e.spanBytes + support * kBeamSupportSize + offset;
}
size_t ColumnField(const Bytes& b, size_t offset) {
    return ColumnEntry(b, Column(b)).offset + offset;
}
size_t SlabField(const Bytes& b, size_t offset) { return SlabEntry(b, Slab(b)).offset + offset; }
size_t RegisterField(const Bytes& b, size_t offset) { return Head(b).offBeamAll + offset; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

enum class Outcome {
    BeamDamaged,    // the first stored beam reads as damaged and gets no sheet
    ColumnDamaged,  // the first stored column likewise
    SlabDamaged,    // the first stored slab reads as damaged
    Named,          // the block named in `block` is reported, the drawings open
    Foreign,        // refused: the results are not those of the project
};

struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    Outcome outcome;
    const char* block = "";
};

class HostileResults : public DrawingsTest {
protected:
    static void SetUpTestSuite() {
        DesignFloor("zem_hostile_results");
        original_ = ReadBytes(floor_.results);
    }
    void SetUp() override {
        DrawingsTest::SetUp();
        gDesign.modified = 0;
        gDrawingsOpen = 0;
        gProjectOpen = 1;
    }
    void TearDown() override {
        DrawingsTest::TearDown();
        WriteBytes(floor_.results, original_);
        gDesign.modified = 0;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& box : ui_.boxes) t.push_back(Cp1251ToUtf8(box.text));
        return t;
    }
    std::string Path() const { return Cp1251ToUtf8(floor_.results.string()); }

    // Every sheet of the set in scope carries a number of its own.
    static void ExpectOneNumberPerSheet(const std::vector<BatchSheet>& sheets) {
        std::set<int> numbers;
        for (const BatchSheet& s : sheets)
            EXPECT_TRUE(numbers.insert(s.number).second) << "sheet " << s.number << " twice";
    }

    void Check(const Case& c) {
        SCOPED_TRACE(c.what);
        Bytes bytes = original_;
        c.damage(bytes);
        ASSERT_NE(bytes, original_) << "the damage changed nothing";
        WriteBytes(floor_.results, bytes);
        ui_.boxes.clear();
        const int beam = Beam(original_), column = Column(original_), slab = Slab(original_);
        for (int set : {0, 1}) {
            ReleaseDrawingsResults();
            ui_.boxes.clear();
            const int opened = Open(set);
            if (c.outcome == Outcome::Foreign) {
                EXPECT_EQ(opened, 1);
                EXPECT_EQ(Texts(), std::vector<std::string>{
                                       "Результаты конструирования в файле " + Path() +
                                       "\n не относятся к открытому проекту: выполните "
                                       "конструирование заново"});
                continue;
            }
            ASSERT_EQ(opened, 0);
            gPrintMode = 3;
            ExpectOneNumberPerSheet(set == 0 ? ListKzhSheets() : ListKzhiSheets());
            gPrintMode = 0;
            if (set == 1) continue;
            switch (c.outcome) {
                case Outcome::BeamDamaged:
                    EXPECT_EQ(LoadBalkaResults(static_cast<uint16_t>(beam)), 2);
                    EXPECT_EQ(gBalkaArm[beam].sheetCount, 0);
                    EXPECT_TRUE(ui_.boxes.empty());
                    break;
                case Outcome::ColumnDamaged:
                    EXPECT_EQ(LoadKolonRes(column), 2);
                    EXPECT_EQ(gColumnRes, nullptr);
                    EXPECT_EQ(gKolonArm[column].sheetCount, 0);
                    EXPECT_TRUE(ui_.boxes.empty());
                    break;
                case Outcome::SlabDamaged: {
                    PLATERES r;
                    EXPECT_EQ(ReadPlitaResult(slab, &r), 2);
                    EXPECT_TRUE(ui_.boxes.empty());
                    break;
                }
                default: {
                    const std::string message = std::string("Ошибка чтения результатов "
                                                            "конструирования\n (") +
                                                c.block + ") из файла " + Path();
                    EXPECT_EQ(Texts(), std::vector<std::string>{message});
                    break;
                }
            }
        }
        ReleaseDrawingsResults();
    }

    static inline Bytes original_;
};

// The sheets of the good file, for the bounds of the damaged ones.
TEST_F(HostileResults, TheGoodFileDrawsEveryElement) {
    ASSERT_EQ(Open(0), 0);
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_EQ(LoadBalkaResults(static_cast<uint16_t>(Beam(original_))), 0);
    EXPECT_EQ(LoadKolonRes(Column(original_)), 0);
    PLATERES r;
    EXPECT_EQ(ReadPlitaResult(Slab(original_), &r), 0);
    EXPECT_GT(gBeamAll.docReg.kolonCount, 0);
}

TEST_F(HostileResults, CountsPastWhatTheDesignLaysDamageTheirElement) {
    const Case cases[] = {
        {"column bars of the other faces -2e9",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, sideCount)), -2000000000); },
         Outcome::ColumnDamaged},
        {"column bars of the other faces -5",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, sideCount)), -5); },
         Outcome::ColumnDamaged},
        {"column main bars 30000",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, mainCount)), 30000); },
         Outcome::ColumnDamaged},
        {"column ties 10^6",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, tieCount2)), 1000000); },
         Outcome::ColumnDamaged},
        {"span cages 1000",
         [](Bytes& b) { Put<int16_t>(b, SpanField(b, offsetof(BEAMSPAN, cageCount)), 1000); },
         Outcome::BeamDamaged},
        {"span bottom bars 1000",
         [](Bytes& b) { Put<int16_t>(b, SpanField(b, offsetof(BEAMSPAN, bottomBars)), 1000); },
         Outcome::BeamDamaged},
        {"span top bars 3",
         [](Bytes& b) { Put<int16_t>(b, SpanField(b, offsetof(BEAMSPAN, topBars)), 3); },
         Outcome::BeamDamaged},
        {"span side bars 1000",
         [](Bytes& b) { Put<int16_t>(b, SpanField(b, offsetof(BEAMSPAN, sideBarCount)), 1000); },
         Outcome::BeamDamaged},
        {"span stirrups -1",
         [](Bytes& b) { Put<int16_t>(b, SpanField(b, offsetof(BEAMSPAN, endStirrups)), -1); },
         Outcome::BeamDamaged},
        {"support cages 30000",
         [](Bytes& b) { Put<int16_t>(b, SupportField(b, offsetof(BEAMSUPPORT, cages)), 30000); },
         Outcome::BeamDamaged},
        {"slab meshes 30000",
         [](Bytes& b) { Put<int16_t>(b, SlabField(b, offsetof(PLATERES, meshes)), 30000); },
         Outcome::SlabDamaged},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(HostileResults, FloatsThatAreNotFiniteOrPastTheFloorDamageTheirElement) {
    const Case cases[] = {
        {"span depth NaN",
         [](Bytes& b) { Put<float>(b, SpanField(b, offsetof(BEAMSPAN, h)), kNaN); },
         Outcome::BeamDamaged},
        {"span length 1e30",
         [](Bytes& b) { Put<float>(b, SpanField(b, offsetof(BEAMSPAN, spanLength)), 1e30f); },
         Outcome::BeamDamaged},
        {"support split 1e12",
         [](Bytes& b) { Put<float>(b, SupportField(b, offsetof(BEAMSUPPORT, splitBefore)), 1e12f); },
         Outcome::BeamDamaged},
        {"support coordinate infinite",
         [](Bytes& b) {
             Put<float>(b, SupportField(b, offsetof(BEAMSUPPORT, coordinate)),
                        std::numeric_limits<float>::infinity());
         },
         Outcome::BeamDamaged},
        {"cage length negative",
         [](Bytes& b) { Put<float>(b, SpanField(b, offsetof(BEAMSPAN, cageLength)), -5000.0f); },
         Outcome::BeamDamaged},
        {"column section 1e12",
         [](Bytes& b) { Put<float>(b, ColumnField(b, offsetof(COLUMNRES, hx)), 1e12f); },
         Outcome::ColumnDamaged},
        {"column length NaN",
         [](Bytes& b) { Put<float>(b, ColumnField(b, offsetof(COLUMNRES, length)), kNaN); },
         Outcome::ColumnDamaged},
        {"slab edge 1e30",
         [](Bytes& b) { Put<float>(b, SlabField(b, offsetof(PLATERES, xA)), 1e30f); },
         Outcome::SlabDamaged},
        {"top run length 1e20",
         [](Bytes& b) { Put<float>(b, Head(b).offPltV + offsetof(PltV, length), 1e20f); },
         Outcome::Named, "PltV"},
        {"slab header mesh count negative",
         [](Bytes& b) { Put<int32_t>(b, Head(b).offPlateM + offsetof(PlateM, meshCount), -3); },
         Outcome::Named, "PlateM"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(HostileResults, ProductsAndPositionsThatDoNotExistDamageTheirElement) {
    const Case cases[] = {
        {"span cage КР500",
         [](Bytes& b) { Put<int32_t>(b, SpanField(b, offsetof(BEAMSPAN, cageKey)), 500); },
         Outcome::BeamDamaged},
        {"support cage КР999",
         [](Bytes& b) {
             Put<int32_t>(b, SupportField(b, offsetof(BEAMSUPPORT, cageKey), 1), 999);
         },
         Outcome::BeamDamaged},
        {"span callout of position 999",
         [](Bytes& b) { Put<int32_t>(b, SpanField(b, offsetof(BEAMSPAN, cagePos)), 999); },
         Outcome::BeamDamaged},
        {"column cage КР500",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, cageMark)), 500); },
         Outcome::ColumnDamaged},
        {"column bar of detail 999",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, mainBarPos)), 999); },
         Outcome::ColumnDamaged},
        {"a detail of length -5000",
         [](Bytes& b) { Put<float>(b, Products(b).offDet + offsetof(Det, length), -5000.0f); },
         Outcome::Named, "Det"},
        {"a cage numbered out of turn",
         [](Bytes& b) { Put<int16_t>(b, Products(b).offKar + kKarSize + offsetof(Kar, mark), 999); },
         Outcome::Named, "Kar"},
    };
    for (const Case& c : cases) Check(c);
}

// The piece count of record `i` of a product list ('K', 'N', 'D') of the file.
size_t ProductCount(const Bytes& b, char list, int i) {
    const IndKrNtDt x = Products(b);
    if (list == 'K') return x.offKar + i * kKarSize + offsetof(Kar, count);
    if (list == 'N') return x.offNet + i * kNetSize + offsetof(Net, count);
    return x.offDet + i * kDetSize + offsetof(Det, count);
}

// Every piece count the lists of the file hold, list by list.
std::vector<int16_t> ProductCounts(const Bytes& b, char list) {
    const IndKrNtDt x = Products(b);
    const int n = list == 'K' ? x.nKar : list == 'N' ? x.nNet : x.nDet;
    std::vector<int16_t> counts;
    for (int i = 0; i < n; ++i) counts.push_back(Get<int16_t>(b, ProductCount(b, list, i)));
    return counts;
}

// A piece count is what the elements that use the product account for: one changed within the
// range of its field names its list, and no sheet is drawn from the list.
TEST_F(HostileResults, PieceCountsNotAccountedForByTheirElementsAreRefused) {
    const auto set = [](char list, int i, int16_t value) {
        return [=](Bytes& b) { Put<int16_t>(b, ProductCount(b, list, i), value); };
    };
    const auto add = [](char list, int i, int16_t more) {
        return [=](Bytes& b) {
            const size_t at = ProductCount(b, list, i);
            Put<int16_t>(b, at, static_cast<int16_t>(Get<int16_t>(b, at) + more));
        };
    };
    const int lastKar = Products(original_).nKar - 1;
    const Case cases[] = {
        {"first cage 30000", set('K', 0, 30000), Outcome::Named, "Kar"},
        {"last cage one piece more", add('K', lastKar, 1), Outcome::Named, "Kar"},
        {"first mesh 30000", set('N', 0, 30000), Outcome::Named, "Net"},
        {"first mesh one piece less", add('N', 0, -1), Outcome::Named, "Net"},
        {"first detail 30000", set('D', 0, 30000), Outcome::Named, "Det"},
        {"first detail twice its pieces",
         [](Bytes& b) {
             const size_t at = ProductCount(b, 'D', 0);
             Put<int16_t>(b, at, static_cast<int16_t>(2 * Get<int16_t>(b, at)));
         },
         Outcome::Named, "Det"},
    };
    for (const Case& c : cases) Check(c);
    // The refused list is not drawn from: no cage of 30000 pieces reaches the product set.
    Bytes bytes = original_;
    set('K', 0, 30000)(bytes);
    WriteBytes(floor_.results, bytes);
    ASSERT_EQ(Open(1), 0);
    EXPECT_EQ(gKar.Count(), 0);
    EXPECT_EQ(LoadBalkaResults(static_cast<uint16_t>(Beam(original_))), 2);
    EXPECT_EQ(gNet.Count(), Products(original_).nNet);
    EXPECT_EQ(gDet.Count(), Products(original_).nDet);
}

// Every count of the three lists times one whole factor, as UnifPer gives them, is what the
// elements account for; counts of one list alone so multiplied are not.
TEST_F(HostileResults, OneFactorOverEveryListIsTheMultiplierOfTheDesign) {
    const auto times = [](Bytes& b, const char* lists, int factor) {
        for (const char* l = lists; *l; ++l) {
            const std::vector<int16_t> counts = ProductCounts(b, *l);
            for (size_t i = 0; i < counts.size(); ++i)
                Put<int16_t>(b, ProductCount(b, *l, static_cast<int>(i)),
                             static_cast<int16_t>(counts[i] * factor));
        }
    };
    Bytes bytes = original_;
    times(bytes, "KND", 3);
    WriteBytes(floor_.results, bytes);
    ASSERT_EQ(Open(0), 0);
    EXPECT_TRUE(ui_.boxes.empty()) << Texts().at(0);
    EXPECT_EQ(gKar.Count(), Products(original_).nKar);
    ReleaseDrawingsResults();
    const Case alone = {"cage counts alone times 3", [&](Bytes& b) { times(b, "K", 3); },
                        Outcome::Named, "Kar"};
    Check(alone);
}

TEST_F(HostileResults, RegisterCountsAreThoseOfWhatLoads) {
    const Case cases[] = {
        {"no designed columns",
         [](Bytes& b) { Put<int32_t>(b, RegisterField(b, offsetof(DOCREG, kolonCount)), 0); },
         Outcome::Named, "BeamAll"},
        {"more designed columns than the floor has",
         [](Bytes& b) { Put<int32_t>(b, RegisterField(b, offsetof(DOCREG, kolonCount)), 100); },
         Outcome::Named, "BeamAll"},
        {"10000 rows of the details list",
         [](Bytes& b) { Put<int32_t>(b, RegisterField(b, offsetof(DOCREG, detRows)), 10000); },
         Outcome::Named, "BeamAll"},
        {"cage sheets written into the file",
         [](Bytes& b) { Put<int32_t>(b, RegisterField(b, offsetof(DOCREG, karkasSheets)), 6); },
         Outcome::Named, "BeamAll"},
    };
    for (const Case& c : cases) Check(c);
    // The register's counts are those of what loads, whatever the file said.
    Bytes bytes = original_;
    Put<int32_t>(bytes, RegisterField(bytes, offsetof(DOCREG, kolonCount)), 0);
    WriteBytes(floor_.results, bytes);
    ASSERT_EQ(Open(0), 0);
    int loading = 0;
    for (int c = 0; c < gIndKCount; ++c) loading += LoadKolonRes(c) == 0 ? 1 : 0;
    EXPECT_GT(loading, 0);
    EXPECT_EQ(gBeamAll.docReg.kolonCount, loading);
    EXPECT_GT(gBeamAll.docReg.kolonFirstSheet, gBeamAll.docReg.notesSheet);
}

TEST_F(HostileResults, ResultsOfAnotherFloorAreRefused) {
    const Case cases[] = {
        {"no beams in the group",
         [](Bytes& b) { Put<uint16_t>(b, kResHeadSize + offsetof(RESGROUP, nB), 0); },
         Outcome::Foreign},
        {"no slabs in the group",
         [](Bytes& b) { Put<uint16_t>(b, kResHeadSize + offsetof(RESGROUP, nP), 0); },
         Outcome::Foreign},
        {"no columns in the group",
         [](Bytes& b) { Put<uint16_t>(b, kResHeadSize + offsetof(RESGROUP, nK), 0); },
         Outcome::Foreign},
        {"another beam number in the index",
         [](Bytes& b) { Put<int16_t>(b, Head(b).offIndB + offsetof(IndB, number), 77); },
         Outcome::Foreign},
        {"another column node in the index",
         [](Bytes& b) { Put<int16_t>(b, Head(b).offIndK + offsetof(IndK, node), 99); },
         Outcome::Foreign},
        {"another slab corner in the index",
         [](Bytes& b) { Put<int16_t>(b, Head(b).offIndP + offsetof(IndP, nodeC), 99); },
         Outcome::Foreign},
        {"a beam of another depth",
         [](Bytes& b) {
             const size_t at = SpanField(b, offsetof(BEAMSPAN, h));
             Put<float>(b, at, Get<float>(b, at) + 100.0f);
         },
         Outcome::Foreign},
        {"a column of another section",
         [](Bytes& b) {
             const size_t at = ColumnField(b, offsetof(COLUMNRES, hy));
             Put<float>(b, at, Get<float>(b, at) + 100.0f);
         },
         Outcome::Foreign},
        {"a slab of another thickness",
         [](Bytes& b) { Put<float>(b, SlabField(b, offsetof(PLATERES, thickness)), 250.0f); },
         Outcome::Foreign},
    };
    for (const Case& c : cases) Check(c);
}

// The fixture floor designed again under other settings: its lists load without a word, and a
// count changed by one piece is still refused.
class RedesignedResults : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_redesigned_results"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        gDesign.modified = 0;
        gDrawingsOpen = 0;
        gProjectOpen = 1;
    }
    // Designs the floor with [PARAM] UnifPer = `unifPer`; returns the results.
    Bytes Redesign(int unifPer) {
        std::ofstream(floor_.folder / "ZEMBRAL.INI") << "[PARAM]\nUnifPer=" << unifPer << "\n";
        gDesign.modified = 1;
        TestRunUi run;
        run.mainActive = true;
        StartDesign(run);
        std::filesystem::remove(floor_.folder / "ZEMBRAL.INI");
        EXPECT_TRUE(run.errorBoxes.empty());
        gDesign.modified = 0;
        return ReadBytes(floor_.results);
    }
    // Opens both sets of the results: no message; then with count `index` of `list` one piece
    // more: that list's message.
    void ExpectExactCounts(const Bytes& bytes, char list, const char* block, int index = 0) {
        for (int set : {0, 1}) {
            ReleaseDrawingsResults();
            ui_.boxes.clear();
            WriteBytes(floor_.results, bytes);
            ASSERT_EQ(Open(set), 0);
            EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes.at(0).text);
        }
        Bytes damaged = bytes;
        const size_t at = ProductCount(damaged, list, index);
        Put<int16_t>(damaged, at, static_cast<int16_t>(Get<int16_t>(damaged, at) + 1));
        ReleaseDrawingsResults();
        ui_.boxes.clear();
        WriteBytes(floor_.results, damaged);
        ASSERT_EQ(Open(0), 0);
        ASSERT_EQ(ui_.boxes.size(), 1u);
        EXPECT_NE(Cp1251ToUtf8(ui_.boxes[0].text).find(std::string("(") + block + ")"),
                  std::string::npos);
        ReleaseDrawingsResults();
        WriteBytes(floor_.results, bytes);
    }
};

TEST_F(RedesignedResults, EveryPieceCountOfAFloorDesignedWithUnifPer3IsAccountedFor) {
    const Bytes once = Redesign(1);
    const Bytes thrice = Redesign(3);
    ASSERT_EQ(ProductCounts(thrice, 'K').size(), ProductCounts(once, 'K').size());
    for (char list : {'K', 'N', 'D'}) {
        const std::vector<int16_t> a = ProductCounts(once, list), b = ProductCounts(thrice, list);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], 3 * a[i]) << list << i;
    }
    ExpectExactCounts(thrice, 'K', "Kar");
    ExpectExactCounts(thrice, 'N', "Net");
    ExpectExactCounts(thrice, 'D', "Det");
    Redesign(1);
}

class SlabBarResults : public RedesignedResults {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_slab_bar_results", {.slabBars = true}); }
};

// Separate slab bars and hole bars share the detail list with the beam and column bars.
TEST_F(SlabBarResults, EveryDetailCountOfSeparateSlabBarsIsAccountedFor) {
    const Bytes bytes = ReadBytes(floor_.results);
    ASSERT_GT(Products(bytes).nDet, 0);
    for (int i : {0, Products(bytes).nDet - 2, Products(bytes).nDet - 1})
        ExpectExactCounts(bytes, 'D', "Det", i);
    ExpectExactCounts(bytes, 'K', "Kar");
}

}  // namespace
