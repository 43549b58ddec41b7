// The tables' tests on the designed fixture floor.
#include "tables_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/program_state.h"
#include "documents/tables/register_tables.h"
#include "graphics/dxf_file.h"
#include "output/page_render.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "records/project_file.h"

// Renders one document sheet at a time through the program's global state and reads the resulting
// DXF file back for checking. Render sets a flag, the current sheet and the orientation, runs the
// page renderer, and saves a copy whose path goes into files_. Texts and StruckTexts then work on
// that path, and TearDown checks the collected copies together before the base fixture ends.
std::string TablesTest::Render(std::int32_t DOCFLAGS::*flag, int sheet, int number,
                               bool productSet) {
    ClearDocFlags();
    gDoc.*flag = 1;
    gCurSheet = sheet;
    // As the batch: A4 sheets stand upright, A3 sheets lie.
    const bool a3 = (productSet ? gFormatK : gFormat) == 2;
    gDoc.portrait = a3 ? 0 : 1;
    gDoc.landscape = a3 ? 1 : 0;
    const std::string path = DxfFilePath(gResultPath, productSet, number);
    // A file left by an earlier render would pass the existence check below even if this call
    // wrote nothing.
    std::filesystem::remove(FsPath(path));
    if (productSet) {
        RenderKzhiPage(nullptr, PageView{});
    } else {
        RenderKzhPage(nullptr, PageView{});
    }
    if (!std::filesystem::exists(FsPath(path))) return "";
    // Kept apart from the next open of the floor, which removes nothing but writes anew.
    const std::string kept = OutputScratchDir("tables") + "/" + std::string(FileNamePart(path)) +
                             "_" + std::to_string(files_.size()) + ".DXF";
    std::filesystem::copy_file(FsPath(path), FsPath(kept),
                               std::filesystem::copy_options::overwrite_existing);
    files_.push_back(kept);
    return kept;
}

std::vector<std::string> TablesTest::Texts(const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& t : TextsOf(ReadDxfEntities(path))) out.push_back(Cp1251ToUtf8(t));
    return out;
}

void TablesTest::SetUp() {
    DrawingsTest::SetUp();
    RegisterTableGenerators();
}

void TablesTest::TearDown() {
    if (!files_.empty()) CheckDxfFiles(files_);
    files_.clear();
    DrawingsTest::TearDown();
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

int CountPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // searching the rest of the string.
    for (const std::string& t : texts) n += t.rfind(prefix, 0) == 0;
    return n;
}

std::vector<std::string> StruckTexts(const std::string& path) {
    const std::vector<SheetEntity> all = ReadDxfEntities(path);
    std::vector<Seg> rules;
    // A line counts as horizontal when its ends differ by less than 1e-6 in y.
    for (const Seg& s : LinesOf(all, "Specification"))
        if (std::abs(s.y1 - s.y2) < 1e-6) rules.push_back(s);
    std::vector<std::string> out;
    for (const SheetEntity& t : EntitiesOf(all, "TEXT", "Text")) {
        const double x = t.Real(10), y = t.Real(20), h = t.Real(40);
        for (const Seg& s : rules) {
            if (x < std::min(s.x1, s.x2) || x > std::max(s.x1, s.x2)) continue;
            // The 0.2 margin lets a line touch the text's edge. With y 10 and height 2.5, a line
            // strikes the text only between 10.2 and 12.3.
            if (s.y1 > y + 0.2 && s.y1 < y + h - 0.2) {
                out.push_back(Cp1251ToUtf8(t.Str(1)));
                break;
            }
        }
    }
    return out;
}
