// Results files of the designed fixture floor with values no design of it produces, byte by byte:
// a count or a float out of range makes its element's result damaged (its reader refuses it and it
// gets no sheet), a product or position that does not exist likewise, damaged register counts are
// named and replaced by what loads, and results of another floor are refused as they load. In
// every case the sheets of both sets keep one number each.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "records/product_records.h"
#include "records/project.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "tests/design/run_test_ui.h"
#include "tests/output/drawings_fixture.h"
#include "tests/output/results_bytes.h"

namespace {

using namespace results_bytes;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

enum class Outcome {
    BeamDamaged,    // the first stored beam reads as damaged and gets no sheet
    ColumnDamaged,  // the first stored column likewise
    SlabDamaged,    // the first stored slab reads as damaged
    Named,          // the block named in `block` is reported, the drawings open
    Foreign,        // refused: the results are not those of the project
};

// The boxes a case gives as the drawings open: none, or the element named as damaged
// (`told`, "Бм1"), or the block named, or a product refused for its count.
struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    Outcome outcome;
    const char* block = "";
    std::string told = "";
    // Named: the boxes when they are not the block's message ("{path}" for the results path).
    std::vector<std::string> said = {};
};

// The element of an index entry as the drawings name it.
std::string BeamName(const Bytes& b) { return "Бм" + std::to_string(BeamEntry(b, Beam(b)).number); }
std::string ColumnName(const Bytes& b) {
    return "Км" + std::to_string(ColumnEntry(b, Column(b)).number);
}
std::string SlabName(const Bytes& b) { return "Пм" + std::to_string(SlabEntry(b, Slab(b)).number); }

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
                EXPECT_EQ(Texts(),
                          std::vector<std::string>{"Результаты конструирования в файле " + Path() +
                                                   "\n не относятся к открытому проекту: выполните "
                                                   "конструирование заново"});
                continue;
            }
            ASSERT_EQ(opened, 0);
            gPrintMode = 3;
            ExpectOneNumberPerSheet(set == 0 ? ListKzhSheets() : ListKzhiSheets());
            gPrintMode = 0;
            if (set == 1) continue;
            // A damaged element is named as the drawings open, the first one that does not read.
            const std::string element = !c.told.empty()                     ? c.told
                                        : c.outcome == Outcome::BeamDamaged ? BeamName(original_)
                                        : c.outcome == Outcome::ColumnDamaged
                                            ? ColumnName(original_)
                                            : SlabName(original_);
            const std::vector<std::string> told{Told(element)};
            switch (c.outcome) {
                case Outcome::BeamDamaged:
                    EXPECT_EQ(LoadBalkaResults(static_cast<uint16_t>(beam)), 2);
                    EXPECT_EQ(gBalkaArm[beam].sheetCount, 0);
                    EXPECT_EQ(Texts(), told);
                    break;
                case Outcome::ColumnDamaged:
                    EXPECT_EQ(LoadKolonRes(column), 2);
                    EXPECT_EQ(gColumnRes, nullptr);
                    EXPECT_EQ(gKolonArm[column].sheetCount, 0);
                    EXPECT_EQ(Texts(), told);
                    break;
                case Outcome::SlabDamaged: {
                    PLATERES r;
                    EXPECT_EQ(ReadPlitaResult(slab, &r), 2);
                    EXPECT_EQ(Texts(), told);
                    break;
                }
                default: {
                    std::vector<std::string> said = c.said;
                    if (said.empty())
                        said.push_back("Ошибка чтения результатов конструирования\n (" +
                                       std::string(c.block) + ") из файла {path}");
                    for (std::string& text : said) {
                        const size_t at = text.find("{path}");
                        if (at != std::string::npos) text.replace(at, 6, Path());
                    }
                    // Elements left without their products are named after it, the first one (an
                    // element is named once for each opening).
                    const std::string unread = FirstUnreadElement();
                    const bool named =
                        std::any_of(said.begin(), said.end(), [](const std::string& t) {
                            return t.rfind("Результаты элемента ", 0) == 0;
                        });
                    if (!unread.empty() && !named) said.push_back(Told(unread));
                    EXPECT_EQ(Texts(), said);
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
         [](Bytes& b) {
             Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, sideCount)), -2000000000);
         },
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
         [](Bytes& b) {
             Put<float>(b, SupportField(b, offsetof(BEAMSUPPORT, splitBefore)), 1e12f);
         },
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
         [](Bytes& b) { Put<int32_t>(b, SupportField(b, offsetof(BEAMSUPPORT, cageKey), 1), 999); },
         Outcome::BeamDamaged},
        {"span callout of position 999",
         [](Bytes& b) { Put<int32_t>(b, SpanField(b, offsetof(BEAMSPAN, cagePos)), 999); },
         Outcome::BeamDamaged},
        {"column cage КР500",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, cageMark)), 500); },
         Outcome::ColumnDamaged},
        // A welded column names no main bars of its own: its record contradicts itself.
        {"column bar of detail 999",
         [](Bytes& b) { Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, mainBarPos)), 999); },
         Outcome::ColumnDamaged, "", ColumnName(original_)},
        {"a detail of length -5000",
         [](Bytes& b) { Put<float>(b, Products(b).offDet + offsetof(Det, length), -5000.0f); },
         Outcome::Named, "Det"},
        {"a cage numbered out of turn",
         [](Bytes& b) {
             Put<int16_t>(b, Products(b).offKar + kKarSize + offsetof(Kar, mark), 999);
         },
         Outcome::Named, "Kar"},
    };
    for (const Case& c : cases) Check(c);
}

