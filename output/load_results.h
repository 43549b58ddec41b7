// Loading the design results for the drawings: the blocks of the first data group read from the
// results file of the open project, the floor's input and design input reloaded, the project
// texts copied for the title blocks, the cut sections counted and the title-block texts loaded,
// before the drawings window of the chosen set opens. Every message goes through the Ui service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui.h"
#include "records/results_file.h"

// Message ids of the loading road (string table).
enum : int {
    kMsgResOpen = 31,      // the results file cannot be opened
    kMsgResHead = 32,      // the header or the group table is short
    kMsgInputErrors = 34,  // the design input has errors
    kMsgNoInput = 35,      // the design input has no nodes
    kMsgResIndB = 36,
    kMsgResFlagB = 37,  // its text has no place for the path
    kMsgResIndK = 38,
    kMsgResIndP = 39,
    kMsgResLength = 40,  // index entries whose record length is not the record's size
    kMsgResPlateM = 41,
    kMsgResPltV = 42,
    kMsgResIndKrNtDt = 43,
    kMsgResKar = 44,
    kMsgResNet = 45,
    kMsgResDet = 46,
    kMsgResBeamAll = 49,
    kMsgDrawingsOpen = 50,       // the drawings window exists already
    kMsgNoResults = 51,          // no results file: OK draws what the input alone can draw
    kMsgNoKzhi = 63,             // the product set has neither cages nor meshes
    kMsgResForeign = 64,         // the results are not those of the open project
    kMsgProductMiscounted = 65,  // a product's piece count is not what its elements account for
    kMsgProductAtOdds = 66,      // a product is not what the elements naming it registered
    kMsgNoProject = 2001,
};

// The loaded group (always 1), the FlagB row width (0 when FlagB is not loaded), the product list
// index and the number of loaded top runs.
extern int32_t gResGroup;
extern uint16_t gFlagBWidth;
extern IndKrNtDt gIndKrNtDt;
extern int32_t gPltVCount;

// Copies of the project's identification texts for the title blocks and the documents: the
// project name, three further texts and the design stage.
extern char gPrjName[101];
extern char gPrjText2[101];
extern char gPrjText3[129];
extern char gPrjText4[129];
extern char gPrjStage[15];

// Opens the drawings of the chosen set (gKzhiMode 0 the working drawings, 1 the product set):
// refuses while the drawings window exists (50) or without a project (2001); loads the results
// (the refusals, the question 51 and the error table of the loading road), reloads the input,
// copies the project texts, counts the cut sections and loads the title-block texts; then lets
// the window opener make the window. `mainDlg` owns the boxes of 51 and 63. Returns 1 after a
// refusal or a failure before the window, else 0.
int OpenDrawings(WindowRef mainDlg);

// Tells, once for every results file opened, that the results of `element` (as the drawings
// name it: "Бм1") cannot be read because the file is damaged (message 73013). Returns whether it
// was told now.
bool TellDamagedElement(const std::string& element);

// Makes the drawings window once the results are loaded; the window layer installs it (none in
// the tests: the loading road then ends with the model ready and no window). Returns false when
// the window could not be made.
using DrawingsWindowOpener = std::function<bool()>;
void SetDrawingsWindowOpener(DrawingsWindowOpener opener);

// The caption of the drawings window: "Чертежи КЖ" or "Чертежи КЖИ", then " - [", the project
// path, "] " and the project name (no length bound).
std::string DrawingsWindowCaption();
// The refusal of a second drawings window: message 50 naming the open one as its caption begins,
// "Чертежи КЖ" or "Чертежи КЖИ" (the set of gKzhiMode, which the open window keeps).
std::string DrawingsOpenMessage();

// What the drawings window prepares of the model when it is made: the plan arrays for the loaded
// design input; for the working drawings (gKzhiMode 0) the pagination of the beam documents and
// the sheet register, for the product set its sheet register.
void PrepareDrawingsSet();

// Frees every result block loaded by the last opening (group entries, IndB, IndP, IndK, FlagB,
// PltV, the product lists) and closes the results file. The drawings window calls it when it is
// destroyed; the next opening calls it first.
void ReleaseDrawingsResults();
