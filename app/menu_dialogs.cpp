// The logic of the main menu's small dialogs.
#include "app/menu_dialogs.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "app/commands.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "core/message_boxes.h"
#include "core/number_parsing.h"
#include "core/settings.h"
#include "design/beam_engine.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "records/project.h"

namespace {

// Moves values between the small dialogs' controls, the program's globals and the settings file.
// Each dialog has a function that supplies its values and one that stores them on OK; folder and
// viewer choosers change the caller's text only after a choice. The options dialog needs LoadSreda
// before StoreSreda, because the first remembers the ten globals in gSredaMemo and the second
// compares against them to decide whether the design run still counts. The title-block labels
// stand apart: they are computed from the form and field number and the string table.
constexpr int kStrOutputTitle = 20001;
constexpr int kStrInputTitle = 20002;
constexpr int kStrCreateFolder = 20003;
constexpr int kStrViewerFilter = 20004;
constexpr int kStrViewerTitle = 20005;
constexpr int kStrFolderIsFile = 20008;
constexpr int kStrAllFiles = 20010;

std::string Cut(const std::string& text, std::size_t n) { return text.substr(0, n); }

// "text|pattern|" into its first pair.
std::pair<std::string, std::string> FirstFilter(int id) {
    std::string s = Str(id);
    std::size_t bar = s.find('|');
    if (bar == std::string::npos) return {s, "*"};
    std::size_t end = s.find('|', bar + 1);
    // For "Text|*.txt|" the bars are at 4 and 10, which gives "Text" and the five characters
    // "*.txt". Without a second bar npos is passed on as the length and takes the rest of the
    // string.
    return {s.substr(0, bar), s.substr(bar + 1, end == std::string::npos ? end : end - bar - 1)};
}

// The viewer chooser proposes the last choice of this run.
std::string gViewerChoice;

// The ten option values as the options dialog found them.
struct SredaGlobals {
    std::int32_t autoArm, d12, beamUp, dopShtamp, karN, netN, detN, unifPer, listN, listNKG;
    bool operator==(const SredaGlobals&) const = default;
};
// Set at the end of LoadSreda and read by StoreSreda; AutoLoad is not among its values.
SredaGlobals gSredaMemo{};

SredaGlobals CurrentSredaGlobals() {
    // The values are matched to the members by position, so this order must follow the declaration
    // in SredaGlobals.
    return {gAutoArm, gD12, gBeamUp, gDopShtamp, gKarN, gNetN, gDetN, gUnifPer, gListN, gListNKG};
}

int NonZero(int value) { return value == 0 ? 1 : value; }

}  // namespace

std::array<std::string, 5> IdentifTexts() {
    if (!gProjectOpen) return {};
    return {gDesign.text1, gDesign.text4, gDesign.text3, gDesign.text2, gDesign.text5};
}

int StoreIdentif(const std::array<std::string, 5>& edits) {
    std::array<std::string, 5> t;
    for (int i = 0; i < 5; ++i) t[i] = Cut(edits[i], 256);
    // An empty name is ignored and the old one stays, whereas the other four texts can be emptied.
    if (!t[0].empty()) {
        gDesign.SetText1(t[0].c_str());
        if (gMainActive == 0 && gInputSheet) {
            // The title is built from gDesign.text1 after the setter has run, so it shows the name
            // as the document holds it.
            std::string title = std::string(Str(1)) + " - [" + gDesign.text1 + "]";
            Windows().SetTitle(gInputSheet, title);
        }
    }
    gDesign.SetText4(t[1].c_str());
    gDesign.SetText3(t[2].c_str());
    gDesign.SetText2(t[3].c_str());
    gDesign.SetText5(t[4].c_str());
    // The flag may have been set by earlier edits too; the drawings are then closed even if these
    // texts are unchanged.
    if (gDesign.modified && gDrawingsOpen) Windows().DestroyDrawings();
    return 1;
}

std::string ViewerText() {
    return ProfileGetString("AGENT", "WriteViewer", kDefaultViewer, MenuSettingsPath(), 80);
}

