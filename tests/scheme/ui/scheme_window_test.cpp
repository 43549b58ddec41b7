// The scheme window with real windows: it opens beside a sheet, toggles layers, zooms, scrolls
// with the keyboard, hides on its close box, keeps its placement; the colour dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

#include "../scheme_fixture.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "app/ui/project_windows.h"
#include "core/memory.h"
#include "input/scheme/shem_view.h"
#include "input/ui/shem_color_dlg.h"
#include "input/ui/shem_window.h"
#include "platform/testing/scripted_ui.h"
#include "platform/wx/wx_dc.h"
#include "platform/wx/wx_ui.h"
#include "tests/support/tree_folders.h"
#include "tests/support/ui/window_kit.h"

namespace {

// Puts a vector's records into an array from gMemory, because the globals are bare pointers that
// must outlive the local floor in SetUp. The records are assigned into raw memory, which suits
// plain data without constructors.
template <typename T>
T* Copy(const std::vector<T>& records) {
    auto* a =
        static_cast<T*>(gMemory.AllocArray(static_cast<std::uint32_t>(records.size()), sizeof(T)));
    std::copy(records.begin(), records.end(), a);
    return a;
}

// Counts the pixels of one colour in a picture.
int PixelsOf(WxBitmapDc& picture, int w, int h, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < h; y += 1) {
        // The comparison is exact and adds 1 or 0, so a pixel blended at a line's edge does not
        // count. Tests therefore ask for a lower bound or for exactly none.
        for (int x = 0; x < w; x += 1) n += picture.PixelAt(x, y) == colour;
    }
    return n;
}

// Must equal ColBeam=0,0,255 in the settings of SetUp and differ from every other colour there;
// ColBeamN is 0,0,160, so beam numbers are not counted as beams.
constexpr COLORREF kBeamColour = MakeColor(0, 0, 255);

// Each test starts with known settings, a small floor in the program's globals and a visible sheet
// as the scheme window's owner. Since view, layers, zoom and scroll positions are globals too,
// tests check them directly beside the window's controls.
class SchemeWindowTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        // Colours are red, green, blue. FontShema starts with the font height and ends with the
        // face name; the colour dialog test relies on -14 and Arial here.
        WriteSettings(
            "[SHEMA]\r\nFontShema=-14,0,0,0,400,0,0,0,204,3,2,1,34,Arial\r\n"
            "BkShem=255,255,255\r\nColNode=0,0,0\r\nColNodeN=80,80,80\r\nColColum=200,0,0\r\n"
            "ColColumN=200,0,0\r\nColBeam=0,0,255\r\nColBeamN=0,0,160\r\nColWall=120,60,0\r\n"
            "ColWallN=120,60,0\r\nColPlate=0,140,0\r\nColPlateN=0,110,0\r\n"
            "ColAxis=160,0,160\r\nColIns=255,0,255\r\n");
        // The brush matches BkShem=255,255,255, so that a cancelled colour dialog can be seen to
        // bring back white.
        gShemBrush = CreateSolidBrush(kColorWhite);
        SchemeFloor floor;
        gUzel = Copy(floor.uzel);
        gKolon = Copy(floor.kolon);
        gBalka = Copy(floor.balka);
        gStena = Copy(floor.stena);
        gPlita = Copy(floor.plita);
        gDira = Copy(floor.dira);
        gOsi = floor.osi;
        // The counts are kept apart from the arrays, so a change to the floor has to be matched
        // here.
        gInput.head.nodeCount = 6;
        gInput.head.columnCount = 2;
        gInput.head.holeCount = 2;
        gInput.beamGenCount = 2;
        gInput.wallGenCount = 1;
        gInput.slabGenCount = 2;
        sheet_ = new wxFrame(nullptr, wxID_ANY, "sheet", wxPoint(0, 0), wxSize(500, 500));
        sheet_->Show();
    }
    // The scheme window closes while its owner still exists. Destroy only schedules the frame's
    // deletion, so events are pumped before the base fixture is torn down.
    void TearDown() override {
        CloseShemWindow();
        sheet_->Destroy();
        Pump(20, 10);
        // Closing the window leaves the record pointers null, so the counts return to zero with
        // them and the next test does not inherit counts without arrays.
        gInput.head = INPUTHEAD{};
        gInput.beamGenCount = gInput.wallGenCount = gInput.slabGenCount = 0;
        gOsi = OSI{};
        SchemeTest::TearDown();
    }
    // The view is set before the window is shown, because the layer buttons follow it. Pumping
    // lets the pending show and paint events run, and the result may be null, so callers assert it
    // first.
    ShemWndProc* Open(int view) {
        CreateShemWindow(sheet_);
        gShemView = view;
        ShowShemWindow();
        InvalidateShemWindow();
        Pump(20, 10);
        return GetShemWindow();
    }
    // Clicks a toolbar check button the way the toolbar does: its state flips, then the command.
    static void Click(ShemWndProc* w, int id) {
        // ToggleTool sends no event, so the command has to be run separately. Plain buttons have
        // no state to flip and go straight to the command.
        if (w->Toolbar()->FindById(id)->CanBeToggled()) {
            w->Toolbar()->ToggleTool(id, !w->Toolbar()->GetToolState(id));
        }
        w->Command(id);
    }
    // The scheme of the window's drawing rectangle painted into a picture.
    int BeamPixels(ShemWndProc* w) {
        // Painting into a bitmap instead of reading the screen keeps the count independent of
        // overlapping windows. The picture spans from 0,0 to the rectangle's right and bottom, so
        // the drawing keeps its window coordinates.
        const RECT r = w->DrawingRect();
        WxBitmapDc picture(r.right, r.bottom);
        DrawShema(picture, r, WorkingShemaArrays(), static_cast<std::int16_t>(gShemView),
                  ShemSelectedIndex(gShemView));
        return PixelsOf(picture, r.right, r.bottom, kBeamColour);
    }

    wxFrame* sheet_ = nullptr;
};

