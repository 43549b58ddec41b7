// The commands of the drawings window in both sets.
#include "output/output_commands.h"

#include <cstdio>
#include <cstring>

#include "core/message_boxes.h"
#include "core/program_path.h"
#include "core/program_state.h"
#include "core/text_copy.h"
#include "core/title_texts.h"
#include "design/products.h"
#include "graphics/draw_state.h"
#include "output/beam_pagination.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/load_results.h"
#include "output/plan_data.h"
#include "output/print_job.h"
#include "output/sheet_choice.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/input_records.h"
#include "records/project_file.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace {

// Carries out the commands of the drawings window for both sets. DrawingsCommand passes an id to
// KzhCommand or KzhiCommand by gKzhiMode, and each tries the shared commands before its own. A
// document command typically refuses when there is nothing to show, takes its sheet from a tree
// pick or a dialog, raises its flag in gDoc, then sets the title block and orientation and
// repaints. The state lives in globals such as gDoc, gZoom, gCurSheet and gTreePick, so the order
// of these steps matters. StartKzhView and StartKzhiView put that state in its first position for
// their set.
constexpr const char* kHelpBook = "Zembral.hlp";
constexpr int kStrScheme = 11102;       // "Конструктивная схема"
constexpr int kStrGeneralData = 11100;  // "Общие данные"
constexpr int kStrLayout = 72006;  // "Маркировочная схема раскладки"
constexpr int kStrBottomMeshes = 72007;  // "нижних сеток"
constexpr int kStrBottomBars = 72008;    // "стержней по низу плиты"
constexpr int kStrTopAllMeshes = 72009;  // "опорных (верхних) сеток", then the bars, the split
                                         // line and the horizontal and vertical endings
constexpr int kStrFormwork = 72016;  // "Опалубочный план перекрытия"

using Field = int32_t DOCFLAGS::*;

// With bars the slab documents stay available even when the mesh counts are 0, and the titles take
// the string for bars instead of the one for meshes.
bool SlabBars() { return gPlitaBarsFlag != 0; }

void Refuse(DrawingsWindow& window, int id) { ErrorBoxId(window.Ref(), id); }

// Keeps the two flags opposite, so exactly one is 1 afterwards. The window itself keeps its size
// until FitViewWindow is called.
void SetOrientation(bool portrait) {
    gDoc.portrait = portrait ? 1 : 0;
    gDoc.landscape = portrait ? 0 : 1;
}

// The plan documents and the sections: the sheets that print in landscape whatever the format.
bool PlanSheetField(Field field) {
    return field == &DOCFLAGS::scheme || field == &DOCFLAGS::formwork ||
           field == &DOCFLAGS::razrez || field == &DOCFLAGS::setkaBottom ||
           field == &DOCFLAGS::setkaTop;
}

// Switching to a document: the zoom back to the whole sheet when it is not shown yet, then its
// flag alone among the documents and title blocks. A plan switched to lies as it prints, in
// landscape (the user may turn it afterwards; shown again, it keeps the user's orientation).
void SwitchTo(DrawingsWindow& window, Field field) {
    // Read before ClearDocFlags, which lowers this flag too; read later, every document would look
    // newly opened and lose its zoom and the user's orientation.
    const bool shown = gDoc.*field == 1;
    if (!shown) {
        gZoom = 0;
        window.UpdateViewMenu();
    }
    // The title-block flags go down here as well, so a caller raises shtamp3 or shtamp4 after
    // SwitchTo, not before it.
    ClearDocFlags();
    gDoc.*field = 1;
    if (!shown && PlanSheetField(field) && gDoc.landscape != 1) {
        SetOrientation(false);
        window.FitViewWindow();
    }
}

// "Альбом" or "Портрет": the sheet turned when it takes that orientation, else nothing.
void TurnSheet(DrawingsWindow& window, bool landscape) {
    if (!SheetTakesOrientation(landscape)) return;
    // SetOrientation takes "portrait", hence the negation: command 121 arrives with landscape true
    // and sets portrait to 0.
    SetOrientation(!landscape);
    window.FitViewWindow();
}

