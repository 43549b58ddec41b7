// An engineer's first start with a home folder named in Cyrillic letters with a space, as an
// ordinary account that may write in its home and nowhere beside it: the default working folders
// are made inside the home, and a sample is opened from ZDATA, designed, and both sets go out into
// ZWORK. When the suite runs as root, the program runs under the account "nobody" for the test.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include "core/ui/top_windows.h"
#include "output/ui/drawings_window.h"
#include "tests/e2e/ui/road_ui_fixture.h"
#include "tests/e2e/ui/sets_output.h"
#include "tests/support/tree_folders.h"

namespace {

constexpr int kCloseDrawings = 128;

// The identity the program runs under while the test plays the user: an ordinary account. A
// test run as root takes the account "nobody" as its effective identity (the display stays
// open, and root's identity comes back for the checks); any other account is ordinary already.
class OrdinaryAccount {
public:
    OrdinaryAccount() {
        if (geteuid() != 0) {
            uid = geteuid();
            gid = getegid();
            return;
        }
        const passwd* account = getpwnam("nobody");
        if (!account) return;
        uid = account->pw_uid;
        gid = account->pw_gid;
        switches_ = true;
    }
    ~OrdinaryAccount() { Leave(); }
    OrdinaryAccount(const OrdinaryAccount&) = delete;
    OrdinaryAccount& operator=(const OrdinaryAccount&) = delete;

    bool Known() const { return uid != static_cast<uid_t>(-1); }
    // Whether the process is root and takes the account for the program's run.
    bool Switches() const { return switches_; }

    // Gives `path` to the account (nothing to do when the test runs as it already).
    void Own(const fs::path& path) const {
        if (switches_) {
            ASSERT_EQ(chown(path.c_str(), uid, gid), 0) << path << ": " << errno;
        }
    }
    // The program's run as the account: its groups, then its user (root's groups go too).
    void Enter() {
        if (!switches_ || entered_) return;
        savedGroups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        if (!savedGroups_.empty()) getgroups(static_cast<int>(savedGroups_.size()), savedGroups_.data());
        ASSERT_EQ(setgroups(0, nullptr), 0) << errno;
        ASSERT_EQ(setegid(gid), 0) << errno;
        ASSERT_EQ(seteuid(uid), 0) << errno;
        entered_ = true;
    }
    void Leave() {
        if (!entered_) return;
        entered_ = false;
        EXPECT_EQ(seteuid(0), 0) << errno;
        EXPECT_EQ(setegid(0), 0) << errno;
        EXPECT_EQ(setgroups(savedGroups_.size(), savedGroups_.data()), 0) << errno;
    }

    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);

private:
    bool switches_ = false;
    bool entered_ = false;
    std::vector<gid_t> savedGroups_;
};

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
    return names;
}

class HomeFolderUiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(account_.Known()) << "no account \"nobody\" on this machine";
        root_ = fs::temp_directory_path() / ("zem_home_ui_" + std::to_string(getpid()));
        fs::remove_all(root_);
        // The folder of the homes: the account may read it, not write in it.
        users_ = root_ / u8"Пользователи";
        home_ = users_ / u8"Инженер Петров";
        prog_ = root_ / u8"Мои программы" / "zembral";
        fs::create_directories(home_);
        fs::create_directories(prog_);
        for (const fs::path& p : {root_, users_, root_ / u8"Мои программы"})
            fs::permissions(p, fs::perms(0755));
        fs::copy_file(BinFolder() / "ZEMRC_R.xrc", prog_ / "ZEMRC_R.xrc");
        fs::copy_file(BinFolder() / "ZEMBMP.xrs", prog_ / "ZEMBMP.xrs");
        std::ofstream(prog_ / "ZEMBRAL.INI") << "[Window]\nPosX=0\nPosY=0\n";
        // The account's own: its home and its copy of the program.
        for (const fs::path& p : {home_, prog_, prog_ / "ZEMRC_R.xrc", prog_ / "ZEMBMP.xrs",
                                  prog_ / "ZEMBRAL.INI"})
            account_.Own(p);
        // An ordinary account that runs the test itself is kept out by the folder's rights.
        if (!account_.Switches()) fs::permissions(users_, fs::perms(0555));
        savedFolder_ = ProgramFolder();
        SetProgramFolder(Cp1251Path(prog_));
        const char* home = std::getenv("HOME");
        savedHome_ = home ? home : "";
        setenv("HOME", home_.c_str(), 1);
        UseToolkitPrinting(true);
    }
    void TearDown() override {
        DestroyDrawingsWindow();
        Pump();
        ShutDown();
        Pump();
        account_.Leave();
        UseToolkitPrinting(false);
        FreeBalkaArmLists(gDesign, &gInput, gBalkaArm);
        gDesign.Clear();
        std::memset(gRecentProjects, 0, sizeof gRecentProjects);
        SetProgramFolder(savedFolder_);
        setenv("HOME", savedHome_.c_str(), 1);
        std::error_code ec;
        fs::permissions(users_, fs::perms(0755), ec);
        fs::remove_all(root_, ec);
    }

    // One set out whole from the drawings window opened by main-window button `button`: the
    // batch names ZWORK, and every sheet's file stands there.
    WrittenSet WriteSet(int button, const char8_t* pdfName) {
        const bool productSet = button == 3013;
        EXPECT_TRUE(OpenDrawingsFromMainWindow(button)) << button;
        if (!DrawingsWnd()) return {};
        WrittenSet set = OutputWholeSet(productSet, Cp1251Path(home_ / "ZWORK" / pdfName), ui_);
        ChooseMenu(DrawingsWnd(), kCloseDrawings);
        EXPECT_TRUE(WaitFor([] { return DrawingsWnd() == nullptr; }));
        return set;
    }

    OrdinaryAccount account_;
    ScriptedUi ui_;
    fs::path root_, users_, home_, prog_;
    std::string savedFolder_, savedHome_;
};