TEST_F(SchemeWindowTest, OpensHiddenBesideTheSheetAndShowsWhenAPageAsks) {
    // Created directly, since Open would also show the window and hide the state checked here.
    CreateShemWindow(sheet_);
    ShemWndProc* w = GetShemWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gShemWnd, static_cast<WindowRef>(w));
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->GetTitle(), wxString::FromUTF8("Расчетная схема"));
    // No saved placement: three fifths across the desktop, at its top.
    const wxRect desktop = wxDisplay(0u).GetClientArea();
    // Multiplied before dividing in whole numbers: a desktop 1920 wide starting at 0 gives 1920 *
    // 3 / 5 = 1152.
    EXPECT_EQ(w->GetPosition().x, desktop.x + desktop.width * 3 / 5);
    gShemView = SHEMVIEW_BALKA;
    ShowShemWindow();
    Pump(20, 10);
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(w->Toolbar()->GetToolsCount(), 16u);
    EXPECT_EQ(w->Toolbar()->GetToolShortHelp(213), wxString::FromUTF8("Увеличить изображение"));
    // The layer buttons follow the view: beams and their marks on, columns off.
    EXPECT_TRUE(w->LayerButtonChecked(SHEMLAYER_BALKA));
    EXPECT_FALSE(w->LayerButtonChecked(SHEMLAYER_KOLON));
    EXPECT_FALSE(w->ButtonEnabled(kShemCmdZoomReset));
    EXPECT_TRUE(w->ButtonEnabled(kShemCmdPrint));
    // A picture of the window over the horizontal axes with every layer on, to look at.
    w->SetSize(600, 80, 640, 520);
    gShemView = SHEMVIEW_AXISHOR;
    // Layers are indexed by view, then by layer. Writing the table directly bypasses the buttons,
    // so the window needs the explicit Repaint below.
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_BALKA] = 1;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_KOLON] = 1;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_PLITA] = 1;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_STENA] = 1;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_BALKAMARK] = 1;
    gShemLayers[SHEMVIEW_AXISHOR][SHEMLAYER_PLITAMARK] = 1;
    w->Repaint(true);
    Pump(20, 10);
    Screenshot("scheme_axes");
}

TEST_F(SchemeWindowTest, ALayerButtonTogglesItsLayerInTheCurrentView) {
    ShemWndProc* w = Open(SHEMVIEW_BALKA);
    ASSERT_NE(w, nullptr);
    EXPECT_GT(BeamPixels(w), 100);
    // A layer's command is the first layer command plus the layer's index.
    Click(w, kShemCmdLayer0 + SHEMLAYER_BALKA);
    EXPECT_EQ(gShemLayers[SHEMVIEW_BALKA][SHEMLAYER_BALKA], 0);
    EXPECT_EQ(BeamPixels(w), 0);
    // Other views keep their own layers.
    EXPECT_EQ(gShemLayers[SHEMVIEW_ARMBALKA][SHEMLAYER_BALKA], 1);
    Click(w, kShemCmdLayer0 + SHEMLAYER_BALKA);
    EXPECT_EQ(gShemLayers[SHEMVIEW_BALKA][SHEMLAYER_BALKA], 1);
    EXPECT_GT(BeamPixels(w), 100);
}

