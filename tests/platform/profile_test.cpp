// The settings-file reader and writer: lookup rules and the bytes a write leaves.
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Gives each test a scratch folder named by process id and test name, so parallel runs don't share
// files. No settings file exists until a test writes one, which the tests for defaults and for
// first creation rely on.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_profile_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "ZEMBRAL.INI").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps the given CR LF or LF bytes as they are. The temporary stream closes at
    // the end of the statement, so the bytes are in the file before the next read.
    void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Read() {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(ProfileTest, ReadsWithWindowsRules) {
    // CP1251 file, CR LF lines, a last line without terminator.
    Write(
        "; settings\r\n"
        "[General]\r\n"
        "  CopyR = 1  \r\n"
        "Name=\"\xCC\xE5\xF2\xF0 \"\r\n"
        "Single='x'\r\n"
        "Half=\"abc\r\n"
        "Empty=\r\n"
        "Eq=a=b\r\n"
        "noequals\r\n"
        "[\xD1\xE5\xEA\xF6\xE8\xFF]\r\n"
        "\xCA\xEB\xFE\xF7=7\r\n"
        "[general]\r\n"
        "CopyR=2\r\n"
        "Late=3\n"
        "[Window]\n"
        "PosX=-40\n"
        "PosY=12abc\n"
        "Big=+8");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"GENERAL", "copyr", "1"},
        {"General", "Name", "\xCC\xE5\xF2\xF0 "},  // quotes removed, inner blank kept
        {"General", "Single", "x"},
        {"General", "Half", "\"abc"},
        {"General", "Empty", ""},
        {"General", "Eq", "a=b"},
        {"General", "noequals", "dflt"},
        {"General", "Late", "dflt"},  // only the first section of a name counts
        {"\xF1\xE5\xEA\xF6\xE8\xFF", "\xEA\xEB\xFE\xF7", "7"},  // Cyrillic, other letter case
        {"Window", "Big", "+8"},
        {"Missing", "PosX", "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileGetString(c.section, c.key, "dflt", path_), c.expected)
            << c.section << " " << c.key;
    }
    EXPECT_EQ(ProfileGetInt("Window", "PosX", -5000, path_), -40);
    EXPECT_EQ(ProfileGetInt("Window", "PosY", -5000, path_), 12);
    EXPECT_EQ(ProfileGetInt("Window", "Big", 0, path_), 8);
    // An empty value counts as absent for a number and gives the default 5, while the non-numeric
    // x on the next line gives 0.
    EXPECT_EQ(ProfileGetInt("General", "Empty", 5, path_), 5);
    EXPECT_EQ(ProfileGetInt("General", "Single", 5, path_), 0);
    EXPECT_EQ(ProfileGetInt("Window", "None", -5000, path_), -5000);
    // The last argument caps the result in bytes, and the cap applies to the default too: "abc  "
    // comes back as "ab".
    EXPECT_EQ(ProfileGetString("General", "Name", "", path_, 2), "\xCC\xE5");
    EXPECT_EQ(ProfileGetString("General", "None", "abc  ", path_, 2), "ab");
    EXPECT_EQ(ProfileGetString("X", "Y", "ZEMRC_R.DLL 1  ", path_), "ZEMRC_R.DLL 1");
}

TEST_F(ProfileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(ProfileGetString("SETTING", "LANG", "ZEMRC_R.DLL 1", path_), "ZEMRC_R.DLL 1");
    EXPECT_EQ(ProfileGetInt("Window", "PosX", -5000, path_), -5000);
}

