// Settings readers and writers, units of measure and the start-up rules that read the settings.
#include "core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "core/memory.h"
#include "core/program_path.h"
#include "core/units.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/testing/scripted_ui.h"

namespace {

// A temporary program folder holding the settings file the test writes.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The program folder is process-wide state, so the old value must be read before
        // SetProgramFolder replaces it; TearDown puts it back for the tests that follow.
        savedFolder_ = ProgramFolder();
        // Process id plus test name keep parallel runs and neighbouring tests apart. A reused id
        // could still meet a leftover folder, hence the removal before the creation.
        dir_ = std::filesystem::temp_directory_path() /
               ("zem_settings_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        SetProgramFolder(dir_.string());
        // Must come after SetProgramFolder: the path is built from the current program folder, and
        // taken earlier it would point at the real settings file.
        ini_ = GetProgramPath(kSettingsFile);
        savedSep_ = gDecimalSep;
    }
    void TearDown() override {
        gDecimalSep = savedSep_;
        SetProgramFolder(savedFolder_);
        std::filesystem::remove_all(dir_);
    }
    // Binary mode keeps the CR LF bytes as given. Each call replaces the whole file, and the
    // temporary stream closes at the end of the statement, so the bytes are on disk before a
    // reader opens the file.
    void Write(const std::string& bytes) { std::ofstream(ini_, std::ios::binary) << bytes; }
    std::string Read() {
        std::ifstream in(ini_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string savedFolder_;
    std::filesystem::path dir_;
    std::string ini_;
    char savedSep_;
};

// CP1251 names (kN for kilonewton, m for metre, tf and cm) with CR LF lines.
const char kUnitsIni[] =
    "[GENERAL]\r\n"
    "InputLength=1\r\n"
    "InputForce=\"1\"\r\n"
    "InputSection=2\r\n"
    "SecProp=\r\n"
    "MomentForce=1\r\n"
    "MomentLength=1\r\n"
    "LengthPoint=2\r\n"
    "ForceExp=1\r\n"
    "CoefPoint=5\r\n"
    "OtherExp=1\r\n"
    "CopyR=7\r\n"
    "[LENGTH]\r\n"
    "Name1=\xEC\r\n"
    "Factor1=1\r\n"
    "Name2=\"\xF1\xEC\"\r\n"
    "Factor2=100\r\n"
    "Name3=\xEC\xEC\r\n"
    "Factor3=abc\r\n"
    "[FORCE]\r\n"
    "Name1=\xEA\xCD\r\n"
    "Factor1=1\r\n"
    "Name2=\xF2\xF1\r\n"
    "Factor2=0.102\r\n"
    "[Window]\r\n"
    "PosX=100\r\n"
    "PosY=-1\r\n"
    "[SHEMA]\r\n"
    "BkShem=255,0,128\r\n";

TEST_F(SettingsTest, LoadUnitsFromTheFile) {
    Write(kUnitsIni);
    // The picks in [GENERAL] count from 0 while the Name and Factor keys count from 1, so
    // InputLength=1 selects Name2 and Factor2. InputForce=\"1\" shows that a quoted index is read
    // the same way.
    LoadUnits();
    const UNIT& length = gUnits.unit[0];
    EXPECT_STREQ(length.name, "\xF1\xEC");  // entry 1 is key Name2, quotes removed
    EXPECT_DOUBLE_EQ(length.factor, 100);
    // The digits come from LengthPoint=2; there is no LengthExp key, so the exponent flag falls
    // back to 0. Force is the mirror case: ForceExp=1 is given, and the missing ForcePoint leaves
    // 3 digits.
    EXPECT_EQ(length.digits, 2);
    EXPECT_EQ(length.exponent, 0);
    const UNIT& force = gUnits.unit[1];
    EXPECT_STREQ(force.name, "\xF2\xF1");
    EXPECT_DOUBLE_EQ(force.factor, 0.102);
    EXPECT_EQ(force.digits, 3);
    EXPECT_EQ(force.exponent, 1);
    const UNIT& angle = gUnits.unit[2];  // no [ANGLE] section
    EXPECT_STREQ(angle.name, "");
    EXPECT_DOUBLE_EQ(angle.factor, 1.0);
    // Section sizes take their entries from [LENGTH] too: InputSection=2 leads to Name3, whose
    // unreadable factor gives 1.0.
    const UNIT& section = gUnits.unit[3];
    EXPECT_STREQ(section.name, "\xEC\xEC");
    EXPECT_DOUBLE_EQ(section.factor, 1.0);  // "abc" reads as no number
    const UNIT& property = gUnits.unit[4];  // empty index: entry 0
    EXPECT_STREQ(property.name, "\xEC");
    // The moment has no list of its own. MomentForce=1 and MomentLength=1 pick Name2 from [FORCE]
    // and [LENGTH]; the names are joined with '*' and the factors multiplied, 0.102 * 100 = 10.2.
    const UNIT& moment = gUnits.unit[5];
    EXPECT_STREQ(moment.name, "\xF2\xF1*\xF1\xEC");
    EXPECT_DOUBLE_EQ(moment.factor, 0.102 * 100);
    EXPECT_EQ(gUnits.coefDigits, 5);
    EXPECT_EQ(gUnits.coefExponent, 0);
    EXPECT_EQ(gUnits.otherDigits, 3);
    EXPECT_EQ(gUnits.otherExponent, 1);
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
    LoadUnits();
    for (int k = 0; k < 6; ++k) {
        const UNIT& unit = gUnits.unit[k];
        // Entry 5 is the moment, joined from a force and a length name: with both empty only the
        // '*' remains.
        EXPECT_STREQ(unit.name, k == 5 ? "*" : "");
        EXPECT_DOUBLE_EQ(unit.factor, 1.0);
        EXPECT_EQ(unit.digits, 3);
        EXPECT_EQ(unit.exponent, 0);
    }
    // A value other than the expected 0, so the check proves that ReadCopyR assigns the default
    // instead of leaving the variable alone.
    gCopyR = 5;
    ReadCopyR();
    EXPECT_EQ(gCopyR, 0);
    EXPECT_EQ(LangModulePath(), ProgramFolder() + "ZEMRC_R.xrc");
    EXPECT_EQ(gLangId, 1u);
    ReadWindowPos(1280, 1024, 0, 0);
    EXPECT_EQ(gWinPosX, 0);
    EXPECT_EQ(gWinPosY, 0);
    EXPECT_FALSE(std::filesystem::exists(ini_));  // reading creates nothing
}

TEST_F(SettingsTest, LongUnitNamesAreCut) {
    Write("[LENGTH]\r\nName1=abcdefghijklmnopqrstuvwxyz\r\n[FORCE]\r\nName1=" +
          std::string(120, 'f') + "\r\n");
    LoadUnits();
    // Of the 26 letters 19 survive, a to s. The check guards both the cut and the closing NUL.
    EXPECT_STREQ(gUnits.unit[0].name, "abcdefghijklmnopqrs");
    // The joined moment name obeys the same limit: the force part alone fills all 19 characters,
    // so neither the '*' nor the length name appears.
    EXPECT_EQ(std::strlen(gUnits.unit[5].name), 19u);
    EXPECT_EQ(std::string(gUnits.unit[5].name), std::string(19, 'f'));
}

TEST_F(SettingsTest, NumberReaders) {
    Write(
        "[A]\r\nabc=abc\r\nhalf=2.5\r\nlong=-42x\r\nnf=NotFound\r\n"
        "c1=255,0,128\r\nc2=255\r\nc3=256,257,-1\r\ninf=inf\r\nnan=nan\r\nhuge=1e999\r\n");
    const char* ini = ini_.c_str();
    EXPECT_DOUBLE_EQ(ReadIniDouble("A", "abc", 7.5, ini), 7.5);
    EXPECT_DOUBLE_EQ(ReadIniDouble("A", "missing", 7.5, ini), 7.5);
    EXPECT_DOUBLE_EQ(ReadIniDouble("A", "half", 7.5, ini), 2.5);
    EXPECT_DOUBLE_EQ(ReadIniDouble("A", "nf", 7.5, ini), 7.5);
    // The C library's number parsing accepts \"inf\" and \"nan\", and 1e999 overflows to infinity.
    // The reader must turn all three down, or a non-finite factor could spread through later
    // arithmetic.
    for (const char* key : {"inf", "nan", "huge"}) {
        EXPECT_DOUBLE_EQ(ReadIniDouble("A", key, 7.5, ini), 7.5) << key;
    }
    // Leading digits are enough for a number: -42x reads as -42, while abc, with no digits at the
    // start, gives the default.
    EXPECT_EQ(ReadIniLong("A", "long", 3, ini), -42);
    EXPECT_EQ(ReadIniLong("A", "abc", 3, ini), 3);
    EXPECT_EQ(ReadIniColor("A", "c1", 0x123456, ini), MakeColor(255, 0, 128));
    // A colour needs its three components; with one given the whole default is returned, not a mix
    // of the two.
    EXPECT_EQ(ReadIniColor("A", "c2", 0x123456, ini), 0x123456u);
    // Components out of range are reduced to their low byte, not clamped: 256 becomes 0, 257
    // becomes 1 and -1 becomes 255.
    EXPECT_EQ(ReadIniColor("A", "c3", 0x123456, ini), MakeColor(0, 1, 255));
    EXPECT_EQ(ReadIniColor("B", "c1", 0x123456, ini), 0x123456u);
}

TEST_F(SettingsTest, WritersProduceTheseBytes) {
    const char* ini = ini_.c_str();
    WriteIniInt("Window", "PosX", -5000, ini);
    WriteIniLong("Window", "Big", 2147483647L, ini);
    WriteIniDouble("PARAM", "Scale", 2.5, ini);
    WriteIniDouble("PARAM", "Neg", -0.1234567, ini);
    WriteIniColor("SHEMA", "BkShem", MakeColor(1, 2, 250), ini);
    // Zeroed first, because underline and strike-out are not set below; they are the two zeros
    // between italic 1 and character set 204 in the expected line.
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfWidth = 5;
    font.lfEscapement = 900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 204;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "Times New Roman");
    WriteIniFont("SHEMA", "Font", font, ini);
    // The first write creates the file. Sections follow in the order of their first write, and Big
    // joins the existing [Window]. Doubles get six decimals, rounded: -0.1234567 becomes
    // -0.123457.
    EXPECT_EQ(Read(),
              "[Window]\r\nPosX=-5000\r\nBig=2147483647\r\n"
              "[PARAM]\r\nScale=2.500000\r\nNeg=-0.123457\r\n"
              "[SHEMA]\r\nBkShem=1,2,250\r\n"
              "Font=-12,5,900,900,700,1,0,0,204,3,2,1,34,Times New Roman\r\n");
    LOGFONT back{};
    ReadIniFont("SHEMA", "Font", &back, ini);
    EXPECT_TRUE(back == font);
    EXPECT_EQ(back.lfPitchAndFamily, 34);
}

TEST_F(SettingsTest, FontReadDefaultsAndShortTexts) {
    Write(
        "[F]\r\nshort=-20,8\r\nfacecomma=1,2,3,4,5,6,7,8,9,10,11,12,13,Arial, Cyr\r\n"
        "badnumber=-30,x,0,0,700,0,0,0,204,3,2,1,34,Courier New\r\n"
        "noface=-40,1,2,3,4,5,6,7,8,9,10,11,12\r\n");
    const char* ini = ini_.c_str();
    // The same font goes through all the reads below without being reset, so every check of a
    // field the text does not supply depends on the read before it. Keep the order of the reads.
    LOGFONT font{};
    ReadIniFont("F", "missing", &font, ini);
    EXPECT_EQ(font.lfHeight, -15);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 204);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfPitchAndFamily, 34);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    ReadIniFont("F", "short", &font, ini);  // only two fields given: the rest keep their values
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWidth, 8);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    // The face is everything after the thirteenth comma, so a comma inside the name belongs to it.
    ReadIniFont("F", "facecomma", &font, ini);
    EXPECT_EQ(font.lfPitchAndFamily, 13);
    EXPECT_STREQ(font.lfFaceName, "Arial, Cyr");
    // A field that is no number stops the numbers; the face after the thirteenth comma still
    // counts.
    ReadIniFont("F", "badnumber", &font, ini);
    EXPECT_EQ(font.lfHeight, -30);
    // Reading stops at the x in the second field, so width 2 and weight 5 are left over from the
    // facecomma read; the 700 further on in the text is not used.
    EXPECT_EQ(font.lfWidth, 2);
    EXPECT_EQ(font.lfWeight, 5);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    // Thirteen numbers but no thirteenth comma: the face stays.
    ReadIniFont("F", "noface", &font, ini);
    EXPECT_EQ(font.lfHeight, -40);
    EXPECT_EQ(font.lfPitchAndFamily, 12);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
}

