// The help book: every topic number the windows ask for opens an existing page.
#include <gtest/gtest.h>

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

#include "input/input_ranges.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBook = fs::path(ZEM_SOURCE_DIR) / "resources" / "help";

// The topic numbers the program's windows pass to the help: main window and its menu, the
// input sheet's pages, the reinforcement pages, the axes sheet, the scheme colours, the material
// sheets and the settings dialogs of the main menu.
const std::set<int> kUsedTopics = {0,  4,  5,  6,  7,  8,  9,  11, 14, 16, 18, 19, 21,
                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                   35, 36, 37, 39, 41, 42, 44, 45, 46, 47, 48, 49, 60};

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
        EXPECT_TRUE(fs::is_regular_file(kBook / it->second)) << it->second;
    }
}

TEST(HelpBook, ContentsCarriesTheSameTopicNumbersAsTheMap) {
    // The help window finds a topic by the ID of its contents entry: it must agree with [MAP].
    const std::string contents = ReadAll(kBook / "Zembral.hhc");
    const std::regex entry(
        R"re(<param name="Local" value="([^"]+)">\s*<param name="ID" value="(-?\d+)">)re");
    std::map<int, std::string> fromContents;
    for (auto it = std::sregex_iterator(contents.begin(), contents.end(), entry);
         it != std::sregex_iterator(); ++it) {
        fromContents[std::stoi((*it)[2])] = (*it)[1];
    }
    EXPECT_EQ(fromContents, TopicMap());
}

TEST(HelpBook, PagesAreListedUtf8AndRussian) {
    const auto files = Section(ReadAll(kBook / "Zembral.hhp"), "FILES");
    const std::set<std::string> listed(files.begin(), files.end());
    for (const auto& [id, page] : TopicMap()) {
        EXPECT_TRUE(listed.count(page)) << page << " is not in [FILES]";
    }
    for (const std::string& page : files) {
        const std::string text = ReadAll(kBook / page);
        ASSERT_FALSE(text.empty()) << page;
        EXPECT_TRUE(IsUtf8(text)) << page;
        EXPECT_NE(text.find("charset=utf-8"), std::string::npos) << page;
        EXPECT_NE(text.find("<h2>"), std::string::npos) << page;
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
        const fs::path root = fs::path(ZEM_SOURCE_DIR) / folder;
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
        {"arm_slabs.html", {number(kMaxArea) + " см2/м"}},
        {"input_main.html", {number(kMaxCover) + " мм", number(kMaxMemberLength) + " м"}},
    };
    for (const auto& [page, limits] : pages) {
        const std::string text = ReadAll(kBook / page);
        for (const std::string& limit : limits) {
            EXPECT_NE(text.find("не больше " + limit), std::string::npos) << page << ": " << limit;
        }
    }
}

}  // namespace