// The product as the drawings name it ("КР5", "С3", "поз. 12"), from its number (the first field
// of every product record).
std::string ProductName(const Bytes& b, char list, int i) {
    const int number = Get<int16_t>(b, ProductRecord(b, list, i));
    return (list == 'K' ? "КР" : list == 'N' ? "С" : "поз. ") + std::to_string(number);
}

// The refusal of a product list for record i's count, which its elements put at `accounted`.
std::string Miscounted(const Bytes& b, char list, int i, int accounted) {
    return "Количество изделия " + ProductName(b, list, i) + " в файле результатов {path}\n (" +
           std::to_string(Get<int16_t>(b, ProductCount(b, list, i))) +
           " шт.) не совпадает с элементами перекрытия (" + std::to_string(accounted) + " шт.)";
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
    // Each refusal names the product and what the floor's elements account for, the design's own
    // count.
    const auto refused = [](const std::function<void(Bytes&)>& damage, char list, int i) {
        Bytes b = original_;
        damage(b);
        return std::vector<std::string>{
            Miscounted(b, list, i, Get<int16_t>(original_, ProductCount(original_, list, i)))};
    };
    const Case cases[] = {
        {"first cage 30000", set('K', 0, 30000), Outcome::Named, "", "",
         refused(set('K', 0, 30000), 'K', 0)},
        {"last cage one piece more", add('K', lastKar, 1), Outcome::Named, "", "",
         refused(add('K', lastKar, 1), 'K', lastKar)},
        {"first mesh 30000", set('N', 0, 30000), Outcome::Named, "", "",
         refused(set('N', 0, 30000), 'N', 0)},
        {"first mesh one piece less", add('N', 0, -1), Outcome::Named, "", "",
         refused(add('N', 0, -1), 'N', 0)},
        {"first detail 30000", set('D', 0, 30000), Outcome::Named, "", "",
         refused(set('D', 0, 30000), 'D', 0)},
        {"first detail twice its pieces",
         add('D', 0, Get<int16_t>(original_, ProductCount(original_, 'D', 0))), Outcome::Named, "",
         "",
         refused(add('D', 0, Get<int16_t>(original_, ProductCount(original_, 'D', 0))), 'D', 0)},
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
    Bytes thrice = original_;
    times(thrice, "K", 3);
    const Case alone = {
        "cage counts alone times 3",
        [&](Bytes& b) { times(b, "K", 3); },
        Outcome::Named,
        "",
        "",
        {Miscounted(thrice, 'K', 0, Get<int16_t>(original_, ProductCount(original_, 'K', 0)))}};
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

// A results file of another floor, or of this one before its input changed, repeats lengths,
// places and sizes the project no longer has.
TEST_F(HostileResults, LengthsAndPlacesTheProjectDoesNotHaveAreRefused) {
    const auto more = [](std::function<size_t(const Bytes&)> at, float by) {
        return [at, by](Bytes& b) { Put<float>(b, at(b), Get<float>(b, at(b)) + by); };
    };
    const auto span = [](size_t offset) {
        return [offset](const Bytes& b) { return SpanField(b, offset); };
    };
    const auto column = [](size_t offset) {
        return [offset](const Bytes& b) { return ColumnField(b, offset); };
    };
    const auto slab = [](size_t offset) {
        return [offset](const Bytes& b) { return SlabField(b, offset); };
    };
    const auto run = [](size_t offset) {
        return [offset](const Bytes& b) { return RunField(b, offset); };
    };
    // The coordinate of a run that lies across it (y of a horizontal run) and along it.
    const auto across = [](const Bytes& b) {
        return RunField(b, Get<int16_t>(b, RunField(b, offsetof(PltV, vertical))) == 1
                               ? offsetof(PltV, x1)
                               : offsetof(PltV, y1));
    };
    const auto along = [](const Bytes& b) {
        return RunField(b, Get<int16_t>(b, RunField(b, offsetof(PltV, vertical))) == 1
                               ? offsetof(PltV, y1)
                               : offsetof(PltV, x1));
    };
    const Case cases[] = {
        {"a span a metre longer", more(span(offsetof(BEAMSPAN, spanLength)), 1000.0f),
         Outcome::Foreign},
        {"a support a metre along its beam",
         more([](const Bytes& b) { return SupportField(b, offsetof(BEAMSUPPORT, coordinate), 1); },
              1.0f),
         Outcome::Foreign},
        {"a beam of one more identical beam",
         [](Bytes& b) {
             const size_t at = SpanField(b, offsetof(BEAMSPAN, identicalCount));
             Put<int16_t>(b, at, static_cast<int16_t>(Get<int16_t>(b, at) + 1));
         },
         Outcome::Foreign},
        {"a column of another eccentricity", more(column(offsetof(COLUMNRES, ex)), 50.0f),
         Outcome::Foreign},
        {"a column under a slab of another thickness",
         more(column(offsetof(COLUMNRES, slabThickness)), 20.0f), Outcome::Foreign},
        {"a column a metre along X", more(column(offsetof(COLUMNRES, nodeX)), 1.0f),
         Outcome::Foreign},
        {"a slab edge a metre off its corner", more(slab(offsetof(PLATERES, xA)), 1.0f),
         Outcome::Foreign},
        {"a slab of another bearing", more(slab(offsetof(PLATERES, bearing) + 4), 100.0f),
         Outcome::Foreign},
        {"a top run along a member of another width", more(run(offsetof(PltV, width)), 50.0f),
         Outcome::Foreign},
        {"a top run half a metre across its node", more(across, 0.5f), Outcome::Foreign},
        {"a top run's end a metre along it", more(along, 1.0f), Outcome::Foreign},
        {"a cage of a steel the project does not have",
         [](Bytes& b) {
             char text[8] = "Z-9";
             std::memcpy(b.data() + ProductRecord(b, 'K', 0) + offsetof(Kar, class1), text, 8);
         },
         Outcome::Foreign},
    };
    for (const Case& c : cases) Check(c);
}

// The refusal of a product that the elements naming it do not agree with.
std::string AtOdds(const std::string& product) {
    return "Изделие " + product +
           " в файле результатов {path}\n не совпадает с элементами перекрытия, которые его "
           "применяют";
}
std::string ColumnCageName(const Bytes& b) {
    return "КР" + std::to_string(Get<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, cageMark))));
}