// A4 portrait, A3 landscape, then the window fitted to it.
void OrientByFormat(DrawingsWindow& window, int format) {
    SetOrientation(format == 1);
    window.FitViewWindow();
}

// Go: gCurSheet is settled and the command continues. Repaint: the dialog was cancelled. Stop: the
// dialog was accepted but left gSheetListFilled at 0, so the command ends without repainting.
enum class Choice { Go, Repaint, Stop };

// The sheet of a document of `count` sheets: the tree's page, the only one, or the dialog's.
Choice ChooseSheet(DrawingsWindow& window, int count) {
    // Set before the dialog runs, and also on the paths that need no dialog, so the count belongs
    // to the document being opened.
    gListSheetCount = count;
    // A tree pick replaces the dialog and is used up here, so the next command asks again. With
    // several sheets gCurSheet is kept as it stands; with one or none it is forced to 1, since it
    // may still hold the page of a longer document.
    if (gTreePick) {
        gTreePick = 0;
        if (count <= 1) gCurSheet = 1;
        return Choice::Go;
    }
    if (count <= 1) {
        gCurSheet = 1;
        return Choice::Go;
    }
    if (window.RunChoiceDialog(ChoiceDialog::List) != IDOK) return Choice::Repaint;
    return gSheetListFilled ? Choice::Go : Choice::Stop;
}

// Either the command goes on (true) or it ended here, repainting when the dialog was cancelled.
bool SheetChosen(DrawingsWindow& window, int count) {
    const Choice c = ChooseSheet(window, count);
    if (c == Choice::Repaint) window.Repaint();
    return c == Choice::Go;
}

// One of the three or four title-block fields on and the rest off, or it off.
void ToggleShtamp(Field field, std::initializer_list<Field> all) {
    // Read before the loop, which clears this field too. With shtamp3 on, toggling shtamp4 gives
    // on = true and leaves only shtamp4 raised; toggling shtamp4 again gives on = false and leaves
    // none.
    const bool on = gDoc.*field == 0;
    for (Field f : all) gDoc.*f = 0;
    gDoc.*field = on ? 1 : 0;
}

void ShowHelp(int topic) { GetUi().ShowHelp(GetProgramPath(kHelpBook), topic); }

// Print (false) or DXF (true) output through the window's dialog, then the output state reset
// and the window's own sheet painted again, however the output ended (its sheets were drawn
// through the state of the shown one, and a box or a progress may lie over the window).
void Output(DrawingsWindow& window, bool dxf) {
    window.RunOutputDialog(dxf);
    gDoc.batch = 0;
    // A pick left over from the output would make the next document command skip its dialog and
    // take the old sheet as chosen.
    gTreePick = 0;
    gPrintMode = 0;
    window.Repaint();
}

// The element sheet `index` (1-based) of the list, or null.
const ElementSheet* SheetAt(const std::vector<ElementSheet>& list, int index) {
    // The pointer goes into the caller's list, so that list must outlive it; the callers keep
    // theirs in a local variable rather than passing a temporary.
    if (index < 1 || index > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index - 1)];
}

// The title-block form of command 177 for the shown document, 0 for none.
int ShtampFormShown() {
    // In the product set general data has form 3 on its first sheet and 6 on the later ones, while
    // in the working drawings it has form 3 on every sheet. There it is the slab and summary bills
    // and specifications that change with the sheet: 5 on sheet 1, 6 from sheet 2.
    if (gKzhiMode) {
        if (gDoc.karkas || gDoc.setka) return 4;
        if (gDoc.generalData) return gCurSheet <= 1 ? 3 : 6;
        return 0;
    }
    if (gDoc.generalData || gDoc.generalNotes || gDoc.scheme || gDoc.formwork || gDoc.razrez ||
        gDoc.balka || gDoc.kolon || gDoc.setkaBottom || gDoc.setkaTop || gDoc.dira)
        return 3;
    if (gDoc.detList) return 4;
    if (gDoc.steelBillPlity || gDoc.specPlity || gDoc.steelBillSummary || gDoc.specSummary)
        return gCurSheet <= 1 ? 5 : 6;
    return 0;
}

