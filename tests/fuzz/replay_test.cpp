// Every file kept in the tree for the fuzz targets, replayed: the seed corpus breaks no promise,
// and each reproducer of a fault once found gives the messages written beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "tests/fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

using Target = std::function<FuzzOutcome(std::span<const std::uint8_t>)>;

struct Kind {
    const char* folder;  // under corpus/ and reproducers/
    Target target;
};

const Kind kKinds[] = {
    {"project", FuzzProjectFile}, {"results", FuzzResultsFile},  {"settings", FuzzSettingsFile},
    {"design", FuzzDesignRun},    {"drawings", FuzzDrawingRoad},
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of a folder of the tree in name order (none when it is missing).
std::vector<fs::path> FilesIn(const fs::path& folder, bool withExpected) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        if (!withExpected && entry.path().extension() == ".expected") continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

FuzzOutcome RunOn(const Kind& kind, const fs::path& file) {
    const std::string bytes = ReadAll(file);
    return kind.target(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The messages of an outcome as the .expected files hold them, in UTF-8: one line per box, then
// the messages file the program wrote.
std::string Messages(const FuzzOutcome& outcome) {
    std::string text;
    for (const std::string& box : outcome.boxes) text += Cp1251ToUtf8(box) + "\n";
    if (!outcome.messages.empty()) text += "--- messages file\n" + Cp1251ToUtf8(outcome.messages);
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

}  // namespace

TEST(FuzzReplay, TheSeedCorpusBreaksNoPromise) {
    int replayed = 0;
    for (const Kind& kind : kKinds) {
        // The design run starts from the project files.
        const std::string folder = std::string(kind.folder) == "design" ? "project" : kind.folder;
        for (const fs::path& file :
             FilesIn(fs::path(FuzzTreeFolder()) / "corpus" / folder, false)) {
            const FuzzOutcome outcome = RunOn(kind, file);
            EXPECT_EQ(outcome.fault, "") << kind.folder << ": " << file;
            // The results the program wrote for a sample draw both sets without a word.
            if (std::string(kind.folder) == "drawings") {
                EXPECT_EQ(Messages(outcome), "") << file;
            }
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 5);
}

TEST(FuzzReplay, EveryReproducerGivesItsMessagesAndBreaksNoPromise) {
    int replayed = 0;
    for (const Kind& kind : kKinds) {
        const fs::path folder = fs::path(FuzzTreeFolder()) / "reproducers" / kind.folder;
        for (const fs::path& file : FilesIn(folder, false)) {
            const FuzzOutcome outcome = RunOn(kind, file);
            EXPECT_EQ(outcome.fault, "") << file;
            fs::path expected = file;
            expected += ".expected";
            ASSERT_TRUE(fs::exists(expected)) << "no messages kept beside " << file;
            EXPECT_EQ(Messages(outcome), ReadAll(expected)) << file;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

// `scripts/fuzz keep` runs this after it copied a new reproducer into the tree: the messages
// the program gives for it now are written beside it, for a person to check.
TEST(FuzzReplay, DISABLED_WriteTheMessagesOfNewReproducers) {
    for (const Kind& kind : kKinds) {
        const fs::path folder = fs::path(FuzzTreeFolder()) / "reproducers" / kind.folder;
        for (const fs::path& file : FilesIn(folder, false)) {
            fs::path expected = file;
            expected += ".expected";
            if (fs::exists(expected)) continue;
            std::ofstream(expected, std::ios::binary) << Messages(RunOn(kind, file));
        }
    }
}
