// The sheet choice dialogs' entries, preselection and stored choice.
#include "output/sheet_choice.h"

#include <cstdio>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "design/products.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"

namespace {

// Builds the entry lists of the choice dialogs and stores what was picked in the program's global
// state. OpenChoice turns the stored values, mostly 1-based, into a 0-based preselection, and
// AcceptChoice adds the 1 back. For beams and columns an entry is one sheet of one element; both
// functions call the same BalkaSheetList or KolonSheetList, and a position leads to the right
// element only while the two calls give the same order. Accepting such an entry also loads that
// element's results.
constexpr int kStrHint = 72001;         // "Сначала нажмите СЕЧЕНИЯ"
constexpr int kStrBeamSheet = 72002;    // "Балка Б%hd. Лист %hd."
constexpr int kStrColumnSheet = 72003;  // "Колонна К%hd. Лист %hd."
constexpr int kStrKarkasSheet = 72004;  // "Каркасы. Лист %hd."
constexpr int kStrSetkaSheet = 72005;   // "Сетки. Лист %hd."
constexpr int kMsgNoBeams = 10017;
constexpr int kMsgNoColumns = 10082;

// Preselection of a 1-based current value: its entry, or the first for 0.
int Preselect(int value) { return value > 0 ? value - 1 : 0; }

std::vector<std::string> SheetEntries(int id, int count) {
    std::vector<std::string> entries;
    for (int k = 1; k <= count; ++k) entries.push_back(ListText(id, k));
    return entries;
}

std::vector<std::string> ElementEntries(int id, const std::vector<ElementSheet>& sheets) {
    std::vector<std::string> entries;
    entries.reserve(sheets.size());
    for (const ElementSheet& s : sheets) entries.push_back(ListText(id, s.number, s.sheet));
    return entries;
}

// The used cut sections in the order of the set, with their sheet counts from the register.
std::vector<std::string> RazrezEntries() {
    std::vector<std::string> entries;
    const DOCREG& reg = gBeamAll.docReg;
    int k = 0;
    for (const RazrezRef& r : RazrezSetOrder()) {
        const int number = r.cut->number;
        if (number <= 0) continue;
        const std::string label = ListText(kStrListRazrez, number, number);
        // k counts just the sections with a positive number, so razrezSheets is indexed by place
        // among those, not by section number. With sections 0, 4, 7 and sheet counts 1, 2 the list
        // has section 4 once and section 7 twice. Past the first 50 one sheet is assumed, and a
        // count of 0 gives no entry.
        const int sheets = k < 50 ? reg.razrezSheets[k] : 1;
        if (sheets == 1) {
            entries.push_back(label);
        } else {
            for (int s = 1; s <= sheets; ++s)
                entries.push_back(label + "  " + ListText(kStrListSheet, s));
        }
        ++k;
    }
    return entries;
}

}  // namespace

// The casts to short match the %hd in the formats, so numbers have to stay within 32767. A format
// that uses one number ignores the other, and text past 255 characters is cut.
std::string ListText(int id, int a, int b) {
    char text[256];
    std::snprintf(text, sizeof text, Str(id), static_cast<short>(a), static_cast<short>(b));
    return text;
}

// Flattens the beams into one row per sheet, keeping the 0-based index beside the printed number.
// Sheet counts 2, 0, 1 give elements 0, 0, 2 with sheets 1, 2, 1, so the third entry means index
// 2.
std::vector<ElementSheet> BalkaSheetList() {
    std::vector<ElementSheet> list;
    for (int i = 0; i < gDesBalkaArmCount && i < kMaxElements; ++i) {
        for (int j = 1; j <= gBalkaArm[i].sheetCount; ++j)
            list.push_back({i, gBalkaArm[i].beamNumber, j});
    }
    return list;
}

std::vector<ElementSheet> KolonSheetList() {
    std::vector<ElementSheet> list;
    for (int i = 0; i < gDesKolonCount && i < kMaxElements; ++i) {
        for (int j = 1; j <= gKolonArm[i].sheetCount; ++j)
            list.push_back({i, gKolonArm[i].columnNumber, j});
    }
    return list;
}

