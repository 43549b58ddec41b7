// Title-block text records: loading from the settings file and the logic of their dialogs.
#include "core/title_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/program_path.h"
#include "core/settings.h"
#include "platform/profile.h"

SHTAMP3 gShtamp3{};
SHTAMP4 gShtamp4{};
SHTAMP5 gShtamp5{};
SHTAMP6 gShtamp6{};

namespace {

// Field widths in key order: left part in rows of six (7, 7, 7, 7, 11, 7) and four (15, 15, 11,
// 7) columns, then the right part.
constexpr std::uint8_t kWidths3[] = {7,  7,  7,  7,  11, 7,  7,  7,  7,  7,  11, 7,  7,  7,  7,
                                     7,  11, 7,  7,  7,  7,  7,  11, 7,  7,  7,  7,  7,  11, 7,
                                     15, 15, 11, 7,  15, 15, 11, 7,  15, 15, 11, 7,  15, 15, 11,
                                     7,  15, 15, 11, 7,  15, 15, 11, 7,  51, 51, 51, 51, 51, 30,
                                     30, 30, 30, 30, 30, 9,  9,  9,  9,  9,  9,  25, 25, 25};
constexpr std::uint8_t kWidths4[] = {7,  7, 7,  7,  11, 7, 7,  7,  7,  7,  11, 7,  7,  7,  7,  7,
                                     11, 7, 7,  7,  7,  7, 11, 7,  7,  7,  7,  7,  11, 7,  15, 15,
                                     11, 7, 15, 15, 11, 7, 15, 15, 11, 7,  15, 15, 11, 7,  15, 15,
                                     11, 7, 15, 15, 11, 7, 51, 51, 51, 30, 30, 30, 30, 30, 30, 30,
                                     30, 9, 9,  9,  9,  9, 9,  7,  5,  10, 5,  25, 25, 25};
constexpr std::uint8_t kWidths5[] = {7,  7,  7,  7,  11, 7,  7,  7,  7,  7,  11, 7,  7,  7,
                                     7,  7,  11, 7,  15, 15, 11, 7,  15, 15, 11, 7,  15, 15,
                                     11, 7,  15, 15, 11, 7,  15, 15, 11, 7,  51, 51, 51, 30,
                                     30, 30, 30, 30, 9,  9,  9,  9,  9,  9,  25, 25, 25};
constexpr std::uint8_t kWidths6[] = {7, 7, 7, 7, 11, 7, 7,  7,  7,  7, 11, 7,
                                     7, 7, 7, 7, 11, 7, 40, 40, 50, 6, 5};

template <std::size_t N>
constexpr int Sum(const std::uint8_t (&w)[N]) {
    int s = 0;
    for (std::uint8_t x : w) s += x;
    return s;
}
static_assert(Sum(kWidths3) == sizeof(SHTAMP3) && std::size(kWidths3) == 74);
static_assert(Sum(kWidths4) == sizeof(SHTAMP4) && std::size(kWidths4) == 78);
static_assert(Sum(kWidths5) == sizeof(SHTAMP5) && std::size(kWidths5) == 55);
static_assert(Sum(kWidths6) == sizeof(SHTAMP6) && std::size(kWidths6) == 23);

const ShtampForm kForms[] = {
    {3, "SHTAMP3", 74, 1200, 11, 31, kWidths3, reinterpret_cast<char*>(&gShtamp3)},
    {4, "SHTAMP4", 78, 1300, 27, 29, kWidths4, reinterpret_cast<char*>(&gShtamp4)},
    {5, "SHTAMP5", 55, 1400, 28, 33, kWidths5, reinterpret_cast<char*>(&gShtamp5)},
    {6, "SHTAMP6", 23, 1100, 32, 34, kWidths6, reinterpret_cast<char*>(&gShtamp6)},
};

std::string SettingsPath() { return GetProgramPath(kSettingsFile); }

std::string Key(int n) { return "Text" + std::to_string(n); }

// Text into field n, cut to the width less one.
void SetField(const ShtampForm& form, int n, const std::string& text) {
    const std::size_t room = form.widths[n - 1] - 1u;
    char* field = ShtampField(form, n);
    const std::size_t len = std::min(room, std::strlen(text.c_str()));
    std::memcpy(field, text.data(), len);
    field[len] = '\0';
}

// Key TextN of the form's section into field N (default " ": a missing key leaves it empty).
void ReadField(const ShtampForm& form, int n, const std::string& ini) {
    SetField(form, n, ProfileGetString(form.section, Key(n), " ", ini, form.widths[n - 1] - 1u));
}

void LoadForm(const ShtampForm& form) {
    const std::string ini = SettingsPath();
    for (int n = 1; n <= form.fieldCount; ++n) ReadField(form, n, ini);
}

}  // namespace

const ShtampForm* FindShtampForm(int form) {
    for (const ShtampForm& f : kForms)
        if (f.form == form) return &f;
    return nullptr;
}

char* ShtampField(const ShtampForm& form, int n) {
    int offset = 0;
    for (int i = 1; i < n; ++i) offset += form.widths[i - 1];
    return form.record + offset;
}

void LoadShtamp3Texts(std::int32_t totalSheets) {
    const ShtampForm& form = *FindShtampForm(3);
    const std::string ini = SettingsPath();
    for (int n = 1; n <= 69; ++n) ReadField(form, n, ini);
    std::snprintf(gShtamp3.Text70, sizeof gShtamp3.Text70, "1");
    std::snprintf(gShtamp3.Text71, sizeof gShtamp3.Text71, "%hd", static_cast<short>(totalSheets));
    for (int n = 72; n <= 74; ++n) ReadField(form, n, ini);
}

void LoadShtamp4Texts() { LoadForm(*FindShtampForm(4)); }
void LoadShtamp5Texts() { LoadForm(*FindShtampForm(5)); }
void LoadShtamp6Texts() { LoadForm(*FindShtampForm(6)); }

void LoadShtampTexts(std::int32_t totalSheets) {
    LoadShtamp3Texts(totalSheets);
    LoadShtamp4Texts();
    LoadShtamp5Texts();
    LoadShtamp6Texts();
}

std::vector<std::string> LoadShtampSettingsDialog(const ShtampForm& form) {
    if (form.form == 6) {
        const std::string ini = SettingsPath();
        for (int n = 1; n <= 19; ++n) ReadField(form, n, ini);
        ReadField(form, 22, ini);
        for (int n : {20, 21, 23}) SetField(form, n, " ");
    } else {
        LoadForm(form);
    }
    return ShtampDialogTexts(form);
}

std::vector<std::string> ShtampDialogTexts(const ShtampForm& form) {
    std::vector<std::string> texts;
    texts.reserve(form.fieldCount);
    for (int n = 1; n <= form.fieldCount; ++n) texts.emplace_back(ShtampField(form, n));
    return texts;
}

void StoreShtampDialog(const ShtampForm& form, const std::vector<std::string>& edits,
                       bool settingsDialog) {
    for (int n = 1; n <= form.fieldCount; ++n) {
        SetField(form, n, static_cast<std::size_t>(n) <= edits.size() ? edits[n - 1] : "");
    }
    if (!settingsDialog) return;
    // The results of the writes are not used: a settings file that cannot be written keeps its
    // texts while the record holds the new ones.
    const std::string ini = SettingsPath();
    for (int n = 1; n <= form.fieldCount; ++n) {
        ProfileWriteString(form.section, Key(n), ShtampField(form, n), ini);
    }
}
