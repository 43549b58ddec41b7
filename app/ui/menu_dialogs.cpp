// The modal dialogs of the main menu over wx.
#include "app/ui/menu_dialogs.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/menu_dialogs.h"
#include "app/startup.h"
#include "app/ui/app_startup.h"
#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/title_texts.h"
#include "core/ui/window_helpers.h"
#include "platform/string_table.h"
#include "platform/wx/top_windows.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_ui.h"

const OwnerDrawItem gOwnerDrawMenu[11] = {
    {3008, 4000, 300}, {3009, 4001, 301}, {3010, 4002, 302}, {3011, 4003, 303},
    {3012, 4004, 304}, {3013, 4005, 305}, {3024, 128, 319},  {3025, 129, 320},
    {3001, 101, 321},  {3002, 102, 322},  {3003, 103, 323},
};

namespace {

constexpr const char* kHelpFile = "Zembral.hlp";
constexpr int kNoShtampTemplateText = 20011;  // "В файле ресурсов %s нет окна \"%s\": ..."

// Help topics of the dialogs.
constexpr int kHelpIdentif = 8;
constexpr int kHelpViewer = 9;
constexpr int kHelpWorkDirs = 7;
constexpr int kHelpSreda = 37;

void ShowHelpTopic(int topic) { GetUi().ShowHelp(GetProgramPath(kHelpFile), topic); }

class IdentifDlg : public MenuDialogBase {
protected:
    bool OnOk() override {
        std::array<std::string, 5> edits;
        for (int i = 0; i < 5; ++i) edits[i] = FieldText(201 + i);
        StoreIdentif(edits);
        return true;
    }
};

class ErrorResDlg : public MenuDialogBase {
protected:
    bool OnOk() override {
        StoreViewer(FieldText(104, 80));
        return true;
    }
    void OnOtherButton(int id) override {
        std::string path;
        if (id == 105 && BrowseViewer(AsRef(this), path)) SetFieldText(104, path);
    }
};

class SelWorkDirDlg : public MenuDialogBase {
protected:
    bool OnOk() override {
        // One byte past the room, so that a folder too long for the program is refused.
        return StoreWorkDirs(FieldText(10, kMaxPath), FieldText(11, kMaxPath));
    }
    void OnOtherButton(int id) override {
        if (id != 12 && id != 13) return;
        const int edit = id == 12 ? 10 : 11;
        std::string folder = FieldText(edit, kMaxPath - 1);
        if (BrowseFolder(AsRef(this), folder, id == 12)) SetFieldText(edit, folder);
    }
};

class SredaDlg : public MenuDialogBase {
public:
    void Fill(const SredaValues& v) {
        const bool checks[5] = {v.autoLoad, v.autoArm, v.d12, v.beamUp, v.dopShtamp};
        for (int i = 0; i < 5; ++i) {
            if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kSredaChecks[i])))
                box->SetValue(checks[i]);
        }
        for (int i = 0; i < 6; ++i) SetFieldText(kSredaEdits[i], v.numbers[i]);
    }

protected:
    bool OnOk() override {
        SredaValues v;
        bool* checks[5] = {&v.autoLoad, &v.autoArm, &v.d12, &v.beamUp, &v.dopShtamp};
        for (int i = 0; i < 5; ++i) {
            auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kSredaChecks[i]));
            *checks[i] = box && box->GetValue();
        }
        for (int i = 0; i < 6; ++i) v.numbers[i] = FieldText(kSredaEdits[i], 255);
        StoreSreda(v);
        return true;
    }
};

// A title-block dialog of either family.
class ShtampDlg : public MenuDialogBase {
public:
    ShtampDlg(const ShtampForm& form, bool settings) : form_(form), settings_(settings) {}
    void Fill() {
        std::vector<std::string> texts =
            settings_ ? LoadShtampSettingsDialog(form_) : ShtampDialogTexts(form_);
        for (int n = 1; n <= form_.fieldCount; ++n) {
            SetFieldText(form_.editBase + n, texts[n - 1]);
            // Each cell of the picture says what it holds.
            if (wxWindow* edit = FindWindow(form_.editBase + n)) {
                edit->SetToolTip(ToWx(ShtampFieldLabel(form_.form, n)));
            }
        }
        // The room a text box keeps around its text is known once the box is on the screen.
        Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown() && !widened_) {
                widened_ = true;
                CallAfter([this] { WidenForCaptions(); });
            }
        });
    }

