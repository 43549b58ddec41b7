// File operations on CP1251 paths: every one reaches the file under its UTF-8 name on disk.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cp1251.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder "Мои проекты/Офис 1" with Cyrillic letters and spaces, as CP1251 and on disk.
class CyrillicFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        folder_ = Cp1251Path(root_) + "/" + Utf8ToCp1251("Мои проекты/Офис 1");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The UTF-8 file-system path of `utf8Name` inside the scratch folder.
    fs::path OnDisk(const std::string& utf8Name) const {
        const std::string utf8 = root_.string() + "/Мои проекты/Офис 1/" + utf8Name;
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    }
    std::string InFolder(const std::string& utf8Name) const {
        return folder_ + "/" + Utf8ToCp1251(utf8Name);
    }

    fs::path root_;
    std::string folder_;  // CP1251
};

TEST_F(CyrillicFolder, EveryOperationUsesTheUtf8Name) {
    ASSERT_FALSE(IsFolder(folder_));
    ASSERT_TRUE(MakeFolders(folder_));
    EXPECT_TRUE(fs::is_directory(OnDisk("")));
    EXPECT_TRUE(IsFolder(folder_));
    EXPECT_TRUE(PathExists(folder_));
    EXPECT_FALSE(IsRegularFile(folder_));

    // Written through a stream, read back through a descriptor.
    const std::string project = InFolder("офис сетки.PPR");
    std::FILE* out = OpenFileStream(project, "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("PRJ", out);
    std::fclose(out);
    EXPECT_TRUE(fs::is_regular_file(OnDisk("офис сетки.PPR")));
    EXPECT_TRUE(IsRegularFile(project));
    const int fd = OpenFileDescriptor(project, O_RDONLY);
    ASSERT_GE(fd, 0);
    char got[4] = {};
    EXPECT_EQ(::read(fd, got, 3), 3);
    ::close(fd);
    EXPECT_STREQ(got, "PRJ");

    fs::permissions(OnDisk("офис сетки.PPR"), fs::perms(0640));
    EXPECT_EQ(FileRights(project), 0640);

    const std::string renamed = InFolder("Результаты.F95");
    ASSERT_TRUE(RenameFile(project, renamed));
    EXPECT_FALSE(fs::exists(OnDisk("офис сетки.PPR")));
    EXPECT_TRUE(fs::is_regular_file(OnDisk("Результаты.F95")));

    EXPECT_TRUE(DeleteFile(renamed));
    EXPECT_FALSE(fs::exists(OnDisk("Результаты.F95")));
    EXPECT_FALSE(DeleteFile(renamed));
    EXPECT_FALSE(DeleteFile(folder_));  // a folder is never deleted as a file
    EXPECT_EQ(FileRights(renamed), -1);
}

TEST_F(CyrillicFolder, CreatedFileBesideAPathKeepsItsCodePageName) {
    ASSERT_TRUE(MakeFolders(folder_));
    const std::string near = InFolder("ZEMBRAL.INI");
    std::string created;
    const int fd = CreateUniqueFile(near, 0600, false, created);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(created.size(), near.size() + kUniqueSuffixBytes);
    EXPECT_EQ(created.substr(0, near.size()), near);
    EXPECT_TRUE(IsRegularFile(created));
    EXPECT_TRUE(fs::is_regular_file(FsPath(created)));
    EXPECT_EQ(FileSystemName(created).substr(0, FileSystemName(near).size()),
              FileSystemName(near));
}

TEST(CodePagePaths, WhichNamesTheCodePageHolds) {
    struct Case {
        const char* utf8;
        bool holds;
    } cases[] = {
        {"/home/u/Документы/Рабочий стол/офис.PPR", true},
        {"/home/u/Ёлка №1 «план».PPR", true},
        {"/home/u/plain name.PPR", true},
        {"/home/u/Ürün.PPR", false},     // Latin letters beyond the code page
        {"/home/u/设计.PPR", false},      // Chinese
        {"/home/u/plan\xF0\x9F\x99\x82", false},  // an emoji
        {"/home/u/\xC3", false},          // a broken sequence
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsInCp1251(c.utf8), c.holds) << c.utf8;
}

}  // namespace