void ShtampCommand(DrawingsWindow& window) {
    // The flag is up only while the dialog of the form runs and comes down in the same call. A
    // call that finds it already up opens no second dialog: it lowers the flag, refreshes the menu
    // and repaints. When the shown document has no form, the flag goes up and down without a
    // dialog.
    if (gDoc.shtampOpen == 0) {
        gDoc.shtampOpen = 1;
        window.UpdateViewMenu();
        if (const int form = ShtampFormShown()) window.RunShtampDialog(form);
    }
    gDoc.shtampOpen = 0;
    window.UpdateViewMenu();
    window.Repaint();
}

// Commands both sets share; false when `id` is not one of them.
bool CommonCommand(DrawingsWindow& window, int id) {
    switch (id) {
        case 110:
            gZoom = 0;
            break;
        case 160:
            // The zoom moves in steps of 2 from 0, the whole sheet, so stepping down from 2 lands
            // exactly on 0 and the test in 161 stops it there.
            if (gZoom < kZoomMax) gZoom += 2;
            break;
        case 161:
            if (gZoom > 0) gZoom -= 2;
            break;
        case 123:
        case 124:
            Output(window, id == 124);
            return true;
        case 128:
            // Returns at once instead of breaking out to the menu update and repaint below, which
            // would use a window already told to close. DrawingsCommand leaves out its own menu
            // update for 128 as well.
            window.CloseWindow();
            return true;
        case 162:
            ShowHelp(0);
            return true;
        case 163:
            ShowHelp(kHelpDrawings);
            return true;
        case 164:
            window.ShowAbout();
            return true;
        case 177:
            ShtampCommand(window);
            return true;
        default:
            return false;
    }
    // Reached only by the three zoom commands, which break out of the switch; the others return
    // after doing their own finishing.
    window.UpdateViewMenu();
    window.Repaint();
    return true;
}

// ---- The working drawings ------------------------------------------------------------------

void BeamCommand(DrawingsWindow& window) {
    if (gDesBalkaCount == 0) {
        Refuse(window, kMsgNoBeamsInScheme);
        return;
    }
    // Beam documents need the loaded FlagB block; without it the command ends with no message and
    // the shown document stays.
    if (!gFlagB) return;
    if (gTreePick) {
        gTreePick = 0;
    } else {
        // Checked only when the tree made no pick, since the dialog would have nothing to offer.
        // Both this refusal and a cancelled dialog come before SwitchTo, so the shown document is
        // left as it was.
        if (BalkaSheetList().empty()) {
            Refuse(window, kMsgNoBeamSheets);
            return;
        }
        if (window.RunChoiceDialog(ChoiceDialog::Beams) != IDOK || gBalkaListFilled != 1) return;
    }
    SwitchTo(window, &DOCFLAGS::balka);
    const std::vector<ElementSheet> list = BalkaSheetList();
    // The index counts from 1 in the list of sheets of all beams, and the entry gives both the
    // beam and the sheet within it. An index outside the list leaves gCurBalka and gCurSheet
    // unchanged. This must come before LoadBalkaResults, which is given gCurBalka.
    if (const ElementSheet* s = SheetAt(list, gBalkaSheetIdx)) {
        gCurBalka = s->element;
        gCurSheet = s->sheet;
    }
    if (LoadBalkaResults(static_cast<uint16_t>(gCurBalka)) != 0) return;
    gDoc.shtamp3 = 1;
    // The sheet lies as it prints and as its DXF file is written: on A4 upright when it carries
    // the beam's specification or steel bill, else (and always on A3) in landscape.
    const bool portrait = gFormat == 1 && gCurBalka >= 0 && gCurBalka < kMaxElements &&
                          IsBalkaTableSheetA4(gBalkaArm[gCurBalka], gCurSheet);
    // Refits only when the pair of flags differs from the wanted one. With portrait 1 and
    // landscape 0 and an upright sheet wanted, both tests are false and nothing moves; with both
    // flags 0 and landscape wanted, the second test is true and the pair is put right.
    if ((gDoc.portrait == 1) != portrait || (gDoc.landscape == 1) == portrait) {
        SetOrientation(portrait);
        window.FitViewWindow();
    }
    window.Repaint();
}