// A design run never writes records that contradict each other: the element is damaged and named
// as the drawings open, the slab design header or the top runs are not taken and named.
TEST_F(HostileResults, RecordsThatContradictEachOtherDamageTheirElementAndSayIt) {
    const auto set = [](std::function<size_t(const Bytes&)> at, auto value) {
        return [at, value](Bytes& b) { Put(b, at(b), value); };
    };
    const auto beamStatus = [](const Bytes& b) { return Head(b).offIndB + Beam(b) * kIndBSize; };
    const auto columnStatus = [](const Bytes& b) {
        return Head(b).offIndK + Column(b) * kIndKSize;
    };
    const auto slabStatus = [](const Bytes& b) { return Head(b).offIndP + Slab(b) * kIndPSize; };
    const auto header = [](size_t offset) {
        return [offset](const Bytes& b) { return SlabHeaderField(b, offset); };
    };
    // The cage of the first stored column (a flat cage of a rectangular column).
    const auto columnCage = [](const Bytes& b) {
        const int32_t mark = Get<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, cageMark)));
        const int16_t first = Get<int16_t>(b, ProductRecord(b, 'K', 0));
        return ProductRecord(b, 'K', mark - first) + offsetof(Kar, bars1);
    };
    const std::string beam = BeamName(original_), column = ColumnName(original_),
                      slab = SlabName(original_);
    const Case cases[] = {
        {"beam index status 0 over its designed spans", set(beamStatus, uint8_t{0}),
         Outcome::BeamDamaged, "", beam},
        {"its first span not designed",
         set([](const Bytes& b) { return SpanField(b, offsetof(BEAMSPAN, designed)); }, int16_t{0}),
         Outcome::BeamDamaged, "", beam},
        {"a span flag that says its span was not designed", set(SpanFlagField, uint8_t{0}),
         Outcome::BeamDamaged, "", beam},
        {"a span of another stirrup diameter than its cage",
         set([](const Bytes& b) { return SpanField(b, offsetof(BEAMSPAN, stirrupDiameter)); },
             14.0f),
         Outcome::BeamDamaged, "", beam},
        {"column index status 0 over its record", set(columnStatus, uint8_t{0}),
         Outcome::ColumnDamaged, "", column},
        {"a column record not designed under its status",
         set([](const Bytes& b) { return ColumnField(b, offsetof(COLUMNRES, designed)); },
             int16_t{0}),
         Outcome::ColumnDamaged, "", column},
        {"a column without main bars where its cage bars say two",
         set([](const Bytes& b) { return ColumnField(b, offsetof(COLUMNRES, mainCount)); },
             int32_t{0}),
         Outcome::ColumnDamaged, "", column},
        // The cage the fixture's two rectangular column marks share: not one of them agrees
        // with it, so the cage is what does not belong.
        {"a cage of other main bars than its columns",
         set(columnCage, int16_t{6}),
         Outcome::Named,
         "",
         "",
         {Told(column), AtOdds(ColumnCageName(original_))}},
        {"slab index status 0 over its record", set(slabStatus, uint8_t{0}), Outcome::SlabDamaged,
         "", slab},
        {"a slab flag that says its slab was not designed", set(SlabFlagField, uint8_t{0}),
         Outcome::SlabDamaged, "", slab},
        {"slab header: no bottom layout", set(header(offsetof(PlateM, bottomDone)), int32_t{0}),
         Outcome::Named, "PlateM"},
        {"slab header: no top layouts", set(header(offsetof(PlateM, topDone)), int32_t{0}),
         Outcome::Named, "PlateM"},
        {"slab header: no bottom meshes", set(header(offsetof(PlateM, meshCount)), int32_t{0}),
         Outcome::Named, "PlateM"},
        {"slab header: no support meshes", set(header(offsetof(PlateM, topMeshCount)), int16_t{0}),
         Outcome::Named, "PlateM"},
        {"a top run under a bottom mesh",
         [](Bytes& b) {
             const int16_t mesh = Get<int16_t>(b, ProductRecord(b, 'N', FirstMeshOfKind(b, 1)));
             Put<int16_t>(b, RunField(b, offsetof(PltV, mark1)), mesh);
         },
         Outcome::Named, "PltV"},
    };
    for (const Case& c : cases) Check(c);
}

