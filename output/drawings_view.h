// The drawings window as its commands see it: what they ask of the window, its size for the
// shown sheet, zoom and scrolling, the enabling and check marks of its menu and toolbar, and the
// start and end of the window's life in the output stage.
#pragma once

#include <cstdint>
#include <map>

#include "platform/ui.h"

// The dialogs the commands open.
enum class ChoiceDialog { List, ArmV, Beams, Columns, Select, Karkas, NetsV };

// What the commands ask of the drawings window; the window layer implements it over its
// toolkit, the tests with a scripted stand-in.
class DrawingsWindow {
public:
    virtual ~DrawingsWindow() = default;
    virtual WindowRef Ref() = 0;
    // Invalidates the whole client area with erasing.
    virtual void Repaint() = 0;
    // Sizes and places the window for the set, format and orientation (FitViewRect) and repaints.
    virtual void FitViewWindow() = 0;
    // Applies ViewMenuState() to the menu and the toolbar, then the scroll bars (SetViewScroll).
    virtual void UpdateViewMenu() = 0;
    // The modal dialogs; each returns IDOK or IDCANCEL. A choice dialog fills, preselects and
    // stores through the choice model; the output dialogs run their output after OK.
    virtual int RunChoiceDialog(ChoiceDialog dialog) = 0;
    virtual int RunOutputDialog(bool dxf) = 0;
    virtual int RunRazrezDialog() = 0;
    virtual int RunShtampDialog(int form) = 0;
    virtual void ShowAbout() = 0;
    // Deletes the tree's lines, builds its items anew and fills it.
    virtual void RebuildTree() = 0;
    // Destroys the window (and with it the tree).
    virtual void CloseWindow() = 0;
};

// ---- Geometry -------------------------------------------------------------------------------

// System sizes the window is fitted with (pixels).
struct ScreenMetrics {
    int maxWidth = 0;    // width of a maximised window
    int maxHeight = 0;   // height of a maximised window
    int menuHeight = 0;  // menu bar
    int captionHeight = 0;
    int toolbarHeight = 0;
    int vScrollWidth = 0;   // a vertical scroll bar
    int hScrollHeight = 0;  // a horizontal scroll bar
    int minWidth = 0;       // the window's menu bar and toolbar, whole
};

struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window for the format of the set (gFormatK in the product set, else gFormat), the shown
// orientation and gZoom: as high as the screen allows, as wide as the sheet's proportions make
// it, capped at the maximised width (the height then follows from the width); never narrower
// than its menu bar and toolbar (the sheet then leaves room beside it).
ViewRect FitViewRect(const ScreenMetrics& metrics);

// The size the window is first made with: the screen width and the A4-landscape height below
// the menu and the caption, at most the screen height.
ViewRect InitialViewRect(int screenWidth, int screenHeight, int menuHeight, int captionHeight);

// ---- Zoom and scrolling ---------------------------------------------------------------------

// Scroll bars: positions, maxima (the range is 0 to the maximum) and page steps; the line step
// is 5 for both.
extern int32_t gScrollPosV, gScrollPosH;
extern int32_t gScrollMaxV, gScrollMaxH;
extern int32_t gScrollPageV, gScrollPageH;
// The scroll offsets the renderers apply; 0 when not zoomed.
extern int32_t gViewScrollX, gViewScrollY;
inline constexpr int kScrollLine = 5;
inline constexpr int kZoomMax = 20;

// Ranges for the client size and the zoom; without zoom the bars are at 0 and hidden. Returns
// whether the bars are shown.
bool SetViewScroll(int clientWidth, int clientHeight);

enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Thumb, Track, Top, Bottom };
// One scroll message on one bar (ignored without zoom); true when the position changed, and the
// offsets then follow it.
bool ScrollView(bool vertical, ScrollAction action, int thumb = 0);

// A wheel turn: a positive delta (as a signed 16-bit value) zooms in by 2 up to 20, zero or
// negative zooms out by 2 down to 0.
void WheelZoom(int delta);

// ---- Menu and toolbar state -----------------------------------------------------------------

struct ItemState {
    bool enabled = true;
    bool checked = false;
};

// The state of every menu item and toolbar button that the state rules touch, by command id;
// the toolbar button of a command takes its item's state. Also clears gDoc.razrezOnPlan when the
// formwork plan is not shown.
std::map<int, ItemState> ViewMenuState();

// Whether the shown sheet may lie in landscape ("Альбом", 121) or in portrait ("Портрет", 122):
// on A4 the product sheets, the general data and notes, the details list and the
// specifications stand in portrait; on A3 only the plans and the sections may stand in portrait
// (in the product set nothing may).
bool SheetTakesOrientation(bool landscape);
// "Альбом" (121) and "Портрет" (122): the one the shown sheet lies in is checked; both are grayed
// on a sheet that takes one orientation only, where neither would turn it.
std::map<int, ItemState> OrientationState();

// The slab design header of the loaded results (an empty one when there is none).
struct PlateM;
const PlateM& SlabDesignHeader();

// ---- The window's life ----------------------------------------------------------------------

// What the window's creation does to the output stage before it shows the first document: the
// drawing pens, the [FONT] keys into gDraw (an empty font name gives "Romans.shx"), the title
// lines from the project texts, the open flag, and the set's pagination and sheet register.
void BeginDrawingsWindow();
// What its destruction does: the [FONT] keys written back, the pens deleted, the loaded results
// released, the open flag and the zoom back to 0.
void EndDrawingsWindow();
