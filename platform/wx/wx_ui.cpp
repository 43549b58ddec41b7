// The Ui over wxWidgets.
#include "platform/wx/wx_ui.h"

#include <unistd.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/msgdlg.h>
// clang-format off
// The generic box builds on the declarations of the toolkit's own.
#include <wx/generic/msgdlgg.h>
// clang-format on
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/translation.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/wx/text_window.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"

namespace {

long BoxStyle(BoxIcon icon, BoxButtons buttons) {
    long style = 0;
    switch (buttons) {
        case BoxButtons::Ok:
            style = wxOK;
            break;
        case BoxButtons::OkCancel:
        case BoxButtons::RetryCancel:
            style = wxOK | wxCANCEL;
            break;
        case BoxButtons::YesNo:
            style = wxYES_NO;
            break;
        case BoxButtons::YesNoNoFirst:
            style = wxYES_NO | wxNO_DEFAULT;
            break;
        case BoxButtons::YesNoCancel:
            style = wxYES_NO | wxCANCEL;
            break;
    }
    switch (icon) {
        case BoxIcon::None:
            style |= wxICON_NONE;
            break;
        case BoxIcon::Stop:
            style |= wxICON_ERROR;
            break;
        case BoxIcon::Question:
            style |= wxICON_QUESTION;
            break;
        case BoxIcon::Warning:
            style |= wxICON_WARNING;
            break;
        case BoxIcon::Information:
            style |= wxICON_INFORMATION;
            break;
    }
    return style;
}

wxFont FontFromLogFont(const LOGFONT& lf) {
    wxFontInfo info(wxSize(0, lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight));
    info.FaceName(ToWx(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName))))
        .Italic(lf.lfItalic != 0)
        .Underlined(lf.lfUnderline != 0)
        .Strikethrough(lf.lfStrikeOut != 0);
    wxFont font(info);
    if (lf.lfWeight > 0) font.SetNumericWeight(lf.lfWeight);
    return font;
}

void LogFontFromFont(const wxFont& font, LOGFONT& lf) {
    wxSize pixels = font.GetPixelSize();
    if (pixels.y > 0) lf.lfHeight = -pixels.y;
    lf.lfWidth = 0;
    lf.lfWeight = font.GetNumericWeight();
    lf.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
    lf.lfUnderline = font.GetUnderlined() ? 1 : 0;
    lf.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    std::string face = FromWx(font.GetFaceName());
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
}

// A chooser of the toolkit at a size the work area holds, centred over its owner: the toolkit's
// own choice of size runs off a smaller screen.
void FitChooserOnScreen(wxTopLevelWindow& chooser, wxWindow* owner) {
    const wxRect area = WorkAreaAt(owner ? owner->GetScreenRect().GetTopLeft() : wxPoint(0, 0));
    const wxSize size(std::min(760, area.width * 9 / 10), std::min(560, area.height * 9 / 10));
    chooser.SetSize(size);
    PlaceCentred(&chooser, owner);
}

// A program named by a path, or found along PATH, that may be run.
bool IsRunnable(const std::filesystem::path& program) {
    std::error_code ec;
    auto runnable = [&](const std::filesystem::path& p) {
        return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
    };
    if (program.empty()) return false;
    if (program.has_parent_path()) return runnable(program);
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (runnable(std::filesystem::path(folder.empty() ? "." : folder) / program)) return true;
        start = end + 1;
    }
    return false;
}

// The message that refuses a chosen name CP1251 cannot hold.
constexpr int kMsgPathOutsideCodePage = 90510;
// The caption of the program's boxes: its name.
constexpr int kProductName = 1;

// A chosen file or folder whose name the program's CP1251 paths can hold; any other is refused
// with a box that names it as the chooser gave it, and the chooser opens again.
bool AcceptChosenPath(wxWindow* owner, const wxString& chosen) {
    const wxScopedCharBuffer utf8 = chosen.ToUTF8();
    if (HoldsInCp1251(std::string_view(utf8.data(), utf8.length()))) return true;
    wxGenericMessageDialog box(owner, ToWx(Str(kMsgPathOutsideCodePage)) + "\n" + chosen,
                               ToWx(Str(kProductName)), wxOK | wxICON_ERROR);
    box.ShowModal();
    return false;
}