TEST_F(SchemeWindowTest, ZoomShowsTheScrollBarsAndTheKeysScroll) {
    ShemWndProc* w = Open(SHEMVIEW_BALKA);
    ASSERT_NE(w, nullptr);
    // Keys do nothing at zoom 0.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_PAGEDOWN;
    down.SetEventObject(w->Canvas());
    // The event goes straight to the canvas's handler, so the test does not depend on keyboard
    // focus. The same event is sent again once zoomed.
    w->Canvas()->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(gShemScrollV.pos, 0);
    // Each step adds 2, so six steps go from 0 to 12, the upper limit, where zooming in is
    // disabled. Printing is offered only at zoom 0.
    for (int i = 0; i < 6; ++i) w->Command(kShemCmdZoomIn);
    EXPECT_EQ(gShemZoom, 12);
    EXPECT_FALSE(w->ButtonEnabled(kShemCmdZoomIn));
    EXPECT_TRUE(w->ButtonEnabled(kShemCmdZoomOut));
    EXPECT_FALSE(w->ButtonEnabled(kShemCmdPrint));
    EXPECT_TRUE(w->ScrollBarV()->IsShown());
    EXPECT_TRUE(w->ScrollBarH()->IsShown());
    // Pages and maxima count from the whole client area, the toolbar included.
    wxSize client = w->Canvas()->GetClientSize();
    // With a canvas 300 high and a toolbar of 30, the height is 330: the maximum is 165 and one
    // page is 330 / 12 = 27, the fraction dropped.
    client.y += w->Toolbar()->GetSize().y;
    // With a toolbar of no height the sums would agree even if it were left out.
    ASSERT_GT(w->Toolbar()->GetSize().y, 0);
    EXPECT_EQ(gShemScrollV.max, client.y / 2);
    EXPECT_EQ(gShemScrollH.max, client.x / 2);
    w->Canvas()->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(gShemScrollV.pos, client.y / 12);
    EXPECT_EQ(w->ScrollBarV()->GetThumbPosition(), client.y / 12);
    wxKeyEvent end(wxEVT_KEY_DOWN);
    end.m_keyCode = WXK_END;
    w->Canvas()->GetEventHandler()->ProcessEvent(end);
    // End moves the horizontal bar to its maximum, while Page Down moved the vertical one.
    EXPECT_EQ(gShemScrollH.pos, client.x / 2);
    w->Command(kShemCmdZoomOut);
    EXPECT_TRUE(w->ButtonEnabled(kShemCmdZoomIn));
    w->Command(kShemCmdZoomReset);
    EXPECT_EQ(gShemZoom, 0);
    EXPECT_FALSE(w->ScrollBarV()->IsShown());
    EXPECT_TRUE(w->ButtonEnabled(kShemCmdPrint));
    EXPECT_EQ(gShemScrollH.pos, 0);
}

TEST_F(SchemeWindowTest, TheScrollBarsMoveByTheSchemesStepsWhateverTheToolkitReports) {
    ShemWndProc* w = Open(SHEMVIEW_BALKA);
    ASSERT_NE(w, nullptr);
    // The scroll bars are in use only when zoomed.
    w->Command(kShemCmdZoomIn);
    wxScrollBar* bar = w->ScrollBarV();
    auto send = [bar](wxEventType type, int pos) {
        wxScrollEvent e(type, bar->GetId(), pos, wxVERTICAL);
        e.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(e);
    };
    // A click on the down arrow: the toolkit steps its own 1 and closes with "changed" at 1.
    send(wxEVT_SCROLL_LINEDOWN, 1);
    send(wxEVT_SCROLL_CHANGED, 1);
    EXPECT_EQ(gShemScrollV.pos, 5);
    EXPECT_EQ(bar->GetThumbPosition(), 5);
    // The toolkit reports 5 - 1 = 4, but the scheme steps back by its own 5, to 0.
    send(wxEVT_SCROLL_LINEUP, 4);
    send(wxEVT_SCROLL_CHANGED, 4);
    EXPECT_EQ(gShemScrollV.pos, 0);
    // Dragging the thumb moves the scheme only when it is released.
    send(wxEVT_SCROLL_THUMBTRACK, 30);
    EXPECT_EQ(gShemScrollV.pos, 0);
    send(wxEVT_SCROLL_THUMBRELEASE, 40);
    send(wxEVT_SCROLL_CHANGED, 40);
    EXPECT_EQ(gShemScrollV.pos, 40);
    // A change of the toolkit's own (the wheel over the bar) sets the position like the thumb.
    send(wxEVT_SCROLL_THUMBTRACK, 47);
    send(wxEVT_SCROLL_CHANGED, 47);
    EXPECT_EQ(gShemScrollV.pos, 47);
    EXPECT_EQ(gShemScrollH.pos, 0);
}