TEST_F(ProfileTest, WritesCreateReplaceAndInsert) {
    ASSERT_TRUE(ProfileWriteString("Window", "PosX", "100", path_));
    EXPECT_EQ(Read(), "[Window]\r\nPosX=100\r\n");
    ASSERT_TRUE(ProfileWriteString("window", "PosY", "-5", path_));
    EXPECT_EQ(Read(), "[Window]\r\nPosX=100\r\nPosY=-5\r\n");
    // Section and key match without regard to letter case, and the spelling already in the file
    // stays: writing posx to WINDOW changes the PosX line in place.
    ASSERT_TRUE(ProfileWriteString("WINDOW", "posx", "7", path_));
    EXPECT_EQ(Read(), "[Window]\r\nPosX=7\r\nPosY=-5\r\n");
    ASSERT_TRUE(ProfileWriteString("PARAM", "Format", "2", path_));
    EXPECT_EQ(Read(), "[Window]\r\nPosX=7\r\nPosY=-5\r\n[PARAM]\r\nFormat=2\r\n");
    // Only the text before the line break can be read back. After the delete no line with b
    // remains, so the value leaves no stray line in the file.
    ASSERT_TRUE(ProfileWriteString("PARAM", "Multi", "a\r\nb", path_));
    EXPECT_EQ(ProfileGetString("PARAM", "Multi", "", path_), "a");
    ASSERT_TRUE(ProfileDeleteKey("PARAM", "Multi", path_));
    EXPECT_EQ(Read(), "[Window]\r\nPosX=7\r\nPosY=-5\r\n[PARAM]\r\nFormat=2\r\n");
}

TEST_F(ProfileTest, WriteKeepsOtherBytes) {
    Write("; comment\n[A]\nk = v \n\n[B]\r\nx=1");
    // The new line goes after the section's last non-blank line, ahead of the blank line before
    // [B]. It ends in CR LF although the lines around it end in LF.
    ASSERT_TRUE(ProfileWriteString("A", "new", "2", path_));
    EXPECT_EQ(Read(), "; comment\n[A]\nk = v \nnew=2\r\n\n[B]\r\nx=1");
    // The last line x=1 has no terminator, so CR LF is added to it first; otherwise the new key
    // would run on as x=1y=3.
    ASSERT_TRUE(ProfileWriteString("B", "y", "3", path_));
    EXPECT_EQ(Read(), "; comment\n[A]\nk = v \nnew=2\r\n\n[B]\r\nx=1\r\ny=3\r\n");
    // Replacing drops the blanks around the old key and value but keeps the key's lower-case k and
    // the line's own LF.
    ASSERT_TRUE(ProfileWriteString("A", "K", "\xC0", path_));
    EXPECT_EQ(Read(), "; comment\n[A]\nk=\xC0\nnew=2\r\n\n[B]\r\nx=1\r\ny=3\r\n");
    Write("[C]");
    // An empty value writes z= and doesn't delete the key.
    ASSERT_TRUE(ProfileWriteString("C", "z", "", path_));
    EXPECT_EQ(Read(), "[C]\r\nz=\r\n");
    Write("x");
    ASSERT_TRUE(ProfileWriteString("D", "w", "1", path_));
    EXPECT_EQ(Read(), "x\r\n[D]\r\nw=1\r\n");
}

TEST_F(ProfileTest, UnwritableFileFailsQuietly) {
    std::string inMissingFolder = (dir_ / "no" / "such" / "ZEMBRAL.INI").string();
    EXPECT_FALSE(ProfileWriteString("A", "b", "c", inMissingFolder));
    EXPECT_EQ(ProfileGetString("A", "b", "d", inMissingFolder), "d");
}

// The names in the test's folder.
std::vector<std::string> Names(const std::filesystem::path& dir) {
    // Folder order is unspecified, so the result compares reliably only when a single name is
    // expected, as below.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    return names;
}