TEST_F(SettingsTest, WindowPositionRules) {
    struct Case {
        std::int32_t x, y, expectedX, expectedY;
    } cases[] = {
        {3000, 100, 10, 20},  // beyond the maximised width: the desktop corner
        {100, -1, 10, 20},    // one bad coordinate replaces both
        {100, 200, 100, 200}, {0, 0, 0, 0},           {1280, 1024, 1280, 1024},
        {1281, 5, 10, 20},    {-5000, -5000, 10, 20},
    };
    // Both ends of the range are valid: 0,0 and 1280,1024 stay, while 1281 is already outside. The
    // function changes its arguments in place, hence the copies x and y.
    for (const Case& c : cases) {
        std::int32_t x = c.x, y = c.y;
        ClampWindowPos(x, y, 1280, 1024, 10, 20);
        EXPECT_EQ(x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "," << c.y;
    }
    Write(kUnitsIni);
    // The file holds PosX=100 and PosY=-1: the bad y discards the good x as well, and both become
    // the corner 0,0.
    ReadWindowPos(1280, 1024, 0, 0);
    EXPECT_EQ(gWinPosX, 0);
    EXPECT_EQ(gWinPosY, 0);
    // Section and key names match without regard to case, and quotes around a number are dropped.
    Write("[window]\r\nposx=\"300\"\r\nposy=40\r\n");
    ReadWindowPos(1280, 1024, 0, 0);
    EXPECT_EQ(gWinPosX, 300);
    EXPECT_EQ(gWinPosY, 40);
}

TEST_F(SettingsTest, LanguageSettingAndCopyR) {
    struct Case {
        const char* ini;
        const char* file;
        unsigned id;
    } cases[] = {
        {"[SETTING]\r\nLANG=ZEMRC_E.DLL 7\r\n", "ZEMRC_E.xrc", 7},
        {"[SETTING]\r\nLANG=C:\\LANG\\ZEMRC_D.DLL 2\r\n", "ZEMRC_D.xrc", 2},
        {"[SETTING]\r\nLANG=../up/ZEMRC_U.dll\r\n", "ZEMRC_U.xrc", 0},
        {"[SETTING]\r\nLANG=\r\n", "ZEMRC_R.xrc", 1},
        {"[SETTING]\r\nLANG=   \r\n", "ZEMRC_R.xrc", 1},
        {"[SETTING]\r\nLANG=C:\\LANG\\ 3\r\n", "ZEMRC_R.xrc", 1},
        {"[OTHER]\r\nLANG=X.DLL 1\r\n", "ZEMRC_R.xrc", 1},
    };
    for (const Case& c : cases) {
        Write(c.ini);
        gLangId = 99;
        EXPECT_EQ(LangModulePath(), ProgramFolder() + c.file) << c.ini;
        EXPECT_EQ(gLangId, c.id) << c.ini;
    }
    Write(kUnitsIni);
    ReadCopyR();
    // CopyR=7 is stored as 1: the setting ends up as a flag, not as the number written.
    EXPECT_EQ(gCopyR, 1);
}

TEST_F(SettingsTest, ProgramStateAndShutDownWriteBack) {
    Write("; kept\r\n[Window]\r\nPosX=5\r\nPosY=6\r\n");
    InitProgramState();
    EXPECT_STREQ(gTitle, "\xC7\xC5\xCC\xC1\xD0\xC0\xCB");
    ASSERT_NE(gRazrezAtY, nullptr);
    ASSERT_NE(gRazrezAtX, nullptr);
    EXPECT_NE(gPlateM, nullptr);
    EXPECT_EQ(gProjectOpen, 0);
    CreateClassBrushes(MakeColor(255, 255, 255));
    EXPECT_EQ(gWindowBrush.style, BS_SOLID);
    EXPECT_EQ(gShemBrush.color, MakeColor(0, 0, 0));
    gWinPosX = 77;
    gWinPosY = 1234;
    SaveAndReleaseProgramState();
    // Only the two values change; the comment line and the layout of the file survive the
    // write-back.
    EXPECT_EQ(Read(), "; kept\r\n[Window]\r\nPosX=77\r\nPosY=1234\r\n");
    EXPECT_EQ(gRazrezAtX, nullptr);
    EXPECT_EQ(gRazrezAtY, nullptr);
    EXPECT_EQ(gShemBrush.style, BS_NULL);
}

TEST_F(SettingsTest, AFailedSettingsWriteIsReportedOnceUntilAWriteSucceeds) {
    ScriptedUi ui;
    ReportSettingsWrites();
    Write("[Window]\r\nShemL=1\r\n");
    const std::string folder = dir_.string();
    // Read and execute rights stay, so the file can still be reached while nothing new can be
    // created beside it.
    auto fail = [&] {
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    };
    auto allow = [&] { std::filesystem::permissions(dir_, std::filesystem::perms::owner_all); };
    // The folder is not writable for the new file (for the super-user, whom rights do not stop,
    // the folder itself is moved away).
    const std::string away = folder + ".away";
    auto block = [&] {
        fail();
        if (::geteuid() == 0) std::filesystem::rename(dir_, away);
    };
    // The reverse order of block: the folder has to be back under its own name before allow can
    // set rights on it. Unblocking comes before the checks, since a failed ASSERT leaves the test
    // and TearDown must still be able to delete the folder.
    auto unblock = [&] {
        if (::geteuid() == 0) std::filesystem::rename(away, dir_);
        allow();
    };
    block();
    WriteIniInt("Window", "ShemL", 2, ini_.c_str());
    WriteIniInt("Window", "ShemT", 3, ini_.c_str());  // the same file: no second box
    unblock();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(ini_), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("Файл остался прежним")), std::string::npos);
    EXPECT_EQ(Read(), "[Window]\r\nShemL=1\r\n");

    WriteIniInt("Window", "ShemL", 4, ini_.c_str());
    block();
    WriteIniInt("Window", "ShemL", 5, ini_.c_str());  // failing again after a success: a new box
    unblock();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(Read(), "[Window]\r\nShemL=4\r\n");
    // The observer is global and would outlive this test, so it is taken off before the scripted
    // user interface goes out of scope.
    SetProfileWriteObserver(nullptr);
}

