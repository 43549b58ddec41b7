// The help book: every topic number the windows ask for opens an existing page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/strings.h"
#include "input/input_ranges.h"
#include "input/pages/grid_layout.h"
#include "platform/cp1251.h"
#include "tests/support/tree_folders.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBook = SourceFolder() / "resources" / "help";

// The topic numbers the program's windows pass to the help: main window and its menu, the
// input sheet's pages, the reinforcement pages, the axes sheet, the scheme window and its colours,
// the material sheets, the messages window, the settings dialogs of the main menu, the two
// families of title-block dialogs (settings 11, 27, 28, 32; drawings 31, 29, 33, 34) and the
// drawings window with its dialogs.
const std::set<int> kUsedTopics = {0,  4,  5,  6,  7,  8,  9,  11, 14, 16, 18, 19, 21, 22,
                                   23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                                   37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                                   51, 52, 53, 54, 55, 56, 57, 60};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of one "[SECTION]" of the book's project file, blanks and comments left out.
std::vector<std::string> Section(const std::string& project, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(project);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

std::map<int, std::string> TopicMap() {
    std::map<int, std::string> map;
    for (const std::string& line : Section(ReadAll(kBook / "Zembral.hhp"), "MAP")) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            ADD_FAILURE() << "bad [MAP] line: " << line;
            continue;
        }
        const int id = std::stoi(line.substr(0, eq));
        EXPECT_TRUE(map.emplace(id, line.substr(eq + 1)).second) << "topic twice: " << id;
    }
    return map;
}

// True when the bytes are well-formed UTF-8.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0 || i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

TEST(HelpBook, EveryUsedTopicHasAPageThatExists) {
    const auto map = TopicMap();
    for (int id : kUsedTopics) {
        const auto it = map.find(id);
        ASSERT_NE(it, map.end()) << "topic " << id << " is not in [MAP]";
        // A topic may name a part of its page: "page.html#part", the part marked on the page by
        // the anchor the help window scrolls to.
        const std::string page = it->second.substr(0, it->second.find('#'));
        EXPECT_TRUE(fs::is_regular_file(kBook / page)) << it->second;
        if (page != it->second) {
            const std::string part = it->second.substr(page.size() + 1);
            EXPECT_NE(ReadAll(kBook / page).find("<a name=\"" + part + "\">"), std::string::npos)
                << it->second;
        }
    }
}

// The sitemap entries of a contents or index file: page and title.
std::multimap<std::string, std::string> Entries(const std::string& file) {
    const std::regex entry(
        R"re(<param name="Name" value="([^"]*)">\s*<param name="Local" value="([^"]+)">)re");
    std::multimap<std::string, std::string> entries;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), entry);
         it != std::sregex_iterator(); ++it) {
        entries.emplace((*it)[2], (*it)[1]);
    }
    return entries;
}

// Every page of the book stands in the contents and in the index under a title. The two files
// carry no charset of their own: the help window reads them in the book's charset, and a file
// charset on top of it left every title empty.
TEST(HelpBook, EveryPageHasATitleInTheContentsAndTheIndex) {
    const std::string project = ReadAll(kBook / "Zembral.hhp");
    const auto options = Section(project, "OPTIONS");
    EXPECT_NE(std::find(options.begin(), options.end(), "Index file=Zembral.hhk"), options.end());
    EXPECT_NE(std::find(options.begin(), options.end(), "Charset=utf-8"), options.end());
    for (const char* name : {"Zembral.hhc", "Zembral.hhk"}) {
        SCOPED_TRACE(name);
        const std::string file = ReadAll(kBook / name);
        EXPECT_TRUE(IsUtf8(file));
        EXPECT_EQ(file.find("charset"), std::string::npos);
        const auto entries = Entries(file);
        for (const std::string& page : Section(project, "FILES")) {
            const auto [first, last] = entries.equal_range(page);
            ASSERT_NE(first, last) << page << " has no entry";
            for (auto it = first; it != last; ++it) EXPECT_FALSE(it->second.empty()) << page;
        }
        for (const auto& [page, title] : entries) {
            EXPECT_TRUE(fs::is_regular_file(kBook / page)) << page;
        }
    }
}

TEST(HelpBook, PagesAreListedUtf8AndRussian) {
    const auto files = Section(ReadAll(kBook / "Zembral.hhp"), "FILES");
    const std::set<std::string> listed(files.begin(), files.end());
    for (const auto& [id, page] : TopicMap()) {
        EXPECT_TRUE(listed.count(page.substr(0, page.find('#')))) << page << " is not in [FILES]";
    }
    for (const std::string& page : files) {
        const std::string text = ReadAll(kBook / page);
        ASSERT_FALSE(text.empty()) << page;
        EXPECT_TRUE(IsUtf8(text)) << page;
        EXPECT_NE(text.find("charset=utf-8"), std::string::npos) << page;
        EXPECT_NE(text.find("<h2>"), std::string::npos) << page;
    }
}