bool BrowseViewer(WindowRef owner, std::string& path) {
    FileChoice choice;
    choice.title = Str(kStrViewerTitle);
    choice.filters = {FirstFilter(kStrViewerFilter), FirstFilter(kStrAllFiles)};
    // Before the first choice there is no folder to return to, so /usr/bin is offered. After
    // "/opt/tools/view" was chosen, the chooser opens in its folder with "view" proposed.
    choice.folder = gViewerChoice.empty() ? "/usr/bin" : std::string(FolderPart(gViewerChoice));
    choice.fileName = std::string(FileNamePart(gViewerChoice));
    choice.mustExist = true;
    std::string chosen;
    // Cancelling leaves both gViewerChoice and the caller's path as they were.
    if (!GetUi().ChooseFile(owner, choice, chosen)) return false;
    gViewerChoice = chosen;
    path = chosen;
    return true;
}

void StoreViewer(const std::string& text) {
    const std::string viewer = Cut(text, 80);
    const std::string ini = MenuSettingsPath();
    ProfileWriteString("AGENT", "WriteViewer", viewer, ini);
    ProfileWriteString("AGENT", "TextViewer", viewer, ini);
}

std::string WorkDirText(const char* buffer) { return std::string(FolderPart(buffer)); }

bool BrowseFolder(WindowRef owner, std::string& text, bool inputFolder) {
    // The chooser works on a copy, so a cancelled choice cannot alter the edit's text.
    std::string folder = text;
    if (!GetUi().ChooseFolder(owner, Str(inputFolder ? kStrInputTitle : kStrOutputTitle), folder)) {
        return false;
    }
    text = folder;
    return true;
}

bool EnsureFolder(std::string& path) {
    // The caller's string itself is shortened, so StoreWorkDirs later stores "/data/out" for
    // "/data/out/".
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    if (PathExists(path)) {
        if (IsFolder(path)) return true;
        GetUi().MessageBox(nullptr, MenuText1(kStrFolderIsFile, path), ProgramCaption(),
                           BoxIcon::Stop, BoxButtons::Ok);
        return false;
    }
    // An empty path, which is also what a lone separator leaves, is refused before the user is
    // asked about creating it.
    if (path.empty()) return false;
    if (GetUi().MessageBox(nullptr, MenuText1(kStrCreateFolder, path), ProgramCaption(),
                           BoxIcon::Question, BoxButtons::YesNo) != IDYES) {
        return false;
    }
    return MakeFolders(path);
}

bool StoreWorkDirs(std::string input, std::string output) {
    // Both lengths are tested before either folder may be created.
    if (!PathFits(input) || !PathFits(output)) return false;
    // The input folder comes first and may already have been created when the output folder is
    // refused; the buffers and the settings still keep their old values.
    if (!EnsureFolder(input) || !EnsureFolder(output)) return false;
    const std::string ini = MenuSettingsPath();
    std::snprintf(gWorkDirInput, sizeof gWorkDirInput, "%s", input.c_str());
    // The setting is written from the buffer, not from the argument, so the file and the running
    // program hold the same text.
    ProfileWriteString("DIRECTORIES", "TxtInput", gWorkDirInput, ini);
    std::snprintf(gWorkDirOutput, sizeof gWorkDirOutput, "%s", output.c_str());
    ProfileWriteString("DIRECTORIES", "Output", gWorkDirOutput, ini);
    return true;
}

