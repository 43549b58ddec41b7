// Window helpers with real windows: centring, menu state, dialog number fields, module pictures.
#include "core/ui/window_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "platform/paths.h"
#include "platform/testing/recording_dc.h"
#include "platform/wx/resource_modules.h"
#include "tests/support/tree_folders.h"

namespace {

// Runs the window helpers against live wx objects, so it needs an initialised wx application. The
// menu and picture helpers take their target from globals (gMainMenu, gSheetMenu, gMainActive,
// gBmpDll), so those tests point the globals at their own objects, call the helper and check what
// changed. Pictures come from zip modules written to a temporary folder or from ZEMBMP.xrs in the
// program's folder, and RecordingDc turns drawing into text that can be compared.
TEST(CenterWindow, OverTheReferenceAndClampedAtZero) {
    auto* reference =
        new wxFrame(nullptr, wxID_ANY, "ref", wxPoint(100, 100), wxSize(400, 300), wxBORDER_NONE);
    auto* window =
        new wxFrame(nullptr, wxID_ANY, "win", wxPoint(0, 0), wxSize(200, 101), wxBORDER_NONE);
    // Horizontally 100 + (400 - 200) / 2 = 200, vertically 100 + 99 = 199; the odd height 101 is
    // there to make the rounding show.
    CenterWindow(reference, window);
    EXPECT_EQ(window->GetPosition(), wxPoint(200, 199));  // (300 - 101) / 2 truncated
    EXPECT_EQ(window->GetSize(), wxSize(200, 101));
    window->SetSize(5000, 5000);
    // A window this large, centred in any smaller area, would start at negative coordinates, which
    // would put its title bar out of reach.
    CenterWindow(nullptr, window);
    EXPECT_EQ(window->GetPosition(), wxPoint(0, 0));
    reference->Destroy();
    window->Destroy();
}

// Items start enabled and unchecked, so one still enabled after an update with state 0 was
// skipped. The bar owns its menu; the caller owns the bar.
wxMenuBar* MenuWithCommands() {
    auto* bar = new wxMenuBar;
    auto* menu = new wxMenu;
    for (int id = 3001; id <= 3025; ++id) menu->AppendCheckItem(id, wxString::Format("%d", id));
    bar->Append(menu, "M");
    return bar;
}

TEST(UpdateMenuState, AppliesTheTableToTheActiveMenu) {
    wxMenuBar* savedMain = gMainMenu;
    std::int32_t savedActive = gMainActive;
    gMainMenu = MenuWithCommands();
    gSheetMenu = MenuWithCommands();
    // Entry n belongs to command 3000 + n. Zero disables, so commands not set below, such as 3002
    // and 3004, are expected to go grey.
    std::uint8_t state[100] = {};
    state[1] = 1;   // 3001 enabled
    state[3] = 2;   // 3003 enabled and checked
    state[5] = 7;   // 3005 left alone
    state[6] = 0;   // 3006 skipped in the main menu
    state[8] = 0;   // 3008 skipped in the sheet menu
    state[23] = 0;  // 3023 never touched
    gMainActive = 1;
    UpdateMenuState(state);
    EXPECT_TRUE(gMainMenu->IsEnabled(3001));
    EXPECT_FALSE(gMainMenu->IsChecked(3001));
    EXPECT_TRUE(gMainMenu->IsChecked(3003));
    EXPECT_TRUE(gMainMenu->IsEnabled(3005));
    EXPECT_FALSE(gMainMenu->IsEnabled(3004));
    EXPECT_TRUE(gMainMenu->IsEnabled(3006));
    EXPECT_FALSE(gMainMenu->IsEnabled(3008));
    EXPECT_TRUE(gMainMenu->IsEnabled(3023));
    EXPECT_TRUE(gSheetMenu->IsEnabled(3002));  // the sheet menu was not the active one

    // Zero makes the sheet menu the active one. With the same table 3006 and 3008 swap roles: 3006
    // is now disabled and 3008 left alone.
    gMainActive = 0;
    UpdateMenuState(state);
    EXPECT_FALSE(gSheetMenu->IsEnabled(3002));
    EXPECT_FALSE(gSheetMenu->IsEnabled(3006));
    EXPECT_TRUE(gSheetMenu->IsEnabled(3008));
    EXPECT_TRUE(gSheetMenu->IsEnabled(3023));

    // Neither bar was attached to a frame, so no window deletes them. gMainActive must still be 0
    // for the last update, so that it meets the null sheet menu and not the deleted main one.
    delete gMainMenu;
    delete gSheetMenu;
    gSheetMenu = nullptr;
    UpdateMenuState(state);  // no menu: nothing happens
    gMainMenu = savedMain;
    gMainActive = savedActive;
}

TEST(DialogNumbers, ReadAndWriteFields) {
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "numbers");
    auto* edit = new wxTextCtrl(dialog, 201, "2.5");
    float value = -1;
    EXPECT_EQ(GetDlgItemNumber(dialog, 201, &value), 1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    for (const char* text : {"abc", "", "   "}) {
        edit->ChangeValue(text);
        // Preset to -1 so that the 0 found afterwards proves a failed read still writes its
        // result.
        value = -1;
        EXPECT_EQ(GetDlgItemNumber(dialog, 201, &value), 0) << text;
        EXPECT_FLOAT_EQ(value, 0.0f);
    }
    // No control has the id 999, which counts as a failed read, like text that is no number.
    EXPECT_EQ(GetDlgItemNumber(dialog, 999, &value), 0);
    SetDlgItemNumber(dialog, 201, 0.125f);
    EXPECT_EQ(edit->GetValue(), "0.125");
    // Large values switch to exponent form, as with six significant digits in %g.
    SetDlgItemNumber(dialog, 201, 1e7f);
    EXPECT_EQ(edit->GetValue(), "1e+07");
    dialog->Destroy();
}

// A bitmap module written by the test: each entry's name and bytes.
std::string WriteModule(const std::filesystem::path& file,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
    {
        // The inner block matters: leaving it destroys the zip stream first, which writes the
        // archive's directory, and then the file stream, so the module is complete before its path
        // is returned.
        wxFFileOutputStream out(file.string());
        wxZipOutputStream zip(out);
        for (const auto& [name, bytes] : entries) {
            zip.PutNextEntry(name);
            zip.Write(bytes.data(), bytes.size());
        }
    }
    return file.string();
}

// A picture of `width` × 4 pixels in the format `type`, as a file holds it.
std::string PictureBytes(int width, wxBitmapType type) {
    wxImage image(width, 4);
    // A known colour lets the caller check decoded pixels as well as the size.
    image.SetRGB(wxRect(0, 0, width, 4), 10, 20, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Pictures are decoded when first asked for: one that does not decode is not in the module, and
// a module none of whose pictures decodes is no module.
TEST(ModulePictures, OnlyPicturesThatDecodeAreInTheModule) {
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zem_pictures_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Must come before PictureBytes, which cannot encode PNG without its handler.
    wxInitAllImageHandlers();
    BitmapModule module;
    ASSERT_TRUE(module.Load(
        WriteModule(dir / "good.xrs", {{"5.bmp", PictureBytes(8, wxBITMAP_TYPE_BMP)},
                                       {"6.bmp", "not a picture"},
                                       {"notes.txt", "text"},
                                       {"7.png", PictureBytes(12, wxBITMAP_TYPE_PNG)},
                                       {"0.bmp", PictureBytes(3, wxBITMAP_TYPE_BMP)}})));
    // 0 is absent although 0.bmp holds a valid picture. 5 and 6 are asked for twice, so a repeated
    // request must answer like the first, for a hit and for a miss.
    const struct {
        int id;
        int width;  // 0: not in the module
    } cases[] = {{5, 8}, {6, 0}, {7, 12}, {0, 0}, {8, 0}, {5, 8}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(module.Has(c.id), c.width != 0);
        EXPECT_EQ(module.Bitmap(c.id).IsOk(), c.width != 0);
        EXPECT_EQ(module.Image(c.id).IsOk() ? module.Image(c.id).GetWidth() : 0, c.width);
    }
    EXPECT_EQ(module.Image(5).GetRed(0, 0), 10);
    // Reuses the loaded module: after the failed load picture 5 of good.xrs must be gone too.
    EXPECT_FALSE(module.Load(
        WriteModule(dir / "bad.xrs", {{"5.bmp", "not a picture"}, {"6.png", "nor this"}})));
    EXPECT_FALSE(module.Has(5));
    EXPECT_FALSE(module.Load((dir / "missing.xrs").string()));
    std::filesystem::remove_all(dir);
}

TEST(ModulePictures, DrawnUnscaledAndCut) {
    BitmapModule module;
    ASSERT_TRUE(module.Load(Cp1251Path(BinFolder() / "ZEMBMP.xrs")));
    BitmapModule* saved = gBmpDll;
    // The global points at a local object, so it has to be put back before the test returns.
    gBmpDll = &module;
    for (int id : {121, 122, 123, 124, 125, 126, 127, 128, 200, 201, 202, 203, 222,
                   300, 301, 302, 303, 304, 305, 319, 320, 321, 322, 323, 996, 997}) {
        EXPECT_TRUE(module.Has(id)) << id;
    }
    RecordingDc dc;
    // The 96 x 96 rectangle does not stretch the 32 x 32 picture; the 10 x 20 one below cuts it.
    // Number 4242 has no picture and draws nothing, hence two recorded calls.
    DrawBitmapResource(dc, RECT{4, 4, 100, 100}, 300);
    DrawBitmapResource(dc, RECT{0, 0, 10, 20}, 0x10000 | 300);  // low 16 bits are the number
    DrawBitmapResource(dc, RECT{0, 0, 10, 10}, 4242);
    ASSERT_EQ(dc.CallsNamed("DrawBitmap").size(), 2u);
    EXPECT_EQ(dc.CallsNamed("DrawBitmap")[0], "DrawBitmap 4 4 32 32");
    EXPECT_EQ(dc.CallsNamed("DrawBitmap")[1], "DrawBitmap 0 0 10 20");
    DcBitmap picture;
    ASSERT_TRUE(LoadModulePicture(201, picture));
    EXPECT_EQ(picture.width, 16);
    EXPECT_EQ(picture.pixels.size(), 256u);
    EXPECT_EQ(picture.pixels[0], MakeColor(255, 255, 255));
    EXPECT_TRUE(LoadModuleBitmap(222).IsOk());
    // Without a module both loaders report failure instead of using the pointer.
    gBmpDll = nullptr;
    EXPECT_FALSE(LoadModulePicture(201, picture));
    EXPECT_FALSE(LoadModuleBitmap(222).IsOk());
    gBmpDll = saved;
}

}  // namespace

namespace {

TEST(FitGridRowHeights, RowsTakeTheHeightOfTheirTallestText) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(400, 300));
    auto* grid = new wxGrid(frame, wxID_ANY);
    grid->CreateGrid(3, 2);
    grid->SetCellValue(1, 0, "one\ntwo\nthree\nfour");
    // Row 2 holds no text, so its preset height of 80 can only go down.
    grid->SetRowSize(2, 80);
    int single = grid->GetRowSize(0);
    FitGridRowHeights(grid);
    // Four lines of text need more than twice a one-line row, whatever the font; exact pixel
    // heights would depend on the system.
    EXPECT_GT(grid->GetRowSize(1), 2 * grid->GetRowSize(0));
    EXPECT_LT(grid->GetRowSize(2), 80);  // an empty row shrinks back to one line
    EXPECT_LE(grid->GetRowSize(0), single);
    FitGridRowHeights(nullptr);
    frame->Destroy();
}

}  // namespace