// The text of a page as it stands in the file (labels are compared as written in the markup).
std::string Page(const std::string& name) { return ReadAll(kBook / name); }

// Every column of every grid of the program is explained, under its caption, on its page.
TEST(HelpBook, EveryColumnOfAGridIsExplainedOnItsPage) {
    const std::pair<GridKind, const char*> grids[] = {
        {GridKind::Uzel, "nodes.html"},          {GridKind::Kolon, "columns.html"},
        {GridKind::Balka, "beams.html"},         {GridKind::Stena, "walls.html"},
        {GridKind::Plita, "slabs.html"},         {GridKind::Dira, "holes.html"},
        {GridKind::ArmPlit, "arm_slabs.html"},   {GridKind::ArmBalM, "arm_beams.html"},
        {GridKind::ArmKolM, "arm_columns.html"}, {GridKind::AxisHor, "axes_h.html"},
        {GridKind::AxisVer, "axes_v.html"},      {GridKind::UserName, "axes.html"},
    };
    for (const auto& [kind, page] : grids) {
        SCOPED_TRACE(page);
        FillGridLayout(kind, 5);
        const std::string text = Page(page);
        ASSERT_GT(gGridLayout.cols, 0);
        for (int c = 0; c < gGridLayout.cols; ++c) {
            const std::string caption = Cp1251ToUtf8(gGridLayout.header[c]);
            ASSERT_FALSE(caption.empty()) << c;
            EXPECT_NE(text.find("<td>" + caption), std::string::npos) << caption;
        }
    }
    // The units the columns are given in.
    for (const char* unit : {"<td>мм</td>", "<td>м</td>"}) {
        EXPECT_NE(Page("columns.html").find(unit), std::string::npos) << unit;
    }
    EXPECT_NE(Page("arm_beams.html").find("<td>см²/м</td>"), std::string::npos);
    // What the columns' names do not say: the corners of a slab and the number of an element.
    EXPECT_NE(Page("slabs.html")
                  .find("A — левый верхний, B — правый верхний, C — правый нижний, "
                        "D — левый нижний"),
              std::string::npos);
    for (const char* page : {"columns.html", "beams.html", "walls.html", "slabs.html"}) {
        EXPECT_NE(Page(page).find("«Имя» — номер элемента"), std::string::npos) << page;
    }
}

// The title and labels of a window's template in the resource-language module, as its fields,
// buttons and menu items read: mnemonic marks taken out, closing colons dropped; the buttons every
// dialog has and the texts the program replaces are left out.
std::vector<std::string> TemplateLabels(const std::string& name) {
    std::string xrc;
    for (const auto& file : fs::directory_iterator(SourceFolder() / "resources" / "xrc")) {
        xrc += ReadAll(file.path());
    }
    xrc += ReadAll(SourceFolder() / "resources" / "runtime" / "ZEMRC_R.xrc");
    const std::string open = "name=\"" + name + "\">";
    const std::size_t start = xrc.find(open);
    if (start == std::string::npos) return {};
    std::size_t end = xrc.find("\n  <object class=", start);
    if (end == std::string::npos) end = xrc.size();
    const std::string block = xrc.substr(start, end - start);
    std::vector<std::string> labels;
    const std::regex label(R"(<(?:label|title)>([^<]*)</(?:label|title)>)");
    for (auto it = std::sregex_iterator(block.begin(), block.end(), label);
         it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[1];
        for (std::size_t at; (at = text.find("&amp;")) != std::string::npos;) text.erase(at, 5);
        while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
        static const std::set<std::string> kLeftOut = {"",        "?",     "OK",     "Отмена",
                                                       "Справка", "Arial", "ЗЕМБРАЛ"};
        if (!kLeftOut.count(text)) labels.push_back(text);
    }
    return labels;
}