SredaValues LoadSreda() {
    const std::string ini = MenuSettingsPath();
    auto param = [&](const char* key, int def) { return ProfileGetInt("PARAM", key, def, ini); };
    SredaValues v;
    v.autoLoad = param("AutoLoad", 0) != 0;
    v.autoArm = param("AutoArm", 0) != 0;
    v.d12 = param("D12", 0) != 0;
    v.beamUp = param("BeamUp", 0) != 0;
    v.dopShtamp = param("DopShtamp", 0) != 0;
    gAutoArm = v.autoArm;
    gD12 = v.d12;
    gBeamUp = v.beamUp;
    gDopShtamp = v.dopShtamp;
    // The cast comes before NonZero on purpose: 65536 wraps to 0 in 16 bits and then becomes 1. In
    // the other order a 0 would reach the global.
    gKarN = static_cast<std::int16_t>(NonZero(static_cast<std::int16_t>(param("Kar_N", 1))));
    gNetN = static_cast<std::int16_t>(NonZero(static_cast<std::int16_t>(param("Net_N", 1))));
    gDetN = static_cast<std::int16_t>(NonZero(static_cast<std::int16_t>(param("Det_N", 1))));
    gUnifPer = NonZero(static_cast<std::int16_t>(param("UnifPer", 1)));
    gListN = NonZero(static_cast<std::int16_t>(param("List_N", 1)));
    gListNKG = NonZero(static_cast<std::int16_t>(param("List_NKG", 1)));
    const std::int32_t numbers[6] = {gKarN, gNetN, gDetN, gUnifPer, gListN, gListNKG};
    // The edits are filled from the corrected globals, so a key holding 0 is shown as 1.
    for (int i = 0; i < 6; ++i) v.numbers[i] = FormatDlgNumber(static_cast<float>(numbers[i]));
    // The memo must be taken after all ten globals are set, or OK without an edit could look like
    // a change.
    gSredaMemo = CurrentSredaGlobals();
    return v;
}

void StoreSreda(const SredaValues& v) {
    const std::string ini = MenuSettingsPath();
    // Writes the key and returns the same 1 or 0 for the global, which keeps the two equal.
    // AutoLoad has no global, so its result is dropped.
    auto flag = [&](const char* key, bool on) {
        WriteIniInt("PARAM", key, on ? 1 : 0, ini.c_str());
        return on ? 1 : 0;
    };
    flag("AutoLoad", v.autoLoad);
    gAutoArm = flag("AutoArm", v.autoArm);
    gD12 = static_cast<std::int16_t>(flag("D12", v.d12));
    gBeamUp = static_cast<std::int16_t>(flag("BeamUp", v.beamUp));
    gDopShtamp = flag("DopShtamp", v.dopShtamp);
    static const char* const kKeys[6] = {"Kar_N",   "Net_N",  "Det_N",
                                         "UnifPer", "List_N", "List_NKG"};
    std::int32_t read[6];
    for (int i = 0; i < 6; ++i) {
        float value = 0.0f;
        ParseDlgNumber(v.numbers[i].c_str(), &value);
        const double t = std::trunc(static_cast<double>(value));
        // The fraction is cut towards zero, so 2.9 gives 2, and -0.5 gives 0 and then 1. The range
        // is tested in double before the cast, because converting an oversized value to an integer
        // is undefined; 3000000000 therefore ends as 1.
        read[i] = NonZero(t > 2147483647.0 || t < -2147483648.0 ? 0 : static_cast<std::int32_t>(t));
    }
    auto short16 = [](std::int32_t x) {
        // NonZero is needed again after narrowing: 65536 passed the first check but is 0 in 16
        // bits.
        return static_cast<std::int16_t>(NonZero(static_cast<std::int16_t>(x)));
    };
    gKarN = short16(read[0]);
    gNetN = short16(read[1]);
    gDetN = short16(read[2]);
    gUnifPer = read[3];
    gListN = read[4];
    gListNKG = read[5];
    // The keys are written from the globals, so they carry the narrowed values: 70000 typed for
    // Kar_N is stored as 4464.
    const std::int32_t stored[6] = {gKarN, gNetN, gDetN, gUnifPer, gListN, gListNKG};
    for (int i = 0; i < 6; ++i) WriteIniInt("PARAM", kKeys[i], stored[i], ini.c_str());
    // Compared only after all ten globals have their new values. A change of AutoLoad alone leaves
    // the finished run counting.
    if (!(CurrentSredaGlobals() == gSredaMemo)) gDesignDone = 0;
}

