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

// Key TextN of the form's section into field N; a missing key gives the field's standard caption,
// or leaves it empty where the field has none (the default " " loses its blank).
void ReadField(const ShtampForm& form, int n, const std::string& ini) {
    const char* caption = StandardShtampCaption(form.form, n);
    const std::string byDefault = caption ? caption : " ";
    SetField(form, n,
             ProfileGetString(form.section, Key(n), byDefault, ini, form.widths[n - 1] - 1u));
}

void LoadForm(const ShtampForm& form) {
    const std::string ini = SettingsPath();
    for (int n = 1; n <= form.fieldCount; ++n) ReadField(form, n, ini);
}

}  // namespace

const char* StandardShtampCaption(int form, int n) {
    // The caption row of the changes part (its lowest row of six cells), the roles of the rows
    // of four cells, and the captions of the stage and sheet cells, in CP1251.
    struct Caption {
        int form, field;
        const char* text;
    };
    static const Caption kCaptions[] = {
        // Forms 3 and 4: five rows of six cells, six rows of four.
        {3, 25, "\xC8\xE7\xEC."}, {3, 26, "\xCA\xEE\xEB.\xF3\xF7"}, {3, 27, "\xCB\xE8\xF1\xF2"},
        {3, 28, "\xB9 \xE4\xEE\xEA."}, {3, 29, "\xCF\xEE\xE4\xEF."}, {3, 30, "\xC4\xE0\xF2\xE0"},
        {3, 31, "\xD0\xE0\xE7\xF0\xE0\xE1."}, {3, 35, "\xCF\xF0\xEE\xE2."},
        {3, 47, "\xCD.\xEA\xEE\xED\xF2\xF0."}, {3, 51, "\xD3\xF2\xE2."},
        {3, 66, "\xD1\xF2\xE0\xE4\xE8\xFF"}, {3, 67, "\xCB\xE8\xF1\xF2"},
        {3, 68, "\xCB\xE8\xF1\xF2\xEE\xE2"},
        {4, 25, "\xC8\xE7\xEC."}, {4, 26, "\xCA\xEE\xEB.\xF3\xF7"}, {4, 27, "\xCB\xE8\xF1\xF2"},
        {4, 28, "\xB9 \xE4\xEE\xEA."}, {4, 29, "\xCF\xEE\xE4\xEF."}, {4, 30, "\xC4\xE0\xF2\xE0"},
        {4, 31, "\xD0\xE0\xE7\xF0\xE0\xE1."}, {4, 35, "\xCF\xF0\xEE\xE2."},
        {4, 47, "\xCD.\xEA\xEE\xED\xF2\xF0."}, {4, 51, "\xD3\xF2\xE2."},
        {4, 66, "\xCB\xE8\xF2."}, {4, 67, "\xCC\xE0\xF1\xF1\xE0"},
        {4, 68, "\xCC\xE0\xF1\xF8\xF2\xE0\xE1"}, {4, 72, "\xCB\xE8\xF1\xF2"},
        {4, 74, "\xCB\xE8\xF1\xF2\xEE\xE2"},
        // Form 5: three rows of six cells, five rows of four.
        {5, 13, "\xC8\xE7\xEC."}, {5, 14, "\xCA\xEE\xEB.\xF3\xF7"}, {5, 15, "\xCB\xE8\xF1\xF2"},
        {5, 16, "\xB9 \xE4\xEE\xEA."}, {5, 17, "\xCF\xEE\xE4\xEF."}, {5, 18, "\xC4\xE0\xF2\xE0"},
        {5, 19, "\xD0\xE0\xE7\xF0\xE0\xE1."}, {5, 23, "\xCF\xF0\xEE\xE2."},
        {5, 31, "\xCD.\xEA\xEE\xED\xF2\xF0."}, {5, 35, "\xD3\xF2\xE2."},
        {5, 47, "\xD1\xF2\xE0\xE4\xE8\xFF"}, {5, 48, "\xCB\xE8\xF1\xF2"},
        {5, 49, "\xCB\xE8\xF1\xF2\xEE\xE2"},
        // Form 6: three rows of six cells and the sheet cell.
        {6, 13, "\xC8\xE7\xEC."}, {6, 14, "\xCA\xEE\xEB.\xF3\xF7"}, {6, 15, "\xCB\xE8\xF1\xF2"},
        {6, 16, "\xB9 \xE4\xEE\xEA."}, {6, 17, "\xCF\xEE\xE4\xEF."}, {6, 18, "\xC4\xE0\xF2\xE0"},
        {6, 22, "\xCB\xE8\xF1\xF2"},
    };
    for (const Caption& c : kCaptions) {
        if (c.form == form && c.field == n) return c.text;
    }
    return nullptr;
}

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