TEST(UnitFormat, FixedAndExponentForms) {
    // This test has no fixture, so it saves and restores both globals itself. It uses only EXPECT
    // checks, which do not leave the function early and skip the restoring lines.
    char saved = gDecimalSep;
    UNITS savedUnits = gUnits;
    gDecimalSep = ',';
    gUnits.unit[0] = UNIT{"m", 1.0, 3, 0};
    gUnits.unit[1] = UNIT{"kN", 1.0, 3, 1};
    gUnits.otherDigits = 2;
    gUnits.otherExponent = 0;
    EXPECT_STREQ(GetUnitFormat(kUnitLength), "%.3lf");
    EXPECT_STREQ(GetUnitFormat(kUnitForce), "%.3le");
    // A kind outside the unit table falls back to otherDigits and otherExponent, here two digits
    // in fixed form.
    EXPECT_STREQ(GetUnitFormat(42), "%.2lf");
    struct Case {
        double value;
        int kind;
        const char* expected;
    } cases[] = {
        {1.5, kUnitLength, "1,5"},         {2.0, kUnitLength, "2,0"},
        {0.0001, kUnitLength, "0.0001"},   {0.0, kUnitLength, "0,0"},
        {-12.25, kUnitLength, "-12,25"},   {1.0, kUnitForce, "1,0"},
        {5.4e10, kUnitForce, "5,400e+10"}, {0.00025, kUnitForce, "2,500e-04"},
        {100.0, kUnitForce, "1,000e+02"},  {3.14159, 42, "3,14"},
    };
    // Fixed form drops trailing zeros but keeps one decimal: 2.000 becomes 2,0. 0.0001 would
    // vanish at three digits, so it is written out in full, with a point even when the separator
    // is a comma. Exponent form keeps its zeros, as in 1,000e+02, yet 1.0 is written as 1,0.
    for (const Case& c : cases) {
        EXPECT_STREQ(FormatUnitValue(c.value, c.kind), c.expected) << c.value;
    }
    gDecimalSep = '.';
    EXPECT_STREQ(FormatUnitValue(1.5, kUnitLength), "1.5");
    EXPECT_STREQ(FormatUnitValue(0.0004, kUnitLength), "0.0004");
    gDecimalSep = saved;
    gUnits = savedUnits;
}

}  // namespace