namespace {

// A range of right-part fields and what they hold: string `text`, with the line number (`start`
// for the range's first field) when `start` is not 0, marked when the drawings fill them.
struct RightPartLabel {
    int form, first, last, text, start;
    bool byProgram;
};

// Each form's ranges follow one another without a gap, starting just after its left part: form 3
// has 6*5 + 4*6 = 54 fields there and starts at 55, form 6 has 18 and starts at 19. Where a text
// returns later in a form, `start` continues the count: in form 4, text 90618 numbers fields 66 to
// 68 as 1 to 3, field 72 as 4 and field 74 as 5.
constexpr RightPartLabel kRightPart[] = {
    {3, 55, 55, 90613, 0, false}, {3, 56, 56, 90614, 0, true},
    {3, 57, 59, 90615, 1, true}, {3, 60, 62, 90616, 1, true},
    {3, 63, 65, 90617, 1, true}, {3, 66, 68, 90618, 1, false},
    {3, 69, 69, 90619, 0, true}, {3, 70, 70, 90620, 0, true},
    {3, 71, 71, 90621, 0, true}, {3, 72, 74, 90622, 1, true},
    {4, 55, 55, 90623, 0, false}, {4, 56, 56, 90624, 0, true},
    {4, 57, 57, 90625, 0, false}, {4, 58, 59, 90626, 1, false},
    {4, 60, 62, 90627, 1, true}, {4, 63, 65, 90626, 3, false},
    {4, 66, 68, 90618, 1, false}, {4, 69, 69, 90628, 1, false},
    {4, 70, 70, 90629, 0, true}, {4, 71, 71, 90630, 0, true},
    {4, 72, 72, 90618, 4, false}, {4, 73, 73, 90620, 0, true},
    {4, 74, 74, 90618, 5, false}, {4, 75, 75, 90621, 0, true},
    {4, 76, 78, 90622, 1, true}, {5, 39, 41, 90631, 1, false},
    {5, 42, 46, 90626, 1, false}, {5, 47, 49, 90618, 1, false},
    {5, 50, 52, 90628, 1, false}, {5, 53, 55, 90622, 1, true},
    {6, 19, 19, 90631, 1, false}, {6, 20, 20, 90617, 1, true},
    {6, 21, 21, 90632, 0, true}, {6, 22, 22, 90618, 1, false},
    {6, 23, 23, 90620, 0, true},
};

std::string Formatted(int id, const std::string& text, int number) {
    char buffer[160];
    // The table string is itself the printf format, so it must take the text first and the number
    // second; the result is cut at 159 characters. A format without a place for the number ignores
    // it.
    std::snprintf(buffer, sizeof buffer, Str(id), text.c_str(), number);
    return buffer;
}

std::string Numbered(int id, int number) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, Str(id), number);
    return buffer;
}

}  // namespace

std::string ShtampFieldLabel(int form, int n) {
    // The left part: rows of six cells (the changes, the last row their captions), then rows of
    // four (the signatures).
    const int sixRows = form == 3 || form == 4 ? 5 : 3;
    // Form 6 has no rows of four, so its right part follows the rows of six directly.
    const int fourRows = form == 3 || form == 4 ? 6 : form == 5 ? 5 : 0;
    if (form < 3 || form > 6 || n < 1) return "";
    if (n <= 6 * sixRows) {
        // In form 3, field 8 is row 1, column 1 counted from 0, and is labelled with text 90601
        // and row number 2. Field 26 falls in the fifth row and gets the caption format instead.
        const int row = (n - 1) / 6, column = (n - 1) % 6;
        const std::string name = Str(90600 + column);
        return row + 1 == sixRows ? Formatted(90611, name, 0) : Formatted(90610, name, row + 1);
    }
    if (n <= 6 * sixRows + 4 * fourRows) {
        // In form 3, field 35 gives k = 35 - 30 - 1 = 4, which is the first column, text 90606, in
        // row 2.
        const int k = n - 6 * sixRows - 1;
        return Formatted(90610, Str(90606 + k % 4), k / 4 + 1);
    }
    for (const RightPartLabel& r : kRightPart) {
        if (r.form != form || n < r.first || n > r.last) continue;
        const std::string what =
            r.start ? Numbered(r.text, r.start + n - r.first) : std::string(Str(r.text));
        return r.byProgram ? Formatted(90612, what, 0) : what;
    }
    return "";
}