TEST_F(SchemeWindowTest, TheCloseBoxHidesAndThePageShowsItAgainAsItWas) {
    ShemWndProc* w = Open(SHEMVIEW_BALKA);
    ASSERT_NE(w, nullptr);
    Click(w, kShemCmdLayer0 + SHEMLAYER_UZELNUM);
    w->Command(kShemCmdZoomIn);
    // Close goes through the close event, which hides the window instead of destroying it; the
    // pointer, layers and zoom stay valid.
    w->Close();
    Pump(20, 10);
    EXPECT_EQ(GetShemWindow(), w);
    EXPECT_FALSE(w->IsShown());
    ShowShemWindow();
    Pump(20, 10);
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(gShemZoom, 2);
    EXPECT_EQ(gShemLayers[SHEMVIEW_BALKA][SHEMLAYER_UZELNUM], 0);
}

TEST_F(SchemeWindowTest, StaysUsableBesideAModalSheet) {
    ShemWndProc* w = Open(SHEMVIEW_BALKA);
    ASSERT_NE(w, nullptr);
    {
        // Disables every top-level window except the sheet until the block ends. The scheme window
        // enables itself again while events are pumped.
        wxWindowDisabler modal(sheet_);  // what the sheet's modal loop does
        EXPECT_FALSE(w->IsEnabled());
        Pump(20, 10);
        EXPECT_TRUE(w->IsEnabled());
        EXPECT_TRUE(sheet_->IsEnabled());
    }
    EXPECT_TRUE(w->IsEnabled());
}

TEST_F(SchemeWindowTest, ClosingSavesThePlacementAndFreesTheWorkingArrays) {
    ShemWndProc* w = Open(SHEMVIEW_UZEL);
    ASSERT_NE(w, nullptr);
    w->Command(kShemCmdZoomIn);
    w->SetSize(200, 100, 420, 380);
    Pump(20, 10);
    // Read back after pumping, because the window manager may adjust the requested rectangle, and
    // before closing, after which w must not be used.
    const wxRect r = w->GetRect();
    CloseShemWindow();
    Pump(20, 10);
    EXPECT_EQ(GetShemWindow(), nullptr);
    EXPECT_EQ(gShemWnd, nullptr);
    EXPECT_EQ(gShemZoom, 0);
    EXPECT_EQ(gUzel, nullptr);
    EXPECT_EQ(gPlita, nullptr);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("ShemL=" + std::to_string(r.x) + "\r\n"), std::string::npos) << text;
    // ShemB is the bottom edge, not the height: y 100 and height 380 give 480.
    EXPECT_NE(text.find("ShemB=" + std::to_string(r.y + r.height) + "\r\n"), std::string::npos);
    // Page logic may still ask; nothing happens without a window.
    InvalidateShemWindow();
    ShowShemWindow();
    // The next window opens at the saved placement.
    CreateShemWindow(sheet_);
    ASSERT_NE(GetShemWindow(), nullptr);
    EXPECT_EQ(GetShemWindow()->GetRect().width, r.width);
}