// Piece counts are held against the elements that load: an element that does not load leaves
// exact every product it cannot have used, and whatever it may have used is held from below.
TEST_F(HostileResults, PieceCountsAreHeldAgainstTheElementsThatLoad) {
    const auto damagedColumn = [](Bytes& b) {
        Put<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, mainCount)), 30000);
    };
    const auto silentBeam = [](Bytes& b) {
        Put<uint8_t>(b, Head(b).offIndB + Beam(b) * kIndBSize, 0);
    };
    const int lastKar = Products(original_).nKar - 1;
    const auto count = [](char list, int i, int16_t value) {
        return [=](Bytes& b) { Put<int16_t>(b, ProductCount(b, list, i), value); };
    };
    const auto both = [](std::function<void(Bytes&)> a, std::function<void(Bytes&)> b) {
        return [a, b](Bytes& bytes) {
            a(bytes);
            b(bytes);
        };
    };
    Bytes withBeamCage = original_, withColumnCage = original_;
    count('K', 0, 30000)(withBeamCage);
    count('K', lastKar, 30000)(withColumnCage);
    const int16_t beamCage = Get<int16_t>(original_, ProductCount(original_, 'K', 0));
    const int16_t lastCage = Get<int16_t>(original_, ProductCount(original_, 'K', lastKar));
    const Case cases[] = {
        // A beam's cage with a damaged column (its own damage told by the specification).
        {"a damaged column and the first cage 30000",
         both(damagedColumn, count('K', 0, 30000)),
         Outcome::Named,
         "",
         "",
         {Miscounted(withBeamCage, 'K', 0, beamCage)}},
        {"a silent beam and the last cage 30000",
         both(silentBeam, count('K', lastKar, 30000)),
         Outcome::Named,
         "",
         "",
         {Told(BeamName(original_)), Miscounted(withColumnCage, 'K', lastKar, lastCage)}},
        // What the damaged column may have used stands as the file gives it.
        {"a damaged column and one piece less of its own cage",
         both(damagedColumn,
              [](Bytes& b) {
                  const int32_t mark =
                      Get<int32_t>(b, ColumnField(b, offsetof(COLUMNRES, cageMark)));
                  const int first = Get<int16_t>(b, ProductRecord(b, 'K', 0));
                  const size_t at = ProductCount(b, 'K', mark - first);
                  Put<int16_t>(b, at, static_cast<int16_t>(Get<int16_t>(b, at) - 1));
              }),
         Outcome::ColumnDamaged},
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
    // more: the refusal naming that product and the count its elements account for.
    void ExpectExactCounts(const Bytes& bytes, char list, int index = 0) {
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
        std::string refused = Miscounted(damaged, list, index, Get<int16_t>(bytes, at));
        refused.replace(refused.find("{path}"), 6, Cp1251ToUtf8(floor_.results.string()));
        // The refusal, then the first element left without its products named.
        ASSERT_EQ(ui_.boxes.size(), 2u);
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes[0].text), refused);
        EXPECT_EQ(Cp1251ToUtf8(ui_.boxes[1].text).rfind("Результаты элемента ", 0), 0u);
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
    ExpectExactCounts(thrice, 'K');
    ExpectExactCounts(thrice, 'N');
    ExpectExactCounts(thrice, 'D');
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
        ExpectExactCounts(bytes, 'D', i);
    ExpectExactCounts(bytes, 'K');
}

}  // namespace
