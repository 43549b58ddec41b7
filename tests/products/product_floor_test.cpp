// The product set of the designed fixture floor: every cage and mesh sheet on A4 and on A3,
// written as DXF and read back, with the title texts of each sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "documents/products/product_sheets.h"
#include "dxf_support.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "sheet_support.h"
#include "tests/output/drawings_fixture.h"

namespace {

class ProductFloor : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_product_floor"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        RegisterProductSheets();
    }
    void TearDown() override {
        gDoc = DOCFLAGS{};
        DrawingsTest::TearDown();
    }
    // Writes a sheet of the cage (or mesh) document as DXF the way the single-sheet output
    // does: the product `index` from 1 on A4, the sheet `index` on A3.
    std::string WriteSheet(bool cages, int index) {
        ClearDocFlags();
        (cages ? gDoc.karkas : gDoc.setka) = 1;
        gDoc.shtamp4 = 1;
        const bool a3 = gFormatK == 2;
        gDoc.portrait = a3 ? 0 : 1;
        gDoc.landscape = a3 ? 1 : 0;
        gCurSheet = a3 ? index : 1;
        (cages ? gCurKarkas : gCurSetka) = a3 ? 1 : index;
        EXPECT_EQ(RenderKzhiPage(nullptr, PageView{}), PageStatus::Drawn) << cages << index;
        const DOCREG& reg = gBeamAll.docReg;
        return DxfFilePath(gResultPath, true,
                           (cages ? reg.karkasFirstSheet : reg.setkaFirstSheet) + index - 1);
    }
    static std::string Code() { return Cp1251ToUtf8(gShtamp4.Text56); }
};

TEST_F(ProductFloor, EveryCageAndMeshSheetIsWrittenAndReadsBackClean) {
    const char* keep = std::getenv("ZEM_KEEP_PRODUCT_SHEETS");
    std::vector<DxfCheckJob> jobs;
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormatK = format;
        ASSERT_EQ(Open(1), 0);
        ASSERT_GT(gKar.Count(), 0);
        ASSERT_GT(gNet.Count(), 0);
        for (bool cages : {true, false}) {
            const int count = cages ? gKar.Count() : gNet.Count();
            const int sheets = format == 1 ? count : (count + 2) / 3;
            for (int s = 1; s <= sheets; ++s) {
                const std::string path = WriteSheet(cages, s);
                jobs.push_back({path, {}});
                if (keep) {
                    const std::string name = std::string(keep) + "/f" + std::to_string(format) +
                                             (cages ? "_kar" : "_net") + std::to_string(s) + ".dxf";
                    std::filesystem::copy_file(path, name,
                                               std::filesystem::copy_options::overwrite_existing);
                }
            }
        }
        ReleaseDrawingsResults();
    }
    const DxfCheckResult r = RunDxfCheck(jobs);
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

}  // namespace