// Follows the path of BeamCommand, but without the FlagB condition, and the orientation depends on
// the format alone, not on what the sheet carries.
void ColumnCommand(DrawingsWindow& window) {
    if (gDesKolonCount == 0) {
        Refuse(window, kMsgNoColumnsInScheme);
        return;
    }
    if (gTreePick) {
        gTreePick = 0;
    } else {
        if (KolonSheetList().empty()) {
            Refuse(window, kMsgNoColumnSheets);
            return;
        }
        if (window.RunChoiceDialog(ChoiceDialog::Columns) != IDOK || gKolonListFilled != 1) return;
    }
    SwitchTo(window, &DOCFLAGS::kolon);
    const std::vector<ElementSheet> list = KolonSheetList();
    if (const ElementSheet* s = SheetAt(list, gKolonSheetIdx)) {
        gCurKolon = s->element;
        gCurSheet = s->sheet;
    }
    LoadKolonRes(gCurKolon);
    gDoc.shtamp3 = 1;
    OrientByFormat(window, gFormat);
    window.Repaint();
}

void TopLayoutCommand(DrawingsWindow& window) {
    if (gDesPlitaCount == 0) {
        Refuse(window, kMsgNoSlabs);
        return;
    }
    if (gTreePick) {
        gTreePick = 0;
    } else if (window.RunChoiceDialog(ChoiceDialog::ArmV) != IDOK) {
        return;
    }
    SwitchTo(window, &DOCFLAGS::setkaTop);
    gDoc.shtamp3 = 1;
    // A variant outside 0 to 2 falls back to 0, which keeps the string ids and the sheet number
    // below within their ranges.
    const int variant = gSetkaTopVariant >= 0 && gSetkaTopVariant <= 2 ? gSetkaTopVariant : 0;
    const int bars = SlabBars() ? 1 : 0;
    const char* line2 = variant == 0 ? Str(kStrTopAllMeshes + bars) : Str(72011);
    // Variant 0 has its whole title in the second line. The others take a pair of strings each,
    // meshes first and bars second: variant 1 gives 72012 or 72013, variant 2 gives 72014 or
    // 72015.
    const char* line3 = variant == 0 ? " " : Str(72012 + 2 * (variant - 1) + bars);
    // The variants lie on consecutive sheets: with topSheet 8, variants 0, 1 and 2 are numbered 8,
    // 9 and 10.
    SetShtamp3Titles(Str(kStrLayout), line2, line3, SlabDesignHeader().topSheet + variant, 0);
    window.Repaint();
}

void RazrezCommand(DrawingsWindow& window) {
    const DOCREG& reg = gBeamAll.docReg;
    gRazrezListCount = reg.razrezCount;
    if (gTreePick) {
        gTreePick = 0;
        // Sections count from 1, so 0 means that none is picked and the shown document stays.
        if (gCurRazrez == 0) return;
    } else if (window.RunChoiceDialog(ChoiceDialog::Select) != IDOK || gRazrezListFilled != 1) {
        return;
    }
    SwitchTo(window, &DOCFLAGS::razrez);
    gDoc.shtamp3 = 1;
    // Section sheets follow the formwork plan: with formworkSheet 5, section 2 is sheet 7. The
    // null third line leaves Text65 as it is, where " " would blank it.
    SetShtamp3Titles(" ", Str(kStrFormwork), nullptr, reg.formworkSheet + gCurRazrez, 0);
    window.Repaint();
}