// Every field, button and menu item of the windows is named on the window's page.
TEST(HelpBook, EveryFieldOfAWindowIsExplainedOnItsPage) {
    const std::pair<const char*, const char*> windows[] = {
        {"Menu1", "main.html"},
        {"MENU_M", "main.html"},
        {"MENU_M1", "main.html"},
        {"DIALOG_1", "input_main.html"},
        {"DIALOG_9", "nodes.html"},
        {"DIALOG_8", "columns.html"},
        {"DIALOG_7", "beams.html"},
        {"DIALOG_6", "walls.html"},
        {"DIALOG_5", "slabs.html"},
        {"DIALOG_3", "holes.html"},
        {"DIALOG_4", "arm_slabs.html"},
        {"DIALOG_25", "arm_beams.html"},
        {"DIALOG_10", "arm_columns.html"},
        {"AXISHOR", "axes_h.html"},
        {"AXISVER", "axes_v.html"},
        {"USERNAME", "axes.html"},
        {"Beton1", "materials.html"},
        {"IDENTIF", "identif.html"},
        {"ERROR_RES", "viewer.html"},
        {"SELWORKDIR", "workdirs.html"},
        {"SREDA", "sreda.html"},
        {"COLOR", "scheme_colours.html"},
    };
    for (const auto& [name, page] : windows) {
        SCOPED_TRACE(name);
        const std::vector<std::string> labels = TemplateLabels(name);
        ASSERT_FALSE(labels.empty());
        const std::string text = Page(page);
        for (const std::string& label : labels) {
            EXPECT_NE(text.find(label), std::string::npos) << label;
        }
    }
    // The scheme window's buttons and the colours of the scheme, as the program names them.
    for (int id = 200; id <= 215; ++id) {
        const std::string text = Cp1251ToUtf8(LoadStr(id));
        EXPECT_NE(Page("scheme.html").find(text), std::string::npos) << text;
    }
    for (int id = 250; id <= 262; ++id) {
        const std::string text = Cp1251ToUtf8(LoadStr(id));
        EXPECT_NE(Page("scheme_colours.html").find("«" + text + "»"), std::string::npos) << text;
    }
}

// A scan of the program's sources for topic numbers written at the help calls: literal numbers
// given to ShowHelp and the kHelp... constants. Each must be among the topics above, so a new
// help button without a page fails here.
TEST(HelpBook, TopicsWrittenInTheSourcesAreAllKnown) {
    const std::regex literal(R"(ShowHelp\((?:[^;]*,\s*)?(\d+)\))");
    const std::regex ternary(R"(ShowHelp\([^;]*\?\s*(\d+)\s*:\s*(\d+)\))");
    const std::regex constant(R"(constexpr int kHelp(?!Button)\w*\s*=\s*(\d+);)");
    std::set<int> found;
    for (const char* folder :
         {"core", "records", "input", "design", "output", "documents", "app", "platform"}) {
        const fs::path root = SourceFolder() / folder;
        if (!fs::exists(root)) continue;
        for (const auto& file : fs::recursive_directory_iterator(root)) {
            if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
            const std::string text = ReadAll(file.path());
            for (const std::regex* re : {&literal, &ternary, &constant}) {
                for (auto it = std::sregex_iterator(text.begin(), text.end(), *re);
                     it != std::sregex_iterator(); ++it) {
                    for (std::size_t g = 1; g < it->size(); ++g) {
                        if ((*it)[g].matched) found.insert(std::stoi((*it)[g]));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(found.count(16)) << "the scan no longer sees the main window's topic";
    for (int id : found) EXPECT_TRUE(kUsedTopics.count(id)) << "topic " << id << " has no page";
}

// The limits the input check holds the numbers to, as the pages of the input give them.
TEST(HelpBook, TheInputPagesGiveTheLimitsOfTheirNumbers) {
    auto number = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
        std::string s = text;
        if (s.size() > 6)
            s = s.substr(0, s.size() - 6) + " " + s.substr(s.size() - 6, 3) + " " +
                s.substr(s.size() - 3);
        return s;
    };
    const std::pair<const char*, std::vector<std::string>> pages[] = {
        {"nodes.html", {number(kMaxCoordinate) + " м"}},
        {"columns.html", {number(kMaxSectionSize) + " мм", number(kMaxMemberLength) + " м"}},
        {"beams.html", {number(kMaxSectionSize) + " мм"}},
        {"walls.html", {number(kMaxSectionSize) + " мм"}},
        {"slabs.html", {number(kMaxSectionSize) + " мм"}},
        {"holes.html", {number(kMaxHoleSize) + " мм"}},
        {"arm_beams.html", {number(kMaxCover) + " мм", number(kMaxArea) + " см2"}},
        {"arm_columns.html",
         {number(kMaxCover) + " мм", number(kMaxArea) + " см2", number(kMaxMemberLength) + " м",
          number(kMaxTieDiameter) + " мм", number(kMaxTiePitch) + " см"}},
        // The slabs' covers and longest length are fields of the slab reinforcement page.
        {"arm_slabs.html",
         {number(kMaxArea) + " см2/м", number(kMaxCover) + " мм", number(kMaxMemberLength) + " м"}},
    };
    for (const auto& [page, limits] : pages) {
        const std::string text = ReadAll(kBook / page);
        for (const std::string& limit : limits) {
            EXPECT_NE(text.find("не больше " + limit), std::string::npos) << page << ": " << limit;
        }
    }
}

}  // namespace
