// The scheme's colour keys and the logic of the colour and font dialog.
#include "app/startup.h"
#include "input/scheme/shem_colors.h"
#include "scheme_fixture.h"

TEST_F(SchemeTest, TheDialogReadsMissingColoursAsYellow) {
    WriteSettings("[SHEMA]\r\nBkShem=10,20,30\r\nColIns=7,8,9\r\n");
    ShemColorDialogLogic logic;
    logic.Open();
    EXPECT_EQ(logic.Colour(0), MakeColor(10, 20, 30));
    EXPECT_EQ(logic.Colour(12), MakeColor(7, 8, 9));
    for (int i = 1; i < 12; ++i) EXPECT_EQ(logic.Colour(i), MakeColor(255, 255, 0)) << i;
    // The font default of the settings file.
    EXPECT_STREQ(logic.Font().lfFaceName, "Arial");
    EXPECT_EQ(logic.Font().lfHeight, -15);
}

TEST_F(SchemeTest, AChosenColourIsStoredAtOnceAndTheBackgroundRenewsTheBrush) {
    WriteSettings("[SHEMA]\r\nBkShem=0,0,0\r\n");
    ShemColorDialogLogic logic;
    logic.Open();
    EXPECT_TRUE(logic.SetColour(5, MakeColor(1, 2, 3)));
    EXPECT_NE(SettingsText().find("ColBeam=1,2,3\r\n"), std::string::npos);
    EXPECT_TRUE(logic.SetColour(0, MakeColor(200, 100, 50)));
    EXPECT_EQ(gShemBrush.style, BS_SOLID);
    EXPECT_EQ(gShemBrush.color, MakeColor(200, 100, 50));
    EXPECT_FALSE(logic.SetColour(13, 0));
    // Cancel writes back what the dialog found, the missing keys as 255,255,0, and restores the
    // background brush.
    logic.Cancel();
    const std::string text = SettingsText();
    EXPECT_NE(text.find("BkShem=0,0,0\r\n"), std::string::npos);
    EXPECT_NE(text.find("ColBeam=255,255,0\r\n"), std::string::npos);
    EXPECT_NE(text.find("ColIns=255,255,0\r\n"), std::string::npos);
    EXPECT_NE(text.find("FontShema=-15,0,0,0,400,0,0,0,204,3,2,1,34,Arial\r\n"), std::string::npos);
    EXPECT_EQ(gShemBrush.color, MakeColor(0, 0, 0));
}

TEST_F(SchemeTest, AChosenFontIsStoredAndReadBack) {
    ShemColorDialogLogic logic;
    logic.Open();
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfWeight = 700;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    logic.SetFont(&lf);
    EXPECT_STREQ(logic.Font().lfFaceName, "Times New Roman");
    EXPECT_EQ(logic.Font().lfHeight, -24);
    EXPECT_EQ(ReadShemFont().lfWeight, 700);
    // The scheme draws with it at once.
    SchemeFloor floor;
    const auto calls = Draw(floor, SHEMVIEW_UZEL);
    EXPECT_TRUE(Has(calls, "SelectFont -24 0 0 0 700 \"Times New Roman\""));
    // A cancelled chooser leaves it; Cancel of the dialog restores the font found at opening.
    logic.SetFont(nullptr);
    EXPECT_EQ(logic.Font().lfHeight, -24);
    logic.Cancel();
    EXPECT_EQ(ReadShemFont().lfHeight, -20);
}