protected:
    bool OnOk() override {
        std::vector<std::string> edits;
        for (int n = 1; n <= form_.fieldCount; ++n)
            edits.push_back(FieldText(form_.editBase + n, form_.widths[n - 1] - 1u));
        StoreShtampDialog(form_, edits, settings_);
        return true;
    }

private:
    // The picture of the title block as wide as its standard captions need here ("Кол.уч",
    // "Стадия", "Листов" whole in their cells; a text box takes room of its own around its
    // text): every cell keeps its place and share of the picture, all grown by one factor, as
    // far as the screen allows.
    void WidenForCaptions() {
        double factor = 1.0;
        for (int n = 1; n <= form_.fieldCount; ++n) {
            const char* caption = StandardShtampCaption(form_.form, n);
            auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(form_.editBase + n));
            if (!caption || !edit || !edit->IsShown() || edit->GetSize().x <= 0) continue;
            const int need = edit->GetSizeFromTextSize(edit->GetTextExtent(ToWx(caption)).x).x;
            factor = std::max(factor, static_cast<double>(need) / edit->GetSize().x);
        }
        wxWindow* picture = FindWindow("SHTAMP_PANEL");
        if (factor <= 1.0 || !picture) return;
        const int room = WorkAreaAt(GetPosition()).width * 9 / 10;
        factor = std::min(factor, static_cast<double>(room) / std::max(picture->GetSize().x, 1));
        if (factor <= 1.0) return;
        // Both edges of a cell move, so that cells side by side stay side by side.
        const auto scaled = [factor](int x) { return static_cast<int>(std::lround(x * factor)); };
        for (wxWindow* cell : picture->GetChildren()) {
            const wxRect r = cell->GetRect();
            const int left = scaled(r.x);
            cell->SetSize(left, r.y, scaled(r.x + r.width) - left, r.height);
        }
        const int grown = scaled(picture->GetSize().x) - picture->GetSize().x;
        picture->SetSize(picture->GetSize().x + grown, picture->GetSize().y);
        SetClientSize(GetClientSize().x + grown, GetClientSize().y);
        CenterWindow(nullptr, this);
    }

    const ShtampForm& form_;
    bool settings_;
    bool widened_ = false;
};

int RunShtamp(wxWindow* owner, int form, bool settings) {
    const ShtampForm* f = FindShtampForm(form);
    if (!f) return -1;
    ShtampDlg dialog(*f, settings);
    const std::string name = std::string(settings ? "SHTAMP" : "DSHTAMP") + std::to_string(form);
    if (!dialog.Load(owner, name.c_str(), settings ? f->settingsHelp : f->drawingsHelp)) {
        // The drawings window's command repaints and goes on: the user learns why nothing opened.
        if (!settings) {
            char text[512];
            std::snprintf(text, sizeof text, Str(kNoShtampTemplateText), LangModulePath().c_str(),
                          name.c_str());
            ErrorBox(AsRef(owner), text);
        }
        return -1;
    }
    dialog.Fill();
    return dialog.ShowModal();
}

}  // namespace

bool MenuDialogBase::Load(wxWindow* owner, const char* name, int helpTopic) {
    {
        wxLogNull quiet;  // a missing template is the caller's to report
        if (!gLangDll || !gLangDll->LoadDialog(this, owner, name)) return false;
    }
    helpTopic_ = helpTopic;
    Bind(wxEVT_BUTTON, &MenuDialogBase::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &MenuDialogBase::OnCloseBox, this);
    SetEscapeId(IDCANCEL);
    SetAffirmativeId(wxID_NONE);
    // Templates laid out by positions: each panel takes the room of its controls.
    if (!GetSizer()) {
        for (wxWindow* child : GetChildren()) {
            child->Fit();
            child->SetSize(child->GetSize() + wxSize(4, 6));
        }
    }
    Fit();
    CenterWindow(nullptr, this);
    return true;
}

std::string MenuDialogBase::FieldText(int id, std::size_t max) const {
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    if (!edit) return "";
    return FromWx(edit->GetValue()).substr(0, max);
}

