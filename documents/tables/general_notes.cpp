// The general notes of the working drawings.
#include "documents/tables/general_notes.h"

#include "core/program_state.h"
#include "design/products.h"
#include "documents/tables/table_texts.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/drawing_kit.h"
#include "output/dxf_sheet_file.h"
#include "output/load_results.h"
#include "output/page_render.h"
#include "output/title_block_texts.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/slab_records.h"

namespace {

// Chooses the general notes that fit the project, numbers them and writes them into a given area.
// Notes() holds a fixed table in which each note has a condition and two sets of lines, one for
// printers and one for other output. GeneralNotesOf tests the conditions against the loaded
// products and slab results, and DrawGeneralNotes sets the lines one below another. The notes
// stand either on a sheet of their own, with file and title block, or in the free part of a
// general-data sheet.
constexpr int kHeading = 73100;
constexpr int kTitle = 73135;
constexpr int kDesignation = 73136;

// The notes in order; a note's display lines and its printer lines.
struct Note {
    // The notes follow what the set holds: the meshes' designations wherever meshes are listed
    // (the hanger sets of the beams too), the slab notes only where slabs were designed, the
    // cut-out note where the slab meshes meet columns.
    enum When { Always, Cages, MeshMarks, Meshes, Bars, Columns } when;
    // Both sets carry the same note broken into lines differently, so their lengths may differ. A
    // display line also says whether DXF output stretches it to the full width; printer lines are
    // plain text numbers.
    std::vector<NoteLine> display;
    std::vector<int> printer;
};

// Built on the first call and then kept. The order of the entries is the order on the sheet, and
// an entry needs no number because numbers are given while drawing.
const std::vector<Note>& Notes() {
    static const std::vector<Note> notes = {
        {Note::Always, {{73101, true}, {73102, false}}, {73103, 73104}},
        {Note::Cages, {{73105, false}}, {73105}},
        {Note::MeshMarks, {{73106, false}}, {73106}},
        {Note::Always, {{73107, true}, {73108, true}}, {73109, 73110, 73111}},
        {Note::Meshes,
         {{73112, true}, {73113, true}, {73114, true}, {73115, false}},
         {73116, 73117, 73118, 73119}},
        {Note::Bars,
         {{73120, true},
          {73121, true},
          {73122, true},
          {73123, true},
          {73124, true},
          {73125, true},
          {73126, false}},
         {73127, 73128, 73129, 73130, 73131, 73132, 73133, 73126}},
        {Note::Columns, {{73134, false}}, {73134}},
    };
    return notes;
}

// The slabs of the floor were designed: a panel's bottom reinforcement or a support run.
bool SlabsDesigned() { return gPlateM && (gPlateM->bottomDone != 0 || gPlateM->topDone != 0); }

// The slabs are reinforced with welded meshes that were laid out.
bool SlabMeshes() {
    return SlabsDesigned() && gPlitaBarsFlag == 0 &&
           (gPlateM->meshCount > 0 || gPlateM->topMeshCount > 0);
}

// Meshes and Bars exclude each other through gPlitaBarsFlag, so a set never shows both slab notes.
// MeshMarks depends on gNet alone and can apply without any slabs.
bool Applies(Note::When when) {
    switch (when) {
        case Note::Always:
            return true;
        case Note::Cages:
            return gKar.Count() != 0;
        case Note::MeshMarks:
            return gNet.Count() != 0;
        case Note::Meshes:
            return SlabMeshes();
        case Note::Bars:
            return SlabsDesigned() && gPlitaBarsFlag != 0;
        case Note::Columns:
            return gDesKolonCount != 0 && SlabMeshes();
    }
    return false;
}

}  // namespace

std::vector<std::vector<NoteLine>> GeneralNotesOf(bool printer) {
    std::vector<std::vector<NoteLine>> out;
    for (const Note& n : Notes()) {
        if (!Applies(n.when)) continue;
        if (!printer) {
            out.push_back(n.display);
            continue;
        }
        std::vector<NoteLine> lines;
        // Printer lines are never marked as stretched, so both forms come back as the same type
        // and the drawing loop need not tell them apart.
        for (int id : n.printer) lines.push_back({id, false});
        out.push_back(lines);
    }
    return out;
}

// ownSheet 0 means the notes are placed on a sheet that is already being drawn: the caller has
// opened its DXF file and writes its title block, so both steps are left out here.
void DrawGeneralNotes(Dc* dc, const RECT& area, const BeamAll& all, int ownSheet) {
    const int sheet = all.docReg.notesSheet;
    int step = 0;
    if (!dc) {
        gDraw.textAlign = DXF_ALIGN_CENTER;
        gDraw.textAngle = 0;
        if (ownSheet) OpenDxfFile(sheet, false, gFormat);
        // DXF output takes its line spacing from the device scale, other devices from the text
        // height; y moves by this step after each line.
        step = static_cast<int>(40 * gDraw.devScale);
    } else {
        step = gDraw.textH3;
    }
    {
        FontScope font(dc, gDraw.textH3);
        SetDxfLayer(LAYER_REPORT);
        SetTextAnchor(dc, TextAnchor::BaselineCentre);
        const int top = area.top + MmUnits(15);
        DrawTextAt(dc, area.left + MmUnits(92.5), top, Str(kHeading));
        const int x = area.left + MmUnits(dc ? 5 : 1);
        int y = top + static_cast<int>(1.5 * step);
        int number = 0;
        for (const auto& note : GeneralNotesOf(IsPrinterDc(dc))) {
            // Counts only the notes that apply, so numbering has no gaps: without cages and meshes
            // the second unconditional note is number 2, not 4.
            ++number;
            for (size_t i = 0; i < note.size(); ++i) {
                // Only the first line of a note carries the number; its other lines start at the
                // same x without an indent.
                const std::string text = i == 0 ? Format("%d. %s", number, Str(note[i].text))
                                                : std::string(Str(note[i].text));
                if (!dc && note[i].stretched) {
                    gDraw.textAlign = DXF_ALIGN_FIT;
                    // The text is fitted between x and a point 175 mm to the right, which gives
                    // the stretched lines an even right edge.
                    DrawTextBetween(nullptr, x, y, text.c_str(), x + MmUnits(175), y);
                } else {
                    SetTextAnchor(dc, TextAnchor::BaselineLeft);
                    DrawTextAt(dc, x, y, text.c_str());
                }
                y += step;
            }
        }
    }
    // On a shared sheet the work ends here, since a second title block would be written over the
    // one of the general data.
    if (!ownSheet) return;
    SetDxfLayer(LAYER_RAMKA);
    FontScope font(dc, gDraw.textH3);
    SetTextAnchor(dc, TextAnchor::BaselineCentre);
    SetTitleBlockForm(3);
    FillShtamp3(Format(Str(kDesignation), gPrjName, sheet).c_str(), " ", Str(kTitle), " ",
                gPrjStage, Format("%d", sheet).c_str(), "1");
    WriteTitleBlockTexts(dc, gDraw.page, 3);
}

// Passing 1 makes the notes a complete sheet, numbered by the register's notesSheet.
SheetStatus DrawGeneralNotesSheet(Dc* dc, const SheetPage& page) {
    DrawGeneralNotes(dc, page.area, gBeamAll, 1);
    return SheetStatus::Drawn;
}