TEST_F(ProfileTest, AWriteThatCannotFinishLeavesTheOldFileAndIsReported) {
    const std::string old = "[Window]\r\nShemL=10\r\n[LAST PROJECTS]\r\nLast1=/a/b.PPR\r\n";
    Write(old);
    std::vector<std::pair<std::string, bool>> seen;
    // The lambda holds a reference to the local vector, so the observer is taken off again before
    // the vector goes out of scope.
    SetProfileWriteObserver([&seen](std::string_view path, bool written) {
        seen.emplace_back(std::string(path), written);
    });
    // A full disk: the file may grow to no more than the old file's size.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = old.size();
    // Going over the limit raises SIGXFSZ, whose default action ends the process; with it ignored,
    // the system's write call fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked once the limit and the signal handler are back,
    // since both apply to the whole process, including files the test framework writes.
    const bool written = ProfileWriteString("LAST PROJECTS", "Last2", "/a/c.PPR", path_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(), old);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"ZEMBRAL.INI"});  // no new file left behind

    // The same write with room: the file is replaced whole and keeps its access rights.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    EXPECT_TRUE(ProfileWriteString("LAST PROJECTS", "Last2", "/a/c.PPR", path_));
    EXPECT_EQ(Read(), old + "Last2=/a/c.PPR\r\n");
    EXPECT_EQ(std::filesystem::status(path_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_TRUE(ProfileDeleteKey("Window", "ShemL", path_));
    SetProfileWriteObserver(nullptr);
    // One report per write, in call order: the failed one, the retry and the key deletion, which
    // counts as a write too.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {path_, false}, {path_, true}, {path_, true}}));
}

// Reads are served from the file as last read while it stays as it was: every change of the file,
// ours or another program's, is seen by the next read, also one that keeps its size.
TEST_F(ProfileTest, EveryChangeOfTheFileIsSeenByTheNextRead) {
    auto write = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // Just written: changed again at once, in place and to the same size.
    write(path_, "[A]\r\nk=1\r\n");
    // This read gives the reader something to remember. The rewrite keeps the 10-byte size and may
    // fall within the same timestamp step, so size and time alone might not reveal it.
    EXPECT_EQ(ProfileGetString("A", "k", "", path_), "1");
    write(path_, "[A]\r\nk=2\r\n");
    EXPECT_EQ(ProfileGetString("A", "k", "", path_), "2");

    // Files that have settled, each read once and then changed.
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        const char* value;  // what the next read gives
    } cases[] = {
        {"in place, the same size",
         [&](const std::filesystem::path& f) { write(f, "[A]\r\nk=9\r\n"); }, "9"},
        {"replaced by another file",
         [&](const std::filesystem::path& f) {
             // The rename puts a different file of equal size under the old name, so the contents
             // change with no write to the file read before.
             write(f.string() + ".new", "[A]\r\nk=8\r\n");
             std::filesystem::rename(f.string() + ".new", f);
         },
         "8"},
        {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, "none"},
        {"written by the program",
         [](const std::filesystem::path& f) { ProfileWriteString("A", "k", "7", f.string()); },
         "7"},
        {"another key written by the program",
         [](const std::filesystem::path& f) { ProfileWriteString("A", "j", "6", f.string()); },
         "1"},
    };
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        files.push_back(dir_ / ("S" + std::to_string(i) + ".INI"));
        write(files.back(), "[A]\r\nk=1\r\n");
    }
    // All files are written first so that one wait ages them together.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string file = files[i].string();
        // Without a read before the change nothing would be remembered, and the check after it
        // couldn't catch a stale answer.
        EXPECT_EQ(ProfileGetString("A", "k", "none", file), "1");
        EXPECT_EQ(ProfileGetInt("A", "k", 0, file), 1);
        cases[i].change(files[i]);
        EXPECT_EQ(ProfileGetString("A", "k", "none", file), cases[i].value);
    }
    // A read of another file in between leaves each its own.
    EXPECT_EQ(ProfileGetString("A", "j", "none", files[4].string()), "6");
    EXPECT_EQ(ProfileGetString("A", "k", "none", path_), "2");
    EXPECT_EQ(ProfileGetString("A", "k", "none", files[4].string()), "1");
}

}  // namespace