void MenuDialogBase::SetFieldText(int id, const std::string& text) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) edit->ChangeValue(ToWx(text));
}

void MenuDialogBase::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == IDOK) {
        if (OnOk()) EndModal(IDOK);
    } else if (id == IDCANCEL) {
        EndModal(IDCANCEL);
    } else if (id == 9) {
        ShowHelpTopic(helpTopic_);
    } else {
        OnOtherButton(id);
    }
}

void MenuDialogBase::OnCloseBox(wxCloseEvent&) { EndModal(IDCANCEL); }

int IdentifDlgProc(wxWindow* owner) {
    IdentifDlg dialog;
    if (!dialog.Load(owner, "IDENTIF", kHelpIdentif)) return -1;
    std::array<std::string, 5> texts = IdentifTexts();
    for (int i = 0; i < 5; ++i) dialog.SetFieldText(201 + i, texts[i]);
    return dialog.ShowModal();
}

int ErrorResDlgProc(wxWindow* owner) {
    ErrorResDlg dialog;
    if (!dialog.Load(owner, "ERROR_RES", kHelpViewer)) return -1;
    dialog.SetFieldText(104, ViewerText());
    return dialog.ShowModal();
}

int SelWorkDirDlgProc(wxWindow* owner) {
    SelWorkDirDlg dialog;
    if (!dialog.Load(owner, "SELWORKDIR", kHelpWorkDirs)) return -1;
    dialog.SetFieldText(10, WorkDirText(gWorkDirInput));
    dialog.SetFieldText(11, WorkDirText(gWorkDirOutput));
    return dialog.ShowModal();
}

int DlgSreda(wxWindow* owner) {
    SredaDlg dialog;
    if (!dialog.Load(owner, "SREDA", kHelpSreda)) return -1;
    dialog.Fill(LoadSreda());
    return dialog.ShowModal();
}

int AboutDlgProc(wxWindow* owner) {
    // Both buttons carry id 1; the close box ends it with 1 as well.
    wxDialog dialog;
    if (!gLangDll || !gLangDll->LoadDialog(&dialog, owner, "About")) return -1;
    dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& e) { dialog.EndModal(e.GetId()); });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog](wxCloseEvent&) { dialog.EndModal(IDOK); });
    dialog.SetEscapeId(wxID_NONE);
    dialog.Fit();
    CenterWindow(nullptr, &dialog);
    return dialog.ShowModal();
}

int DlgShtamp3(wxWindow* owner) { return RunShtamp(owner, 3, true); }
int DlgShtamp4(wxWindow* owner) { return RunShtamp(owner, 4, true); }
int DlgShtamp5(wxWindow* owner) { return RunShtamp(owner, 5, true); }
int DlgShtamp6(wxWindow* owner) { return RunShtamp(owner, 6, true); }
int DlgDShtamp3(wxWindow* owner) { return RunShtamp(owner, 3, false); }
int DlgDShtamp4(wxWindow* owner) { return RunShtamp(owner, 4, false); }
int DlgDShtamp5(wxWindow* owner) { return RunShtamp(owner, 5, false); }
int DlgDShtamp6(wxWindow* owner) { return RunShtamp(owner, 6, false); }

int FindOwnerDrawMenuItem(int command) {
    for (int i = 0; i < 11; ++i)
        if (gOwnerDrawMenu[i].command == command) return i;
    return -1;
}

void MakeMenuOwnerDraw(wxMenuBar* menu) {
    if (!menu) return;
    for (const OwnerDrawItem& row : gOwnerDrawMenu) {
        wxMenu* parent = nullptr;
        wxMenuItem* item = menu->FindItem(row.command, &parent);
        if (!item || !parent) continue;
        wxBitmap picture = LoadModuleBitmap(row.bitmapId);
        if (!picture.IsOk()) continue;
        // An item takes its picture while it is out of its menu (the toolkits draw a picture
        // only for items that had it when they were added).
        size_t pos = 0;
        for (const wxMenuItem* it : parent->GetMenuItems()) {
            if (it == item) break;
            ++pos;
        }
        const bool enabled = item->IsEnabled();
        parent->Remove(item);
        item->SetBitmap(picture);
        parent->Insert(pos, item);
        item->Enable(enabled);
    }
}
