// The read-only text window of the program.
#include "platform/wx/text_window.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/paths.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"

namespace {

constexpr int kColumns = 82;  // the messages file's 78 characters and a margin
constexpr int kLines = 30;

// The open windows by path, exactly as the caller wrote it: two spellings of one file get two
// windows. The pointers do not own the windows.
std::map<std::string, wxFrame*> gWindows;

bool ReadText(const std::string& path, wxString& text) {
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Lines end with CR LF in the file; the window wants LF alone.
    std::string lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // "a\r\nb" becomes "a\nb"; a CR with no LF after it, also at the very end, is kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        lines += bytes[i];
    }
    text = ToWx(lines);
    return true;
}

class TextFileWindow : public wxFrame {
public:
    // The frame has no parent, so it does not close with `owner`, which serves only for the
    // placement.
    TextFileWindow(wxWindow* owner, const std::string& path, const wxString& caption)
        : wxFrame(nullptr, wxID_ANY, caption), path_(path) {
        auto* panel = new wxPanel(this);
        text_ = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
        wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
        text_->SetFont(font);
        auto* close = new wxButton(panel, wxID_CLOSE, wxString::FromUTF8("Закрыть"));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text_, 1, wxEXPAND | wxALL, 6);
        sizer->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 6);
        panel->SetSizer(sizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(panel, 1, wxEXPAND);
        SetSizer(frameSizer);
        // Room for a whole line of the file and a screenful of lines.
        const wxSize cell = text_->GetTextExtent("M");
        // With a character cell of 8 by 16 pixels this asks for 656 plus the scroll bar by 480.
        // The font must be set before the cell is measured.
        text_->SetInitialSize(wxSize(
            cell.x * kColumns + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X), cell.y * kLines));
        Fit();
        close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
        // Escape is caught before the text control sees it; other keys are passed on, so scrolling
        // and copying still work.
        text_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_ESCAPE) {
                Close();
                return;
            }
            e.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
        Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
            e.Skip();
            // Destroy events of child windows climb up to the frame too, and those must not take
            // its entry out.
            if (e.GetEventObject() == this) gWindows.erase(path_);
        });
        PlaceCentred(this, owner);
    }

    void SetText(const wxString& text) {
        // ChangeValue sends no text event. The position then goes back to the top, so a file read
        // anew is shown from its first line.
        text_->ChangeValue(text);
        text_->SetInsertionPoint(0);
        text_->ShowPosition(0);
    }

private:
    std::string path_;
    wxTextCtrl* text_;
};

}  // namespace

bool ShowTextFileWindow(wxWindow* owner, const std::string& path, const std::string& caption) {
    wxString text;
    // Read before the map is touched, so a failure adds no entry and leaves an open window with
    // its old text.
    if (!ReadText(path, text)) return false;
    // A path not seen before gets a null entry here, and the reference lets the new window be
    // stored straight into it. The caption counts only at that first creation.
    wxFrame*& window = gWindows[path];
    if (!window) window = new TextFileWindow(owner, path, ToWx(caption));
    static_cast<TextFileWindow*>(window)->SetText(text);
    window->Show();
    window->Raise();
    return true;
}

wxFrame* FindTextFileWindow(const std::string& path) {
    // Looked up with find, since indexing would add a null entry for a path with no window.
    auto found = gWindows.find(path);
    return found == gWindows.end() ? nullptr : found->second;
}

void CloseTextFileWindows() {
    std::vector<wxFrame*> windows;
    // The pointers are copied and the map emptied before anything is destroyed, because each
    // window's destroy handler erases from gWindows and would upset a loop over it.
    for (const auto& entry : gWindows) windows.push_back(entry.second);
    gWindows.clear();
    for (wxFrame* window : windows) window->Destroy();
}
