// The program's top-level windows on the screen: placed inside the work area of their display,
// shown in step with the window manager, sized from their sizers with the decorations on top,
// and carrying the program's icon.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxIconBundle;
class wxTopLevelWindow;
class wxWindow;

// From now on every top-level window gets these as it appears, and so do the toolkit's own
// dialogs (messages, choosers). UninstallProgramIcon ends it.
void InstallProgramIcon(const wxIconBundle& icons);
void UninstallProgramIcon();

// The help key F1, in any window of the program: the help topic given to the window that has the
// focus (or to the top-level window it is in) opens through `showTopic`; a window without a topic
// of its own that has a help button (id 9) has that button pressed, so that a sheet opens the
// help of its current page and a dialog its own. UninstallHelpKey ends it.
void InstallHelpKey(std::function<void(int topic)> showTopic);
void UninstallHelpKey();
void SetWindowHelpTopic(wxWindow* window, int topic);
// The same with a topic that follows what the window shows: asked each time F1 is pressed.
void SetWindowHelpTopic(wxWindow* window, std::function<int()> topicNow);

// The work area (the screen less the panels a desktop keeps) of the display that holds the
// point, or of the display nearest to it.
wxRect WorkAreaAt(const wxPoint& point);

// A window's rectangle moved, and cut where it must, so that it lies inside the area: a window
// larger than the area keeps its top-left corner in the area's top-left corner.
wxRect ClampedToArea(const wxRect& window, const wxRect& area);

// The rectangle of a companion window (a list beside a drawing) of width `width` (less where the
// area has less room), its top at `top` and its height `height`, standing right of the owner's
// rectangle `owner` inside the area. Where fewer than `minWidth` pixels are left right of the
// owner it stands left of it, and where neither side has them it covers the owner's right edge.
wxRect BesideInArea(const wxRect& owner, int top, int width, int height, int minWidth,
                    const wxRect& area);

// Places a top-level window with its outer top-left corner (the decorations included) at `at`,
// moved in so that the whole window lies inside the work area of the display it opens on. A
// window manager that places a new window by itself, or ignores a corner at the screen's origin,
// is overruled once the window is on the screen, with its decorations then known: every move or
// resize in the first kPlacementSettlingMs after the window appears is taken for the window
// manager's and undone. A resizable window keeps the size it had when it was placed or last
// hidden (a first map can leave it with its decorations only); one larger than the work area is
// made to fit it.
constexpr long kPlacementSettlingMs = 1500;
void PlaceOnScreen(wxTopLevelWindow* window, const wxPoint& at);
// The same with the window centred over `reference` (over the work area when it is null).
void PlaceCentred(wxTopLevelWindow* window, const wxWindow* reference);
// Where a window placed so stands once it has settled: while it settles, the place and size it
// was given (whatever the window manager makes of it meanwhile); afterwards, and for a window
// never placed, its own rectangle.
wxRect SettledRect(wxTopLevelWindow* window);

// The width a control takes to show all it holds (a menu bar all its menus' titles), as the
// toolkit lays it out.
int NaturalWidth(wxWindow* window);

// Shows a window that the program hid. A window manager that maps a window late, after it was
// hidden again at once (a sheet closing for the next one), leaves the toolkit believing it shown
// while it is not: hiding it first puts both in step, so the window really comes back.
void ShowHiddenWindow(wxTopLevelWindow* window);

// Widens the window, where it must, so that its title bar shows the whole caption beside the
// buttons the window manager puts there (measured in the bold caption font of a title bar).
void FitCaption(wxTopLevelWindow* window);

// Keeps the window's client area at least as large as its sizer asks. The window manager's
// decorations become known only once a window is mapped, and the toolkit then takes them from
// the client area of the first window it shows: here they are added to the window's size instead.
void KeepClientFitted(wxTopLevelWindow* window);