ChoiceList OpenChoice(ChoiceDialog dialog) {
    ChoiceList c;
    const DOCREG& reg = gBeamAll.docReg;
    const bool a4 = gFormatK == 1;
    switch (dialog) {
        case ChoiceDialog::List:
            c = {"LIST", 15, 45, SheetEntries(kStrListSheet, gListSheetCount),
                 Preselect(gCurSheet)};
            gSheetListFilled = 1;
            break;
        // This variant is stored 0-based, unlike the other choices, so it bypasses Preselect; a
        // value outside 0 to 2 falls back to the first entry.
        case ChoiceDialog::ArmV:
            c = {"ARMV",
                 16,
                 46,
                 {},
                 gSetkaTopVariant >= 0 && gSetkaTopVariant < 3 ? gSetkaTopVariant : 0};
            for (int i = 0; i < 3; ++i) c.entries.push_back(Str(kStrListTopAll + i));
            break;
        case ChoiceDialog::Beams:
            c = {"BEAMS", 11, 42, ElementEntries(kStrBeamSheet, BalkaSheetList()),
                 Preselect(gBalkaSheetIdx)};
            gBalkaListFilled = gDesBalkaArmCount != 0 ? 1 : 0;
            break;
        case ChoiceDialog::Columns:
            c = {"COLUMNS", 11, 42, ElementEntries(kStrColumnSheet, KolonSheetList()),
                 Preselect(gKolonSheetIdx)};
            gKolonListFilled = gDesKolonCount != 0 ? 1 : 0;
            break;
        case ChoiceDialog::Select:
            c = {"SELECT", 10, 49, {}, Preselect(gCurRazrez)};
            // With no sections the list holds a single hint line, and the flag is 0 to tell it
            // from a real list.
            if (gRazrezListCount == 0 && gDoc.razrez == 0) {
                c.entries.push_back(Str(kStrHint));
                c.selection = 0;
                gRazrezListFilled = 0;
            } else {
                c.entries = RazrezEntries();
                gRazrezListFilled = 1;
            }
            break;
        case ChoiceDialog::Karkas:
            c = {"KARKAS", 13, 44, {}, Preselect(gCurSheet)};
            if (a4) {
                // One entry per product, numbered on from gKarN: a start of 10 with three products
                // gives 10, 11, 12.
                for (int k = 0; k < gKar.Count(); ++k)
                    c.entries.push_back(ListText(kStrListKarkas, gKarN + k));
            } else {
                c.entries = SheetEntries(kStrKarkasSheet, reg.karkasSheets);
            }
            gKarkasListFilled = 1;
            break;
        case ChoiceDialog::NetsV:
            c = {"NETSV", 14, 41, {}, Preselect(gCurSheet)};
            if (a4) {
                for (int k = 0; k < gNet.Count(); ++k)
                    c.entries.push_back(ListText(kStrListSetka, gNetN + k));
            } else {
                c.entries = SheetEntries(kStrSetkaSheet, reg.setkaSheets);
            }
            gSetkaListFilled = 1;
            break;
    }
    // A stored value can lie beyond the present list: sheet 5 with 3 entries preselects index 4,
    // which falls back to 0. An empty list gets -1, which AcceptChoice turns into 0.
    if (c.selection >= static_cast<int>(c.entries.size())) c.selection = c.entries.empty() ? -1 : 0;
    return c;
}

int AcceptChoice(ChoiceDialog dialog, int selection, WindowRef owner) {
    const int value = selection + 1;
    const bool a4 = gFormatK == 1;
    switch (dialog) {
        case ChoiceDialog::List:
            gCurSheet = value;
            break;
        case ChoiceDialog::ArmV:
            gSetkaTopVariant = selection < 0 ? 0 : selection;
            break;
        case ChoiceDialog::Beams: {
            gBalkaSheetIdx = value;
            // Turns the position back into an element and its sheet. If it is out of range,
            // gCurBalka and gCurSheet keep their values and the load below still runs for that
            // beam.
            const std::vector<ElementSheet> list = BalkaSheetList();
            if (value >= 1 && value <= static_cast<int>(list.size())) {
                gCurBalka = list[value - 1].element;
                gCurSheet = list[value - 1].sheet;
            }
            // Has to follow the update of gCurBalka. A nonzero result brings up a message, but the
            // stored choice stays and the function still returns IDOK.
            if (LoadBalkaResults(static_cast<uint16_t>(gCurBalka)) != 0)
                ErrorBoxId(owner, kMsgNoBeams);
            break;
        }
        case ChoiceDialog::Columns: {
            gKolonSheetIdx = value;
            const std::vector<ElementSheet> list = KolonSheetList();
            if (value >= 1 && value <= static_cast<int>(list.size())) {
                gCurKolon = list[value - 1].element;
                gCurSheet = list[value - 1].sheet;
            }
            if (LoadKolonRes(gCurKolon) != 0) ErrorBoxId(owner, kMsgNoColumns);
            break;
        }
        case ChoiceDialog::Select:
            // This is the position in the entries, not the section's number; a section with two
            // sheets takes up two positions.
            gCurRazrez = value;
            break;
        case ChoiceDialog::Karkas:
            gCurSheet = value;
            // In this format an entry is one product, so its position serves as both product and
            // sheet.
            if (a4) gCurKarkas = value;
            break;
        case ChoiceDialog::NetsV:
            if (a4) {
                gCurSetka = value;
            } else {
                gCurSheet = value;
            }
            break;
    }
    return IDOK;
}