// Accepting the dialog changes the number of sections and with it the sheet numbering, so the
// lists are compacted, the sheets recounted and the tree rebuilt before a plan is shown again.
// Cancelling skips all that and only lowers razrezInput.
void RazrezDialogCommand(DrawingsWindow& window) {
    gDoc.razrezInput = 1;
    gDoc.planShown = 1;
    window.UpdateViewMenu();
    if (window.RunRazrezDialog() == IDOK) {
        CompactRazrezLists();
        RecountRazrezSheets(gBeamAll.docReg, WindowPlanRecords());
        window.RebuildTree();
        // Returns to the formwork plan only when it was the last plan chosen and sections remain;
        // otherwise to the scheme. Going through the command also renews the sheet number in the
        // title block, which the recount may have moved. razrezInput is still 1 during this call.
        KzhCommand(window, gRazrezTotal != 0 && gDocKind == 143 ? 143 : 132);
    }
    gDoc.razrezInput = 0;
    window.UpdateViewMenu();
    window.Repaint();
}

}  // namespace

// Fills the title block with the project name and stage, three title lines and the sheet numbers.
// A null or empty line1 or line2 becomes a single space; for line3 an empty text does the same,
// but null keeps the previous Text65. A count of 0 prints as a space, so sheet 7 with count 0
// gives "7" and " ". Both numbers are narrowed to short, so they must stay within 32767.
void SetShtamp3Titles(const char* line1, const char* line2, const char* line3, int sheet,
                      int count) {
    CopyText(gShtamp3.Text56, sizeof gShtamp3.Text56, gPrjName);
    CopyText(gShtamp3.Text63, sizeof gShtamp3.Text63, line1 && *line1 ? line1 : " ");
    CopyText(gShtamp3.Text64, sizeof gShtamp3.Text64, line2 && *line2 ? line2 : " ");
    if (line3) CopyText(gShtamp3.Text65, sizeof gShtamp3.Text65, *line3 ? line3 : " ");
    CopyText(gShtamp3.Text69, sizeof gShtamp3.Text69, gPrjStage[0] ? gPrjStage : " ");
    std::snprintf(gShtamp3.Text70, sizeof gShtamp3.Text70, "%hd", static_cast<short>(sheet));
    if (count) {
        std::snprintf(gShtamp3.Text71, sizeof gShtamp3.Text71, "%hd", static_cast<short>(count));
    } else {
        CopyText(gShtamp3.Text71, sizeof gShtamp3.Text71, " ");
    }
}

int StartKzhView(DrawingsWindow& window) {
    // Comes first because it lowers the document and title-block flags that the lines below raise.
    ClearDocFlags();
    gDocKind = 132;
    SetOrientation(false);
    gDoc.axesThrough = 1;
    gDoc.axesContour = 0;
    gDoc.shtamp3 = gDoc.planShown = gDoc.scheme = 1;
    gDoc.showUzel = gDoc.showKolon = gDoc.showBalka = gDoc.showStena = gDoc.showPlita = 0;
    window.FitViewWindow();
    gDoc.shtampOpen = 0;
    gDoc.razrezOnPlan = 0;
    SetShtamp3Titles(" ", Str(kStrScheme), " ", gBeamAll.docReg.schemeSheet, 0);
    AssignRazrezFirstSheet(gBeamAll.docReg);
    window.UpdateViewMenu();
    return 1;
}

// Puts the product set in its first state. The pick and the "filled" marks of the dialogs are
// cleared so that nothing left from an earlier window passes for a choice, and the flags are
// cleared before shtamp3 is raised. Returns 1 in every case.
int StartKzhiView(DrawingsWindow& window) {
    gCurSheet = 1;
    gCurKarkas = gTreePick = gKarkasListFilled = gSetkaListFilled = gSheetListFilled = 0;
    gListSheetCount = gPrintMode = 0;
    gDraw.lineType = 0;
    gDraw.textAngle = 0;
    gDraw.textAlign = 0;
    ClearDocFlags();
    gDocKind = 150;
    gDoc.shtamp3 = 1;
    SetOrientation(gFormatK != 2);
    window.FitViewWindow();
    gDoc.razrezInput = gDoc.planShown = gDoc.shtampOpen = gDoc.razrezOnPlan = 0;
    gDoc.showUzel = gDoc.showKolon = gDoc.showBalka = gDoc.showStena = gDoc.showPlita = 0;
    // Passes a total sheet count, unlike the other title calls here, which pass 0 and leave that
    // field blank.
    SetShtamp3Titles(" ", Str(kStrGeneralData), " ", gListNKG, gBeamAll.docReg.kzhiTotalSheets);
    window.UpdateViewMenu();
    return 1;
}

