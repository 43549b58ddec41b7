// Path helpers: file and folder parts, the CP1251 crossing and the home folder.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Both helpers cut just after the last backslash, slash or drive colon. The separator stays with
// the folder, so folder plus name gives the path back: "C:floor.ppr" splits into "C:" and
// "floor.ppr".
TEST(Paths, NameAndFolderParts) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\ZWORK\\floor.F95", "floor.F95", "C:\\ZWORK\\"},
        {"/home/u/floor.PPR", "floor.PPR", "/home/u/"},
        {"C:floor.ppr", "floor.ppr", "C:"},
        {"floor", "floor", ""},
        {"dir/", "", "dir/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    }
}

TEST(Paths, Cp1251CrossingAndSeparators) {
    // "Проект" in CP1251 inside a path with backslashes.
    std::filesystem::path p = FsPath("a\\\xCF\xF0\xEE\xE5\xEA\xF2/b.PPR");
    std::u8string utf8 = p.u8string();
    EXPECT_EQ(std::string(utf8.begin(), utf8.end()), "a/Проект/b.PPR");
    // The way back restores the CP1251 letters but not the backslash, which stays a slash.
    EXPECT_EQ(Cp1251Path(p), "a/\xCF\xF0\xEE\xE5\xEA\xF2/b.PPR");
}

TEST(Paths, ProgramAndHomeFolders) {
    std::string saved = ProgramFolder();
    EXPECT_EQ(saved.back(), '/');
    SetProgramFolder("/x/y");
    EXPECT_EQ(ProgramFolder(), "/x/y/");
    SetProgramFolder(saved);
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the text getenv returned; afterwards home serves
    // only as a null test.
    std::string savedHome = home ? home : "";
    setenv("HOME", "/home/\xD0\x98", 1);  // UTF-8 "И" on disk
    EXPECT_EQ(HomeFolder(), "/home/\xC8/");
    EXPECT_TRUE(HomeFolderHoldsInCp1251());
    setenv("HOME", "/home/\xE5\xB7\xA5", 1);  // UTF-8 "工": no CP1251 letter
    // The three UTF-8 bytes of one letter become a single '?', so the result no longer names the
    // real folder and the next check has to report the loss.
    EXPECT_EQ(HomeFolder(), "/home/?/");
    EXPECT_FALSE(HomeFolderHoldsInCp1251());
    if (home) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace
