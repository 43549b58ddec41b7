// The program's top-level windows on the screen.
#include "platform/wx/top_windows.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/iconbndl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <map>
#include <memory>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// Gives the program's icon to every top-level window as it appears.
class IconFilter : public wxEventFilter {
public:
    explicit IconFilter(const wxIconBundle& icons) : icons_(icons) {}
    int FilterEvent(wxEvent& event) override {
        // Windows of the toolkit's own (the help window) bring an icon of theirs: the program's
        // replaces it as well.
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject())) {
                top->SetIcons(icons_);
            }
        }
        return Event_Skip;
    }

private:
    wxIconBundle icons_;
};

std::unique_ptr<IconFilter> gIconFilter;

constexpr int kHelpButton = 9;

std::map<const wxWindow*, std::function<int()>> gHelpTopics;

// The topic given to the window or to the nearest window around it that has one; -1 when none.
int HelpTopicOf(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent()) {
        auto found = gHelpTopics.find(w);
        if (found != gHelpTopics.end()) return found->second();
        if (w->IsTopLevel()) break;
    }
    return -1;
}

// F1 anywhere in the program's windows.
class HelpKeyFilter : public wxEventFilter {
public:
    explicit HelpKeyFilter(std::function<void(int)> showTopic) : showTopic_(std::move(showTopic)) {}
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_CHAR_HOOK) return Event_Skip;
        auto& key = static_cast<wxKeyEvent&>(event);
        if (key.GetKeyCode() != WXK_F1 || key.HasAnyModifiers()) return Event_Skip;
        wxWindow* focus = wxWindow::FindFocus();
        if (!focus) focus = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!focus) return Event_Skip;
        if (const int topic = HelpTopicOf(focus); topic >= 0) {
            showTopic_(topic);
            return Event_Processed;
        }
        wxWindow* top = wxGetTopLevelParent(focus);
        auto* help = top ? dynamic_cast<wxButton*>(top->FindWindow(kHelpButton)) : nullptr;
        if (!help || !help->IsShown() || !help->IsEnabled()) return Event_Skip;
        wxCommandEvent click(wxEVT_BUTTON, kHelpButton);
        click.SetEventObject(help);
        help->ProcessWindowEvent(click);
        return Event_Processed;
    }

private:
    std::function<void(int)> showTopic_;
};

std::unique_ptr<HelpKeyFilter> gHelpKeyFilter;

// The toolkit's own dialogs are no windows of ours: on this toolkit they take the default icon of
// its windowing layer, found in the running process.
void SetToolkitDefaultIcon(const wxIconBundle& icons) {
#ifdef __WXGTK__
    using SetDefaultIcon = void (*)(void*);
    static auto set =
        reinterpret_cast<SetDefaultIcon>(dlsym(RTLD_DEFAULT, "gtk_window_set_default_icon"));
    if (!set || icons.IsEmpty()) return;
    const wxIcon icon = icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NEAREST_LARGER);
    if (!icon.IsOk()) return;
    static wxBitmap kept;  // the toolkit keeps a reference to its picture
    kept = wxBitmap(icon);
    set(kept.GetPixbuf());
#else
    (void)icons;
#endif
}

// What the program asked of one window's place.
struct Placement {
    wxPoint at;
    wxSize size;  // what a resizable window had when it was placed or last hidden
    bool centred = false;
    wxWeakRef<wxWindow> reference;  // forgotten when that window goes
    // The window manager's own placement and the decorations arrive within kPlacementSettlingMs
    // of the window's appearance.
    wxLongLong settleUntil = 0;
};

std::map<wxTopLevelWindow*, std::shared_ptr<Placement>> gPlacements;

wxRect CentredRect(const wxSize& size, const wxRect& over) {
    return wxRect(over.x + (over.width - size.x) / 2, over.y + (over.height - size.y) / 2, size.x,
                  size.y);
}