void KzhCommand(DrawingsWindow& window, int id) {
    if (CommonCommand(window, id)) return;
    const DOCREG& reg = gBeamAll.docReg;
    const bool a4 = gFormat == 1;
    switch (id) {
        case 111:
            // Done by hand rather than through SwitchTo, so the scheme shown with shtamp4 keeps
            // the present orientation instead of being turned to landscape.
            if (gDoc.scheme != 1) {
                gZoom = 0;
                window.UpdateViewMenu();
            }
            ClearDocFlags();
            gDoc.shtamp4 = gDoc.scheme = 1;
            gTreePick = 0;
            window.Repaint();
            return;
        case 117:
        case 118:
        case 119:
        case 120: {
            // Indexed by id - 117, so the order must follow the command ids: 117 is shtamp3 and
            // 120 is shtamp6.
            static constexpr Field kForms[] = {&DOCFLAGS::shtamp3, &DOCFLAGS::shtamp4,
                                               &DOCFLAGS::shtamp5, &DOCFLAGS::shtamp6};
            ToggleShtamp(kForms[id - 117], {&DOCFLAGS::shtamp3, &DOCFLAGS::shtamp4,
                                            &DOCFLAGS::shtamp5, &DOCFLAGS::shtamp6});
            window.Repaint();
            return;
        }
        case 121:
        case 122:
            TurnSheet(window, id == 121);
            return;
        case 130:
            // The sheet is chosen before SwitchTo, so a cancelled dialog leaves the earlier
            // document shown.
            if (!SheetChosen(window, reg.generalSheets)) return;
            SwitchTo(window, &DOCFLAGS::generalData);
            OrientByFormat(window, gFormat);
            window.Repaint();
            return;
        case 131:
            SwitchTo(window, &DOCFLAGS::generalNotes);
            gDoc.shtamp3 = 1;
            if (a4) {
                SetOrientation(true);
                window.FitViewWindow();
            } else {
                // Outside A4 the notes may share the last sheet of the general data. With
                // firstSheet 1, generalSheets 3 and notesSheet 3, 1 + 3 - 1 equals 3, so the
                // general data is shown at its sheet 3 in place of a separate notes sheet.
                if (reg.firstSheet + reg.generalSheets - 1 == reg.notesSheet) {
                    gDoc.generalData = 1;
                    gDoc.generalNotes = 0;
                }
                SetOrientation(false);
                gCurSheet = reg.generalSheets;
            }
            gTreePick = 0;
            window.Repaint();
            return;
        case 132:
            // Remembered so that RazrezDialogCommand knows which plan to return to; 143 does the
            // same for the formwork plan.
            gDocKind = 132;
            SwitchTo(window, &DOCFLAGS::scheme);
            gDoc.planShown = gDoc.shtamp3 = 1;
            gTreePick = 0;
            SetShtamp3Titles(" ", Str(kStrScheme), " ", reg.schemeSheet, 0);
            window.Repaint();
            return;
        case 133:
            BeamCommand(window);
            return;
        case 134:
            ColumnCommand(window);
            return;
        case 135:
            if (gDesPlitaCount == 0) {
                Refuse(window, kMsgNoSlabs);
                return;
            }
            // A zero mesh count is a reason to refuse only when the slab has no bars either.
            if (SlabDesignHeader().meshCount == 0 && !SlabBars()) {
                Refuse(window, kMsgNoBottomMeshes);
                return;
            }
            SwitchTo(window, &DOCFLAGS::setkaBottom);
            gDoc.shtamp3 = 1;
            gTreePick = 0;
            SetShtamp3Titles(" ", Str(kStrLayout),
                             Str(SlabBars() ? kStrBottomBars : kStrBottomMeshes),
                             SlabDesignHeader().bottomSheet, 0);
            window.Repaint();
            return;
        case 136:
            TopLayoutCommand(window);
            return;
        case 137:
            if (reg.detRows == 0) {
                Refuse(window, kMsgNoDetails);
                return;
            }
            if (!SheetChosen(window, reg.detSheets)) return;
            SwitchTo(window, &DOCFLAGS::detList);
            OrientByFormat(window, gFormat);
            gTreePick = 0;
            window.Repaint();
            return;
        case 138:
        case 139:
            if (gDesPlitaCount == 0) {
                Refuse(window, kMsgNoSlabs);
                return;
            }
            if (SlabDesignHeader().meshCount == 0 && SlabDesignHeader().topMeshCount == 0 &&
                !SlabBars()) {
                Refuse(window, kMsgNoMeshes);
                return;
            }
            // The steel bill is a single sheet, landscape in either format, so it needs no choice;
            // the specification may run over several and follows the format.
            if (id == 138) {
                SwitchTo(window, &DOCFLAGS::steelBillPlity);
                SetOrientation(false);
                gCurSheet = 1;
                window.FitViewWindow();
            } else {
                // The zoom goes back before the sheet dialog, so after a cancel the repaint in
                // SheetChosen draws the old document at the whole-sheet zoom.
                if (gDoc.specPlity != 1) {
                    gZoom = 0;
                    window.UpdateViewMenu();
                }
                if (!SheetChosen(window, SlabDesignHeader().specSheets)) return;
                ClearDocFlags();
                gDoc.specPlity = 1;
                OrientByFormat(window, gFormat);
            }
            gTreePick = 0;
            window.Repaint();
            return;
        case 140:
        case 141:
            // The summary documents draw on beams and slabs together, so the refusal needs all the
            // sources to be absent: no FlagB, no bottom or top meshes and no bars.
            if (!gFlagB && SlabDesignHeader().meshCount == 0 &&
                SlabDesignHeader().topMeshCount == 0 && !SlabBars()) {
                Refuse(window, kMsgNoResultData);
                return;
            }
            if (id == 140) {
                SwitchTo(window, &DOCFLAGS::steelBillSummary);
                SetOrientation(false);
                gCurSheet = 1;
                window.FitViewWindow();
            } else {
                if (gDoc.specSummary != 1) {
                    gZoom = 0;
                    window.UpdateViewMenu();
                }
                if (!SheetChosen(window, reg.specSheets)) return;
                ClearDocFlags();
                gDoc.specSummary = 1;
                OrientByFormat(window, gFormat);
            }
            gTreePick = 0;
            window.Repaint();
            return;
        case 142:
            if (!SheetChosen(window, SlabDesignHeader().holeSheets)) return;
            SwitchTo(window, &DOCFLAGS::dira);
            // The hole sheets lie as they print: A4 upright, A3 in landscape.
            OrientByFormat(window, gFormat);
            gDoc.shtamp3 = 1;
            window.Repaint();
            return;
        case 143:
            gDocKind = 143;
            SwitchTo(window, &DOCFLAGS::formwork);
            gDoc.shtamp3 = gDoc.planShown = gDoc.razrezOnPlan = 1;
            gTreePick = 0;
            SetShtamp3Titles(" ", Str(kStrFormwork), " ", reg.formworkSheet, 0);
            window.Repaint();
            return;
        case 144:
            RazrezCommand(window);
            return;
        case 165:
        case 166: {
            // The two axis modes exclude each other, but both may be off: turning one on lowers
            // the other, turning it off leaves the other at 0.
            int32_t& flag = id == 165 ? gDoc.axesContour : gDoc.axesThrough;
            int32_t& other = id == 165 ? gDoc.axesThrough : gDoc.axesContour;
            flag = flag ? 0 : 1;
            if (flag) other = 0;
            window.UpdateViewMenu();
            // The menu mark changes in any case; the window is redrawn only for the documents
            // listed here.
            if (gDoc.scheme || gDoc.formwork || gDoc.setkaTop || gDoc.setkaBottom || gDoc.balka ||
                gDoc.razrez)
                window.Repaint();
            return;
        }
        case 170:
        case 171:
        case 172:
        case 173:
        case 174: {
            // Indexed by id - 170, so the order must match commands 170 to 174; a new entry in the
            // middle would shift the commands after it to other flags.
            static constexpr Field kShows[] = {&DOCFLAGS::showUzel, &DOCFLAGS::showKolon,
                                               &DOCFLAGS::showBalka, &DOCFLAGS::showStena,
                                               &DOCFLAGS::showPlita};
            int32_t& flag = gDoc.*kShows[id - 170];
            flag = flag ? 0 : 1;
            window.UpdateViewMenu();
            window.Repaint();
            return;
        }
        case 175:
            RazrezDialogCommand(window);
            return;
        case 176:
            gDoc.razrezOnPlan = gDoc.razrezOnPlan ? 0 : 1;
            window.UpdateViewMenu();
            window.Repaint();
            return;
        default:
            return;
    }
}