TEST_F(SchemeWindowTest, PrintingCancelledAtThePrinterChoicePrintsNothing) {
    ShemWndProc* w = Open(SHEMVIEW_ARMPLIT);
    ASSERT_NE(w, nullptr);
    ScriptedUi ui;
    // A false answer cancels the printer choice. The emptied list proves the question was asked,
    // and the empty frame that no page was laid out.
    ui.printerChoices.push_back(false);
    w->Command(kShemCmdPrint);
    EXPECT_TRUE(ui.printerChoices.empty());
    EXPECT_EQ(gShemFrame, RECT{});
    // The printed page itself, painted into a picture with a printer's caps: frame and scheme.
    const int pw = 1240, ph = 1754;  // A4 at 150 dpi
    WxBitmapDc page(pw, ph);
    page.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    page.SetDeviceCap(HORZSIZE, 210);
    page.SetDeviceCap(VERTSIZE, 297);
    gArmPlitaCur = 1;
    PrintShema(page, WorkingShemaArrays(), SHEMVIEW_ARMPLIT, gArmPlitaCur);
    EXPECT_EQ(gShemPortrait, 1);
    // 1240 pixels over 210 mm are about 5.905 a millimetre, so 18 mm gives 106.28, cut to 106.
    EXPECT_EQ(gShemFrame.left, static_cast<int>(18 * (1240.0f / 210)));
    EXPECT_EQ(page.PixelAt(gShemFrame.left, ph / 2), kColorBlack);
    EXPECT_GT(PixelsOf(page, pw, ph, kColorBlack), 2000);
    EXPECT_EQ(PixelsOf(page, pw, ph, kBeamColour), 0);  // all black on paper
    const std::filesystem::path dir = BuildFolder() / "test_scratch" / "scheme_ui";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(page.SavePng((dir / "print.png").string()));
    gArmPlitaCur = 0;
}

TEST_F(SchemeWindowTest, TheColourDialogStoresAChoiceAndCancelRestoresIt) {
    wxXmlResource module(wxXRC_NO_SUBCLASSING);
    module.InitAllHandlers();
    ASSERT_TRUE(module.Load(wxString::FromUTF8((BinFolder() / "ZEMRC_R.xrc").string())));
    wxXmlResource* saved = gLangDll;
    // The global points at a local resource only for this test and must be put back before module
    // goes out of scope.
    gLangDll = &module;
    Open(SHEMVIEW_BALKA);
    ScriptedUi ui;
    ui.colourChoices.push_back(MakeColor(10, 20, 30));
    DlgFntCol dialog;
    ASSERT_TRUE(dialog.Create(sheet_));
    EXPECT_EQ(dialog.List()->GetCount(), 13u);
    EXPECT_EQ(dialog.List()->GetSelection(), 0);
    EXPECT_EQ(dialog.List()->GetString(12), wxString::FromUTF8("Выбранная балка, плита"));
    EXPECT_EQ(dialog.FaceText()->GetLabel(), "Arial");
    int result = -1;
    // ShowModal blocks, so the steps are queued beforehand and run inside its loop. Command 2 at
    // their end cancels the dialog and lets the test continue.
    dialog.CallAfter([&] {
        dialog.Command(602);  // background colour
        // Choices are written to the settings at once, so cancelling has to write the old colour
        // and font back.
        EXPECT_NE(SettingsText().find("BkShem=10,20,30\r\n"), std::string::npos);
        EXPECT_EQ(gShemBrush.color, MakeColor(10, 20, 30));
        LOGFONT times;
        times.lfHeight = -18;
        std::strcpy(times.lfFaceName, "Times New Roman");
        ui.fontChoices.push_back(times);
        dialog.Command(601);
        EXPECT_EQ(dialog.FaceText()->GetLabel(), "Times New Roman");
        EXPECT_NE(SettingsText().find("FontShema=-18,"), std::string::npos);
        dialog.Command(2);
    });
    result = dialog.ShowModal();
    EXPECT_EQ(result, 2);
    EXPECT_NE(SettingsText().find("BkShem=255,255,255\r\n"), std::string::npos);
    EXPECT_EQ(gShemBrush.color, kColorWhite);
    EXPECT_NE(SettingsText().find("FontShema=-14,"), std::string::npos);
    gLangDll = saved;
}

TEST_F(SchemeWindowTest, TheProjectCommandOfTheSchemeColoursOpensTheColourDialog) {
    wxXmlResource module(wxXRC_NO_SUBCLASSING);
    module.InitAllHandlers();
    ASSERT_TRUE(module.Load(wxString::FromUTF8((BinFolder() / "ZEMRC_R.xrc").string())));
    wxXmlResource* saved = gLangDll;
    gLangDll = &module;
    bool opened = false;
    // The dialog does not exist until RunDialog creates it, so the queued call searches the
    // top-level windows. Command 1 ends the modal loop; without it RunDialog would not return.
    wxTheApp->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<DlgFntCol*>(top)) {
                opened = dialog->IsModal();
                dialog->Command(1);
            }
        }
    });
    ProgramWindows().RunDialog(AsRef(sheet_), MenuDialog::Colour);
    EXPECT_TRUE(opened);
    gLangDll = saved;
}

}  // namespace

namespace {

// The scheme window's print picture is read and written through the image handlers.
const WindowTestSetup kSetup([] { wxInitAllImageHandlers(); });

}  // namespace