// The toolkit's print dialog offers a preview, which it can only show for a job it draws itself:
// for the printer chosen ahead of the job it stays empty. While the dialog is open, its preview
// is taken away once the dialog is there (the dialog is the toolkit's own, found in the running
// process among its windows).
class PrintPreviewHider : public wxTimer {
public:
    PrintPreviewHider() { Start(20); }
    void Notify() override {
#ifdef __WXGTK__
        struct List {
            void* data;
            List* next;
            List* prev;
        };
        using Toplevels = List* (*)();
        using FreeList = void (*)(List*);
        using TypeFromName = unsigned long (*)(const char*);
        using IsA = int (*)(void*, unsigned long);
        using GetCaps = unsigned (*)(void*);
        using SetCaps = void (*)(void*, unsigned);
        static auto toplevels =
            reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
        static auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
        static auto typeFromName =
            reinterpret_cast<TypeFromName>(dlsym(RTLD_DEFAULT, "g_type_from_name"));
        static auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        static auto getCaps = reinterpret_cast<GetCaps>(
            dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_manual_capabilities"));
        static auto setCaps = reinterpret_cast<SetCaps>(
            dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_set_manual_capabilities"));
        if (!toplevels || !freeList || !typeFromName || !isA || !getCaps || !setCaps) {
            Stop();
            return;
        }
        const unsigned long dialogType = typeFromName("GtkPrintUnixDialog");
        if (dialogType == 0) return;  // not made yet
        constexpr unsigned kPreview = 1u << 7;  // GTK_PRINT_CAPABILITY_PREVIEW
        List* windows = toplevels();
        for (List* w = windows; w; w = w->next) {
            if (!w->data || !isA(w->data, dialogType)) continue;
            const unsigned caps = getCaps(w->data);
            if (caps & kPreview) setCaps(w->data, caps & ~kPreview);
            hidden = true;
        }
        freeList(windows);
        if (hidden) Stop();
#else
        Stop();
#endif
    }
    bool hidden = false;
};

}  // namespace

WxUi::WxUi() = default;
WxUi::~WxUi() = default;

int WxUi::MessageBox(WindowRef owner, const std::string& text, const std::string& caption,
                     BoxIcon icon, BoxButtons buttons) {
    // The toolkit's own box is left to the window manager, which gives it a minimise button; the
    // program's box is a dialog of the program, with a close button only.
    wxGenericMessageDialog dialog(AsWindow(owner), ToWx(text), ToWx(caption),
                                  BoxStyle(icon, buttons));
    // The buttons speak the program's language whatever the desktop's.
    const wxString yes = wxString::FromUTF8("Да"), no = wxString::FromUTF8("Нет");
    const wxString cancel = wxString::FromUTF8("Отмена");
    switch (buttons) {
        case BoxButtons::RetryCancel:
            dialog.SetOKCancelLabels(wxString::FromUTF8("Повтор"), cancel);
            break;
        case BoxButtons::OkCancel:
            dialog.SetOKCancelLabels("OK", cancel);
            break;
        case BoxButtons::YesNo:
        case BoxButtons::YesNoNoFirst:
            dialog.SetYesNoLabels(yes, no);
            break;
        case BoxButtons::YesNoCancel:
            dialog.SetYesNoCancelLabels(yes, no, cancel);
            break;
        case BoxButtons::Ok:
            break;
    }
    switch (dialog.ShowModal()) {
        case wxID_OK:
            return buttons == BoxButtons::RetryCancel ? IDRETRY : IDOK;
        case wxID_YES:
            return IDYES;
        case wxID_NO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

bool WxUi::ChooseFile(WindowRef owner, const FileChoice& choice, std::string& path) {
    wxString wildcard;
    for (const auto& [description, pattern] : choice.filters) {
        if (!wildcard.empty()) wildcard += "|";
        // The toolkit matches patterns by case on this platform: offer both spellings.
        wxString p = ToWx(pattern);
        wxString both = p.Lower() == p.Upper() ? p : p.Lower() + ";" + p.Upper();
        wildcard += ToWx(description) + "|" + both;
    }
    if (wildcard.empty()) wildcard = "*";
    long style = choice.save ? wxFD_SAVE : wxFD_OPEN;
    if (choice.save && choice.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (!choice.save && choice.mustExist) style |= wxFD_FILE_MUST_EXIST;
    wxString folder = PathToWx(choice.folder);
    wxString name = PathToWx(choice.fileName);
    for (;;) {
        wxFileDialog dialog(AsWindow(owner), ToWx(choice.title), folder, name, wildcard, style);
        FitChooserOnScreen(dialog, AsWindow(owner));
        if (dialog.ShowModal() != wxID_OK) return false;
        wxFileName chosen(dialog.GetPath());
        if (choice.save && !choice.defaultExt.empty() && !chosen.HasExt()) {
            chosen.SetExt(ToWx(choice.defaultExt));
        }
        if (AcceptChosenPath(AsWindow(owner), chosen.GetFullPath())) {
            path = PathFromWx(chosen.GetFullPath());
            return true;
        }
        // Where the user was, with the refused name to mend.
        folder = chosen.GetPath();
        name = chosen.GetFullName();
    }
}

bool WxUi::ChooseFolder(WindowRef owner, const std::string& title, std::string& folder) {
    wxString start = PathToWx(folder);
    for (;;) {
        wxDirDialog dialog(AsWindow(owner), ToWx(title), start);
        FitChooserOnScreen(dialog, AsWindow(owner));
        if (dialog.ShowModal() != wxID_OK) return false;
        if (AcceptChosenPath(AsWindow(owner), dialog.GetPath())) {
            folder = PathFromWx(dialog.GetPath());
            return true;
        }
        // In the folder that holds the refused one.
        start = wxFileName(dialog.GetPath()).GetPath();
    }
}

bool WxUi::ChooseColour(WindowRef owner, COLORREF& colour) {
    wxColourData data;
    data.SetColour(wxColour(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)));
    wxColourDialog dialog(AsWindow(owner), &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    wxColour c = dialog.GetColourData().GetColour();
    colour = MakeColor(c.Red(), c.Green(), c.Blue());
    return true;
}

bool WxUi::ChooseFont(WindowRef owner, LOGFONT& font, COLORREF& colour) {
    wxFontData data;
    data.SetInitialFont(FontFromLogFont(font));
    data.SetColour(wxColour(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)));
    wxFontDialog dialog(AsWindow(owner), data);
    if (dialog.ShowModal() != wxID_OK) return false;
    LogFontFromFont(dialog.GetFontData().GetChosenFont(), font);
    wxColour c = dialog.GetFontData().GetColour();
    if (c.IsOk()) colour = MakeColor(c.Red(), c.Green(), c.Blue());
    return true;
}

std::unique_ptr<PrinterSettings> WxUi::ChoosePrinter(WindowRef owner, int pageCount) {
    wxPrintDialogData data;  // the default printer each time
    data.EnableSelection(false);
    data.EnablePageNumbers(false);
    // The job's pages, as the dialog shows them; the program prints what the user chose in its
    // own dialog, in this range.
    const int pages = std::max(pageCount, 1);
    data.SetMinPage(1);
    data.SetMaxPage(pages);
    data.SetFromPage(1);
    data.SetToPage(pages);
    wxPrintDialog dialog(AsWindow(owner), &data);
    PrintPreviewHider hider;
    if (dialog.ShowModal() != wxID_OK) return nullptr;
    auto settings = std::make_unique<WxPrinterSettings>();
    settings->printData = dialog.GetPrintDialogData().GetPrintData();
    settings->printerName = FromWx(settings->printData.GetPrinterName());
    settings->landscape = settings->printData.GetOrientation() == wxLANDSCAPE;
    wxSize tenths(2100, 2970);
    if (wxThePrintPaperDatabase) {
        if (wxPrintPaperType* paper =
                wxThePrintPaperDatabase->FindPaperType(settings->printData.GetPaperId())) {
            tenths = paper->GetSize();
        }
    }
    settings->paperWidthMm = tenths.x / 10;
    settings->paperHeightMm = tenths.y / 10;
    return settings;
}

void WxUi::BeginBusy() { wxBeginBusyCursor(); }

void WxUi::EndBusy() {
    if (wxIsBusy()) wxEndBusyCursor();
}

namespace {

// The message of the help window: the book is missing or damaged.
constexpr int kMsgHelpMissing = 90500;

// The help book lives beside the program in the folder "help": "Zembral.hlp" asked for by the
// windows becomes help/Zembral.hhp, the book's project with its contents and topic numbers.
wxString HelpProjectFor(const std::string& helpFile) {
    const std::filesystem::path file(helpFile);
    std::filesystem::path project = file.parent_path() / "help" / file.filename();
    project.replace_extension(".hhp");
    return PathToWx(project.string());
}

// The [MAP] section of the book's project: "number=page" lines, several numbers may name one page.
std::map<int, std::string> ReadHelpMap(const wxString& project) {
    std::map<int, std::string> pages;
    std::ifstream in(FsPath(PathFromWx(project)));
    std::string line;
    bool inMap = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            inMap = line == "[MAP]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inMap || eq == std::string::npos) continue;
        char* end = nullptr;
        const long topic = std::strtol(line.c_str(), &end, 10);
        if (end != line.c_str() + eq) continue;
        pages[static_cast<int>(topic)] = line.substr(eq + 1);
    }
    return pages;
}

}  // namespace

void WxUi::ShowHelp(const std::string& helpBook, int topic) {
    const bool opening = !help_ || helpBook_ != helpBook || !help_->GetFrame();
    if (!help_ || helpBook_ != helpBook) {
        help_.reset();
        helpBook_.clear();
        const wxString project = HelpProjectFor(helpBook);
        auto controller = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
        if (!wxFileName::FileExists(project) || !controller->AddBook(wxFileName(project))) {
            MessageBox(nullptr, std::string(Str(kMsgHelpMissing)) + "\n" + PathFromWx(project),
                       Str(kProductName), BoxIcon::Stop, BoxButtons::Ok);
            return;
        }
        help_ = std::move(controller);
        helpBook_ = helpBook;
        helpPages_ = ReadHelpMap(project);
    }
    // A topic the book does not know opens the contents rather than nothing.
    const auto page = helpPages_.find(topic);
    const auto display = [&] {
        if (topic == 0 || page == helpPages_.end() ||
            !help_->Display(wxString::FromUTF8(page->second))) {
            help_->DisplayContents();
        }
    };
    display();
    // The help window opens large enough for a page's tables and stays inside the screen, as the
    // other windows of the program.
    if (wxFrame* frame = help_->GetFrame()) {
        if (opening) {
            const wxRect area = WorkAreaAt(frame->GetPosition());
            frame->SetSize(std::min(960, area.width * 9 / 10), std::min(720, area.height * 9 / 10));
            // The page flows anew in the larger window: it is shown again, so that it opens at
            // its part as it now lies.
            display();
        }
        PlaceOnScreen(frame, frame->GetPosition());
    }
}

bool WxUi::StartProgram(const std::vector<std::string>& argv) {
    // The child reports a failed start only to itself: a program that cannot be found or run is
    // caught here.
    if (argv.empty() || !IsRunnable(FsPath(argv[0]))) return false;
    std::vector<wxString> args;
    args.reserve(argv.size());
    for (const std::string& arg : argv) args.push_back(PathToWx(arg));
    std::vector<const wxChar*> pointers;
    for (const wxString& a : args) pointers.push_back(a.wc_str());
    pointers.push_back(nullptr);
    return wxExecute(const_cast<wxChar**>(pointers.data()), wxEXEC_ASYNC) > 0;
}

bool WxUi::ShowTextFile(WindowRef owner, const std::string& path, const std::string& caption,
                        int helpTopic) {
    if (!ShowTextFileWindow(AsWindow(owner), path, caption)) return false;
    SetWindowHelpTopic(FindTextFileWindow(path), helpTopic);
    return true;
}

bool UseToolkitLanguage(const char* language) {
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxString::FromUTF8(language));
    const bool found = translations->AddStdCatalog();
    wxTranslations::Set(translations);  // owned by the toolkit from here on
    return found;
}