void KzhiCommand(DrawingsWindow& window, int id) {
    if (CommonCommand(window, id)) return;
    const DOCREG& reg = gBeamAll.docReg;
    switch (id) {
        case 117:
        case 118:
        case 120: {
            // The null holds the place of 119, which this set does not handle, so that id - 117
            // still gives index 3, shtamp6, for 120. It is left out of the list passed below
            // because ToggleShtamp writes through every entry.
            static constexpr Field kForms[] = {&DOCFLAGS::shtamp3, &DOCFLAGS::shtamp4, nullptr,
                                               &DOCFLAGS::shtamp6};
            ToggleShtamp(kForms[id - 117],
                         {&DOCFLAGS::shtamp3, &DOCFLAGS::shtamp4, &DOCFLAGS::shtamp6});
            window.Repaint();
            return;
        }
        case 121:
        case 122:
            TurnSheet(window, id == 121);
            return;
        case 150:
            if (!SheetChosen(window, reg.kzhiGeneralSheets)) return;
            SwitchTo(window, &DOCFLAGS::generalData);
            OrientByFormat(window, gFormatK);
            window.Repaint();
            return;
        case 151:
        case 152: {
            const bool cages = id == 151;
            if ((cages ? gKar.Count() : gNet.Count()) == 0) {
                Refuse(window, cages ? kMsgNoCages : kMsgNoMeshes);
                return;
            }
            if (gTreePick) {
                gTreePick = 0;
            } else {
                const ChoiceDialog d = cages ? ChoiceDialog::Karkas : ChoiceDialog::NetsV;
                if (window.RunChoiceDialog(d) != IDOK) return;
                // An accepted dialog counts only when it also marked its list as filled; otherwise
                // the shown document stays.
                if ((cages ? gKarkasListFilled : gSetkaListFilled) != 1) return;
            }
            SwitchTo(window, cages ? &DOCFLAGS::karkas : &DOCFLAGS::setka);
            gDoc.shtamp4 = 1;
            OrientByFormat(window, gFormatK);
            window.Repaint();
            return;
        }
        default:
            return;
    }
}

void DrawingsCommand(DrawingsWindow& window, int id) {
    // Output draws its sheets through the same state as the shown document, so a command let in
    // meanwhile would change the flags and sheet under it. Id 109 is dropped without any effect.
    if (OutputBusy() || id == 109) return;
    if (gKzhiMode == 1) {
        KzhiCommand(window, id);
    } else {
        KzhCommand(window, id);
    }
    // The menu follows the document the command left shown.
    if (id != 128) window.UpdateViewMenu();
}