// Where the window belongs now: a resizable window with the size it was placed with (a window
// manager's first configure can leave it with nothing but its decorations), another with its
// present size.
wxRect Target(wxTopLevelWindow* window, const Placement& p) {
    const bool resizable = window->HasFlag(wxRESIZE_BORDER);
    const wxSize size = resizable && p.size.x > 0 ? p.size : window->GetSize();
    wxRect wanted(p.at, size);
    if (p.centred) {
        const wxWindow* reference = p.reference.get();
        const wxRect over = reference ? reference->GetScreenRect() : WorkAreaAt(p.at);
        wanted = CentredRect(size, over);
    }
    const wxRect area = WorkAreaAt(wanted.GetTopLeft() + wxPoint(wanted.width / 2, 0));
    wxRect target = ClampedToArea(wanted, area);
    if (!resizable) target.SetSize(window->GetSize());
    return target;
}

void Apply(wxTopLevelWindow* window, const Placement& p) {
    const wxRect target = Target(window, p);
    if (target.GetSize() != window->GetSize()) window->SetSize(target.GetSize());
    if (target.GetTopLeft() != window->GetPosition()) window->Move(target.GetTopLeft());
}

// The handlers that keep the placement while the window settles on the screen.
std::shared_ptr<Placement> PlacementOf(wxTopLevelWindow* window) {
    auto found = gPlacements.find(window);
    if (found != gPlacements.end()) return found->second;
    auto p = std::make_shared<Placement>();
    gPlacements[window] = p;
    window->Bind(wxEVT_SHOW, [window, p](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) {
            p->size = window->GetSize();  // a user's resize stays for the next appearance
            return;
        }
        p->settleUntil = wxGetLocalTimeMillis() + kPlacementSettlingMs;
        window->CallAfter([window, p] { Apply(window, *p); });
    });
    auto settle = [window, p](wxEvent& event) {
        event.Skip();
        if (!window->IsShown() || wxGetLocalTimeMillis() > p->settleUntil) return;
        // After the toolkit has taken the window manager's news in.
        window->CallAfter([window, p] { Apply(window, *p); });
    };
    window->Bind(wxEVT_MOVE, settle);
    window->Bind(wxEVT_SIZE, settle);
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window) gPlacements.erase(window);
    });
    return p;
}

}  // namespace

wxRect WorkAreaAt(const wxPoint& point) {
    int index = wxDisplay::GetFromPoint(point);
    if (index == wxNOT_FOUND) {
        // The nearest display: the one whose area is closest to the point.
        long best = -1;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            const wxRect r = wxDisplay(i).GetGeometry();
            const long dx = point.x < r.x ? r.x - point.x : std::max(0, point.x - r.GetRight());
            const long dy = point.y < r.y ? r.y - point.y : std::max(0, point.y - r.GetBottom());
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                index = static_cast<int>(i);
            }
        }
    }
    return wxDisplay(static_cast<unsigned>(std::max(index, 0))).GetClientArea();
}

wxRect ClampedToArea(const wxRect& window, const wxRect& area) {
    wxRect r = window;
    r.width = std::min(r.width, area.width);
    r.height = std::min(r.height, area.height);
    r.x = std::clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = std::clamp(r.y, area.y, area.y + area.height - r.height);
    return r;
}

wxRect BesideInArea(const wxRect& owner, int top, int width, int height, int minWidth,
                    const wxRect& area) {
    const int right = area.GetRight() - owner.GetRight();
    const int left = owner.x - area.x;
    wxRect r(0, top, width, height);
    if (right >= minWidth || right >= left) {
        r.width = std::min(width, std::max(right, 0));
        r.x = owner.GetRight() + 1;
    } else {
        r.width = std::min(width, left);
        r.x = owner.x - r.width;
    }
    if (r.width < minWidth) {
        r.width = std::min(width, area.width);
        r.x = area.GetRight() + 1 - r.width;
    }
    return ClampedToArea(r, area);
}

int NaturalWidth(wxWindow* window) {
    if (!window) return 0;
    int width = window->GetBestSize().x;
#ifdef __WXGTK__
    // The toolkit reports no best size for some of its own controls (the menu bar): the
    // windowing layer's own request is asked.
    using PreferredWidth = void (*)(void*, int*, int*);
    static auto preferred =
        reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    if (preferred && window->GetHandle()) {
        int least = 0, natural = 0;
        preferred(window->GetHandle(), &least, &natural);
        width = std::max(width, natural);
    }
#endif
    return width;
}