TEST_F(HomeFolderUiTest, TheDefaultFoldersStandInTheHomeAndCarryADesignAndBothSets) {
    const fs::path sample = SourceFolder() / "examples" / "office_meshes.PPR";
    const std::vector<std::uint8_t> sampleBytes = FileBytes(sample);
    ASSERT_FALSE(sampleBytes.empty()) << sample;
    const std::set<std::string> homes = Names(users_);

    account_.Enter();
    // The account cannot write beside its home.
    ASSERT_NE(mkdir((users_ / "probe").c_str(), 0755), 0);
    ASSERT_EQ(StartUp(), std::nullopt);
    Pump();
    ASSERT_NE(gMainDlg, nullptr);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    EXPECT_TRUE(fs::is_directory(home_ / "ZWORK"));
    EXPECT_TRUE(fs::is_directory(home_ / "ZDATA"));

    // The user puts the sample into ZDATA, opens it from the main menu and designs it.
    const fs::path project = home_ / "ZDATA" / u8"офис сетки.PPR";
    std::ofstream(project, std::ios::binary)
        .write(reinterpret_cast<const char*>(sampleBytes.data()),
               static_cast<std::streamsize>(sampleBytes.size()));
    ui_.fileChoices.push_back(Cp1251Path(project));
    ChooseMenu(gMainDlg, kCmdOpen);
    ASSERT_EQ(gProjectOpen, 1);
    EXPECT_TRUE(ui_.boxes.empty()) << Cp1251ToUtf8(ui_.boxes[0].text);
    EXPECT_EQ(FsPath(gResultPath), home_ / "ZWORK" / u8"офис сетки.F95");
    Click(gMainDlg, kCmdDesign);
    ASSERT_FALSE(ui_.boxes.empty());
    EXPECT_EQ(ui_.boxes.back().text, Cp(" КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО."))
        << Cp1251ToUtf8(ui_.boxes.back().text);
    ui_.boxes.clear();
    ASSERT_TRUE(fs::is_regular_file(home_ / "ZWORK" / u8"офис сетки.F95"));

    const WrittenSet kzh = WriteSet(3012, u8"комплект КЖ.pdf");
    const WrittenSet kzhi = WriteSet(3013, u8"комплект КЖИ.pdf");

    // Every file the program wrote is the account's, in the home's folders, whole; nothing
    // was made beside the home.
    EXPECT_EQ(Names(users_), homes);
    struct stat info {};
    for (const fs::path& folder : {home_ / "ZWORK", home_ / "ZDATA"}) {
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_uid, account_.uid) << folder;
    }
    for (const WrittenSet* set : {&kzh, &kzhi}) {
        SCOPED_TRACE(set->productSet ? "КЖИ" : "КЖ");
        ASSERT_GT(set->sheets.size(), 1u);
        EXPECT_EQ(static_cast<int>(set->sheets.size()), set->total);
        std::vector<fs::path> files;
        for (const WrittenSheet& s : set->sheets) files.push_back(FsPath(s.file));
        files.push_back(FsPath(set->pdf));
        for (const fs::path& file : files) {
            EXPECT_EQ(file.parent_path(), home_ / "ZWORK") << file;
            ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
            EXPECT_EQ(info.st_uid, account_.uid) << file;
            EXPECT_GT(info.st_size, 0) << file;
        }
        const std::vector<std::uint8_t> last = FileBytes(files.front());
        EXPECT_EQ(std::string(last.end() - std::min<size_t>(last.size(), 5), last.end()),
                  "EOF\r\n")
            << files.front();
    }
}

}  // namespace