void PlaceOnScreen(wxTopLevelWindow* window, const wxPoint& at) {
    if (!window) return;
    std::shared_ptr<Placement> p = PlacementOf(window);
    p->at = at;
    p->size = window->GetSize();
    p->centred = false;
    p->reference = nullptr;
    Apply(window, *p);
}

void PlaceCentred(wxTopLevelWindow* window, const wxWindow* reference) {
    if (!window) return;
    std::shared_ptr<Placement> p = PlacementOf(window);
    p->at = reference ? reference->GetScreenRect().GetTopLeft() : window->GetPosition();
    p->size = window->GetSize();
    p->centred = true;
    p->reference = const_cast<wxWindow*>(reference);
    Apply(window, *p);
}

wxRect SettledRect(wxTopLevelWindow* window) {
    if (!window) return wxRect();
    const auto found = gPlacements.find(window);
    if (found == gPlacements.end() || wxGetLocalTimeMillis() > found->second->settleUntil)
        return window->GetRect();
    return Target(window, *found->second);
}

void ShowHiddenWindow(wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsShown()) window->Hide();
    window->Show();
}

void FitCaption(wxTopLevelWindow* window) {
    if (!window) return;
    wxFont font = window->GetFont().Bold();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 1.2);
    wxClientDC dc(window);
    dc.SetFont(font);
    // The icon and up to three buttons of the title bar, with its margins.
    const int bar = 5 * std::max(20, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, window));
    const int wanted = dc.GetTextExtent(window->GetTitle()).x + bar;
    const wxSize client = window->GetClientSize();
    if (client.x < wanted) {
        window->SetClientSize(wanted, client.y);
        window->SetMinClientSize(wxSize(wanted, window->GetMinClientSize().y));
    }
}

void KeepClientFitted(wxTopLevelWindow* window) {
    if (!window) return;
    window->Bind(wxEVT_SIZE, [window](wxSizeEvent& event) {
        event.Skip();
        wxSizer* sizer = window->GetSizer();
        if (!sizer) return;
        const wxSize need = sizer->GetMinSize();
        const wxSize have = window->GetClientSize();
        if (have.x >= need.x && have.y >= need.y) return;
        // After the toolkit has finished with this size: a new size from inside its handler
        // would be taken back.
        window->CallAfter([window, need] {
            const wxSize now = window->GetClientSize();
            window->SetClientSize(wxSize(std::max(now.x, need.x), std::max(now.y, need.y)));
        });
    });
}

void InstallProgramIcon(const wxIconBundle& icons) {
    UninstallProgramIcon();
    gIconFilter = std::make_unique<IconFilter>(icons);
    wxEvtHandler::AddFilter(gIconFilter.get());
    SetToolkitDefaultIcon(icons);
    // The windows already there.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top && top->GetIcons().IsEmpty()) top->SetIcons(icons);
    }
}

void UninstallProgramIcon() {
    if (!gIconFilter) return;
    wxEvtHandler::RemoveFilter(gIconFilter.get());
    gIconFilter.reset();
}

void InstallHelpKey(std::function<void(int topic)> showTopic) {
    UninstallHelpKey();
    gHelpKeyFilter = std::make_unique<HelpKeyFilter>(std::move(showTopic));
    wxEvtHandler::AddFilter(gHelpKeyFilter.get());
}

void UninstallHelpKey() {
    if (!gHelpKeyFilter) return;
    wxEvtHandler::RemoveFilter(gHelpKeyFilter.get());
    gHelpKeyFilter.reset();
}

void SetWindowHelpTopic(wxWindow* window, int topic) {
    SetWindowHelpTopic(window, [topic] { return topic; });
}

void SetWindowHelpTopic(wxWindow* window, std::function<int()> topicNow) {
    if (!window || !topicNow) return;
    const bool known = gHelpTopics.count(window) != 0;
    gHelpTopics[window] = std::move(topicNow);
    if (known) return;
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window) gHelpTopics.erase(window);
    });
}
