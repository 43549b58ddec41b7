// Loading the design results for the drawings.
#include "output/load_results.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/memory.h"
#include "core/message_boxes.h"
#include "core/program_state.h"
#include "core/strings.h"
#include "core/text_copy.h"
#include "core/title_texts.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "output/beam_pagination.h"
#include "output/cut_sections.h"
#include "output/doc_state.h"
#include "output/plan_data.h"
#include "output/results_agree.h"
#include "output/results_match.h"
#include "output/sheet_register.h"
#include "platform/files.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/project.h"
#include "records/project_file.h"
#include "records/result_checks.h"
#include "records/slab_records.h"

int32_t gResGroup = 0;
uint16_t gFlagBWidth = 0;
IndKrNtDt gIndKrNtDt{};
int32_t gPltVCount = 0;
char gPrjName[101] = {};
char gPrjText2[101] = {};
char gPrjText3[129] = {};
char gPrjText4[129] = {};
char gPrjStage[15] = {};

namespace {

// The blocks this loader allocated: only these are freed, whoever else pointed the globals at
// blocks of their own meanwhile (the design run does).
struct OwnedBlocks {
    RESGROUP* groups = nullptr;
    IndB* indB = nullptr;
    IndP* indP = nullptr;
    IndK* indK = nullptr;
    int16_t* flagB = nullptr;
    PltV* pltV = nullptr;
};
OwnedBlocks gOwned;

// Whether the slab design header was read whole and within range (its message was given
// otherwise).
bool gPlateMTaken = false;

// Texts of the product and element names.
constexpr int kStrCageMark = 11061;        // "КР%hd"
constexpr int kStrMeshMark = 11063;        // "С%hd"
constexpr int kStrDetailPosition = 67;     // "поз. %hd"
constexpr int kStrBeamMark = 73002;        // "Бм%d"
constexpr int kStrColumnMark = 73004;      // "Км%d"
constexpr int kStrSlabMark = 68;           // "Пм%d"
constexpr int kMsgDamagedElement = 73013;  // the results of an element cannot be read

// The opening of the results file whose damaged element was named.
uint32_t gToldOpening = 0;

DrawingsWindowOpener& Opener() {
    static DrawingsWindowOpener opener;
    return opener;
}

template <class T>
void FreeOwned(T*& mine, T*& global) {
    if (!mine) return;
    if (global == mine) global = nullptr;
    gMemory.Free(mine);
    mine = nullptr;
}

// The index and top-run blocks of group 1 (freed again once the input is reloaded).
void FreeIndexBlocks() {
    FreeOwned(gOwned.indB, gIndB);
    FreeOwned(gOwned.indP, gIndP);
    FreeOwned(gOwned.indK, gIndK);
    FreeOwned(gOwned.flagB, gFlagB);
    FreeOwned(gOwned.pltV, gPltV);
    gIndBCount = gIndPCount = gIndKCount = 0;
    gFlagBWidth = 0;
    gPltVCount = 0;
}

// Bytes read at `offset` into `buffer`, at most `length`: none when the offset lies outside the
// file, fewer than asked when the file ends first.
size_t ReadUpTo(int64_t offset, void* buffer, size_t length) {
    if (!gResFile || offset < 0 || offset >= gResFileSize) return 0;
    if (std::fseek(gResFile, static_cast<long>(offset), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, length, gResFile);
}

bool ReadWhole(int64_t offset, void* buffer, size_t length) {
    if (length == 0) return true;
    // A block that cannot fit the file is short without reading a byte of it.
    if (offset < 0 || offset + static_cast<int64_t>(length) > gResFileSize) return false;
    return ReadUpTo(offset, buffer, length) == length;
}

// A block of `count` records of T read from `offset` into a zeroed block of gMemory; null (and
// nothing allocated) when the file does not hold it whole.
template <class T>
T* ReadBlock(int64_t offset, uint32_t count) {
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
    if (count == 0 || offset < 0 ||
        static_cast<uint64_t>(offset) + bytes > static_cast<uint64_t>(gResFileSize)) {
        return nullptr;
    }
    T* block = static_cast<T*>(gMemory.AllocArray(count, sizeof(T)));
    if (!ReadWhole(offset, block, static_cast<size_t>(bytes))) {
        gMemory.Free(block);
        return nullptr;
    }
    return block;
}

std::string ResultsPath() { return ResultsFilePath(gResultPath); }

// A message of the error table: the string-table text with the results-file path.
void PathMessage(int id) {
    const char* format = LoadStr(id);
    if (!format) return;
    MsgBox("%s", FillPathMessage(format, {ResultsPath()}).c_str());
}

// A message naming a block and the path (message 40).
void LengthMessage(const char* block) {
    const char* format = LoadStr(kMsgResLength);
    if (!format) return;
    // The block name takes the first place, the path what room is left.
    MsgBox("%s", FillPathMessage(format, {block, ResultsPath()}, 1).c_str());
}

void PlainMessage(int id) { MsgBox("%s", Str(id)); }

int MainBox(WindowRef owner, int id, BoxButtons buttons) {
    return GetUi().MessageBox(owner, Str(id), gTitle, BoxIcon::Stop, buttons);
}

// Step 4 with a results file: its header and group table.
bool ReadHead() {
    if (!ReadWhole(0, &gResHead, sizeof gResHead) || gResHead.groupCount <= 0) return false;
    gOwned.groups = ReadBlock<RESGROUP>(kResHeadSize, static_cast<uint32_t>(gResHead.groupCount));
    gResGroups = gOwned.groups;
    return gResGroups != nullptr;
}

// Step 5: the floor's input, design input, reinforcement records and wall lines of group 1.
bool ReloadInput() {
    GROUP* group = gDesign.GetGroup(1);
    if (group) gDesign.FetchArmForDesign(1, group->input, gBalkaArm, gKolonArm);
    if (!group || LoadGroupData(gDesign, 1, gInput, gOsi, gDesInput, gGroupHead, gMaterials) != 0) {
        PlainMessage(kMsgNoInput);
        return false;
    }
    gStenaLines = GetStenaLines(gDesign, 1);
    if (gDesInput.status == kDesStatusInputErrors) {
        PlainMessage(kMsgInputErrors);
        return false;
    }
    if (gDesUzelCount == 0) {
        PlainMessage(kMsgNoInput);
        return false;
    }
    gDesBalkaArmCount = gInput.beamGenCount;
    gStenaLineCount = gInput.wallGenCount;
    gPlitaBarsFlag = gInput.head.slabArmKind;
    gKolonOptionFlag = gInput.head.columnOption;
    gBalkaOptionFlag = gInput.head.beamOption;
    UseDesignArrays(gDesInput);
    FreeIndexBlocks();
    return true;
}

// Index entries whose stored record length is not the record's size: each such block is named
// once; the readers refuse those entries.
void CheckEntryLengths() {
    for (uint16_t i = 0; gIndB && i < gIndBCount; ++i) {
        const IndB& e = gIndB[i];
        if (e.status == 0) continue;
        const int32_t supports = e.supportCount;
        if (supports < 2 || e.spanBytes != (supports - 1) * kBeamSpanSize ||
            e.supportBytes != supports * kBeamSupportSize) {
            LengthMessage("IndB");
            break;
        }
    }
    for (uint16_t i = 0; gIndP && i < gIndPCount; ++i) {
        if (gIndP[i].status != 0 && gIndP[i].length != kPlateResSize) {
            LengthMessage("IndP");
            break;
        }
    }
    for (uint16_t i = 0; gIndK && i < gIndKCount; ++i) {
        if (gIndK[i].status != 0 && gIndK[i].length != kColumnResSize) {
            LengthMessage("IndK");
            break;
        }
    }
}

// One block of `count` records into the loader's block and its global: none when the count is 0,
// none and the message when the file does not hold it. Returns the records loaded.
template <class T, class Count>
Count ReadIndexBlock(int32_t offset, uint32_t count, T*& owned, T*& global, void (*message)(int),
                     int messageId) {
    if (count == 0) return 0;
    owned = ReadBlock<T>(offset, count);
    if (!owned) message(messageId);
    global = owned;
    return owned ? static_cast<Count>(count) : 0;
}

// The counts of the floor totals that the design run writes, within what a floor holds: the
// distinct beam and column numbers and the columns (one per working column), the rows of the
// details list (one per product record) and the diameters listed per steel class.
bool RegisterCountsFit(const BeamAll& all) {
    const DOCREG& r = all.docReg;
    for (int32_t count : {r.balkaMarks, r.kolonMarks, r.kolonCount}) {
        if (count < 0 || count > kMaxElements) return false;
    }
    if (r.detRows < 0 || r.detRows > kMaxProductRecords) return false;
    for (int16_t n : all.diaCount) {
        if (n < 0 || n > 25) return false;
    }
    return true;
}

// Step 6: the blocks of group 1, each when its count is not zero. Returns whether the floor
// totals were found damaged (their message given).
bool ReadGroupBlocks() {
    const RESGROUP& group = gResGroups[0];
    gIndBCount = ReadIndexBlock<IndB, uint16_t>(gResHead.offIndB, group.nB, gOwned.indB, gIndB,
                                                PathMessage, kMsgResIndB);
    gIndPCount = ReadIndexBlock<IndP, uint16_t>(gResHead.offIndP, group.nP, gOwned.indP, gIndP,
                                                PathMessage, kMsgResIndP);
    gIndKCount = ReadIndexBlock<IndK, uint16_t>(gResHead.offIndK, group.nK, gOwned.indK, gIndK,
                                                PathMessage, kMsgResIndK);
    if (group.nB != 0 && group.W != 0) {
        const uint32_t cells = static_cast<uint32_t>(FlagBCells(group));
        gFlagBWidth = ReadIndexBlock<int16_t, uint32_t>(gResHead.offFlagB, cells, gOwned.flagB,
                                                        gFlagB, PlainMessage, kMsgResFlagB) != 0
                          ? group.W
                          : 0;
    }
    gPltVCount = ReadIndexBlock<PltV, int32_t>(gResHead.offPltV, group.nV, gOwned.pltV, gPltV,
                                               PathMessage, kMsgResPltV);
    // Top runs with a value the design cannot produce are not drawn from.
    for (int32_t i = 0; gPltV && i < gPltVCount; ++i) {
        if (PltVFits(gPltV[i], CurrentResultLimits())) continue;
        PathMessage(kMsgResPltV);
        FreeOwned(gOwned.pltV, gPltV);
        gPltVCount = 0;
    }
    // The two fixed records keep what could be read; the rest of them stays zero.
    gPlateMTaken = false;
    if (group.nP != 0 && gPlateM) {
        const bool read = ReadUpTo(gResHead.offPlateM, gPlateM, sizeof(PlateM)) == sizeof(PlateM);
        gPlateMTaken = read && PlateMFits(*gPlateM);
        if (!gPlateMTaken) PathMessage(kMsgResPlateM);
        // A damaged header is not taken: its flags and counts would reach the layouts.
        if (read && !PlateMFits(*gPlateM))
            std::memset(static_cast<void*>(gPlateM), 0, sizeof(PlateM));
    }
    const bool whole = ReadUpTo(gResHead.offBeamAll, &gBeamAll, sizeof gBeamAll) == sizeof gBeamAll;
    const bool fits = RegisterCountsFit(gBeamAll) && BeamAllTotalsFit(gBeamAll);
    if (!whole || !fits) PathMessage(kMsgResBeamAll);
    // A damaged register, whole or in part, is not taken: its counts would reach the sheet
    // arithmetic.
    if (!fits) std::memset(&gBeamAll, 0, sizeof gBeamAll);
    CheckEntryLengths();
    return !whole || !fits;
}

// Step 7: one product list, read whole at the offset the index gives, or none.
template <class Rec>
void ReadProductList(ProductList<Rec>& list, uint16_t count, int32_t offset, int32_t length,
                     int messageId) {
    list.Reset(list.FirstNumber());
    if (count == 0) return;
    std::vector<Rec> records(count);
    const size_t bytes = static_cast<size_t>(count) * sizeof(Rec);
    // A list whose stored length is not whole records of its count is not read at all.
    if (length != static_cast<int64_t>(bytes) || !ReadWhole(offset, records.data(), bytes)) {
        PathMessage(messageId);
        return;
    }
    int16_t first;
    std::memcpy(&first, &records[0], sizeof first);
    list.Load(records.data(), count, first);
}

// Returns whether the product list index was read whole.
bool ReadProductLists() {
    if (!ReadWhole(gResHead.offIndKrNtDt, &gIndKrNtDt, sizeof gIndKrNtDt)) {
        std::memset(&gIndKrNtDt, 0, sizeof gIndKrNtDt);
        PathMessage(kMsgResIndKrNtDt);
        return false;
    }
    const IndKrNtDt& x = gIndKrNtDt;
    ReadProductList(gKar, x.nKar, x.offKar, x.lenKar, kMsgResKar);
    ReadProductList(gNet, x.nNet, x.offNet, x.lenNet, kMsgResNet);
    ReadProductList(gDet, x.nDet, x.offDet, x.lenDet, kMsgResDet);
    return true;
}

// A product list emptied: it is not taken.
void EmptyProductList(char list) {
    if (list == 'K') gKar.Reset(gKar.FirstNumber());
    if (list == 'N') gNet.Reset(gNet.FirstNumber());
    if (list == 'D') gDet.Reset(gDet.FirstNumber());
}

// A product list that cannot be taken ('K', 'N' or 'D'): its message, and the list emptied.
void DropProductList(char list) {
    PathMessage(list == 'K' ? kMsgResKar : list == 'N' ? kMsgResNet : kMsgResDet);
    EmptyProductList(list);
}

// A product as the drawings name it: "КР5", "С3", "поз. 12".
std::string ProductName(char list, int32_t number) {
    char text[64];
    const int id = list == 'K' ? kStrCageMark : list == 'N' ? kStrMeshMark : kStrDetailPosition;
    std::snprintf(text, sizeof text, Str(id), static_cast<short>(number));
    return text;
}

// A list refused for one of its products (message 65 or 66 naming it, with the path at
// `pathAt` among `values`), and emptied.
void RefuseProductList(char list, int id, std::initializer_list<std::string_view> values,
                       size_t pathAt) {
    const char* format = LoadStr(id);
    if (format) MsgBox("%s", FillPathMessage(format, values, pathAt).c_str());
    EmptyProductList(list);
}

// Products that several elements name and none agrees with are not taken: their lists go.
void RefuseProductsAtOdds(const std::vector<ListedProduct>& products) {
    std::string refused;
    for (const ListedProduct& p : products) {
        if (refused.find(p.list) != std::string::npos) continue;
        refused += p.list;
        RefuseProductList(p.list, kMsgProductAtOdds, {ProductName(p.list, p.number), ResultsPath()},
                          1);
    }
}

// Lists whose piece counts are not what their users account for are not taken either.
void RefuseMiscountedProducts(const std::vector<MiscountedProduct>& products) {
    for (const MiscountedProduct& p : products) {
        RefuseProductList(p.list, kMsgProductMiscounted,
                          {ProductName(p.list, p.number), ResultsPath(), std::to_string(p.count),
                           std::to_string(p.accounted)},
                          1);
    }
}

// The top runs are not taken.
void DropTopRuns() {
    PathMessage(kMsgResPltV);
    FreeOwned(gOwned.pltV, gPltV);
    gPltVCount = 0;
}

// The element at `n` of its index as the drawings name it: "Бм1", "Км2", "Пм3".
std::string ElementName(ResultElement kind, int n) {
    char text[64];
    if (kind == ResultElement::Beam)
        std::snprintf(text, sizeof text, Str(kStrBeamMark), int{gIndB[n].number});
    else if (kind == ResultElement::Column)
        std::snprintf(text, sizeof text, Str(kStrColumnMark), int{gIndK[n].number});
    else
        std::snprintf(text, sizeof text, Str(kStrSlabMark), int{gIndP[n].number});
    return text;
}

// The first beam, slab or column in index order whose results do not read (none or one).
std::vector<DamagedResult> FirstUnreadableElement() {
    for (int j = 0; j < gIndBCount; ++j) {
        if (LoadBalkaResults(static_cast<uint16_t>(j)) == 2) {
            FreeBalkaResults();
            return {{ResultElement::Beam, j}};
        }
    }
    FreeBalkaResults();
    for (int k = 0; k < gIndPCount; ++k) {
        PLATERES r;
        if (ReadPlitaResult(k, &r) == 2) return {{ResultElement::Slab, k}};
    }
    for (int c = 0; c < gIndKCount; ++c) {
        if (LoadKolonRes(c) == 2) {
            LoadKolonRes(-1);
            return {{ResultElement::Column, c}};
        }
    }
    LoadKolonRes(-1);
    return {};
}

// Steps 6 and 7, and what the loaded results must agree with: results of another floor are
// refused (false, after the message); an element whose records contradict each other is damaged
// and the first of them named; a product list with a record out of range or a gap in its numbers
// is not taken, an element naming products or positions that do not exist, or products that do
// not hold what it registered, is damaged; a slab design header or top runs that contradict the
// panels are not taken; and the register's counts are those of what loads.
bool ReadLoadedResults() {
    bool totalsReported = ReadGroupBlocks();
    const bool productIndex = ReadProductLists();
    std::string what;
    if (!ResultsMatchProject(&what)) {
        PathMessage(kMsgResForeign);
        return false;
    }
    // A product set with neither cages nor meshes is refused (step 8): nothing of it is drawn.
    if (gKzhiMode == 1 && gKar.Count() == 0 && gNet.Count() == 0) return true;
    // The first element whose records contradict each other or its products is named.
    auto tell = [](const std::vector<DamagedResult>& damaged) {
        if (!damaged.empty())
            TellDamagedElement(ElementName(damaged.front().kind, damaged.front().index));
    };
    tell(MarkContradictoryElements());
    char list = 0;
    while (!ProductListsFit(&list)) DropProductList(list);
    MarkUnmatchedResults();
    bool runsAtOdds = false;
    std::vector<DamagedResult> atOdds;
    const std::vector<ListedProduct> productsAtOdds =
        ProductsAtOddsWithTheirElements(atOdds, runsAtOdds);
    tell(atOdds);
    RefuseProductsAtOdds(productsAtOdds);
    if (gPltV && (runsAtOdds || !RunsNameListedProducts(productIndex))) DropTopRuns();
    MarkUnmatchedResults();
    if (gPlateM && gResGroups[0].nP != 0 && gPlateMTaken && !SlabHeaderAgrees(productIndex)) {
        PathMessage(kMsgResPlateM);
        std::memset(static_cast<void*>(gPlateM), 0, sizeof(PlateM));
    }
    // The elements that use a refused list are then damaged like those naming products that do
    // not exist.
    const std::vector<MiscountedProduct> miscounted = ProductListsMiscounted();
    RefuseMiscountedProducts(miscounted);
    if (!miscounted.empty()) MarkUnmatchedResults();
    const bool details = productIndex && gDet.Count() == gIndKrNtDt.nDet;
    if (!SettleRegisterCounts(gBeamAll.docReg, details) && !totalsReported) {
        PathMessage(kMsgResBeamAll);
        totalsReported = true;
    }
    // Whatever made an element's results unreadable, the first of them is named before anything
    // is drawn (once: a damaged element named above is not named again).
    const std::vector<DamagedResult> unreadable = FirstUnreadableElement();
    tell(unreadable);
    return true;
}

void EmptyProductLists() {
    gKar.Reset(gKar.FirstNumber());
    gNet.Reset(gNet.FirstNumber());
    gDet.Reset(gDet.FirstNumber());
}

// Everything of an earlier opening and of another floor is gone before this one loads.
void StartLoading() {
    ReleaseDrawingsResults();
    std::memset(&gBeamAll, 0, sizeof gBeamAll);
    if (gPlateM) std::memset(static_cast<void*>(gPlateM), 0, sizeof(PlateM));
    std::memset(&gResHead, 0, sizeof gResHead);
    std::memset(&gIndKrNtDt, 0, sizeof gIndKrNtDt);
}

bool Exists(const std::string& path) { return IsRegularFile(path); }

}  // namespace

bool TellDamagedElement(const std::string& element) {
    if (gToldOpening == gResFileOpening) return false;
    gToldOpening = gResFileOpening;
    MsgBox(Str(kMsgDamagedElement), element.c_str());
    return true;
}

void SetDrawingsWindowOpener(DrawingsWindowOpener opener) { Opener() = std::move(opener); }

std::string DrawingsWindowCaption() {
    const char* set = LoadStr(gKzhiMode == 1 ? 4005 : 4004);
    std::string caption = set ? set : "";
    caption += " - [";
    caption += gProjectPath;
    caption += "] ";
    caption += gDesign.text1;
    return caption;
}

std::string DrawingsOpenMessage() {
    char text[160];
    std::snprintf(text, sizeof text, Str(kMsgDrawingsOpen), LoadStr(gKzhiMode == 1 ? 4005 : 4004));
    return text;
}

void PrepareDrawingsSet() {
    AllocPlanArrays();
    if (gKzhiMode == 1) {
        CountKzhiSheets(gBeamAll.docReg);
        return;
    }
    PaginateBalkaDocuments(gBalkaArm, gDesInput.uzel, gDesInput.balka, gDesInput.plita);
    CountKzhSheets(gBeamAll.docReg, gKolonArm);
}

void ReleaseDrawingsResults() {
    FreePlanArrays();
    FreeBalkaResults();
    CloseResults();
    FreeOwned(gOwned.groups, gResGroups);
    FreeIndexBlocks();
    EmptyProductLists();
}

int OpenDrawings(WindowRef mainDlg) {
    if (gDrawingsOpen) {
        MsgBox("%s", DrawingsOpenMessage().c_str());
        return 1;
    }
    if (!gProjectOpen) {
        MainBox(mainDlg, kMsgNoProject, BoxButtons::Ok);
        return 1;
    }
    // 1. Nothing of an earlier opening stays.
    StartLoading();
    // 2. Results of a changed project are never drawn.
    const std::string path = ResultsPath();
    if (gDesign.modified == 1 && Exists(path)) DeleteFile(path);
    // 3.
    gSteelMassFactor = kSteelMassFactorValue;
    gResGroup = 1;
    // 4. The results file, or the question whether to draw the input alone.
    bool refusedKzhi = false;
    if (!Exists(path)) {
        if (gKzhiMode == 1) {
            refusedKzhi = true;
        } else {
            if (MainBox(mainDlg, kMsgNoResults, BoxButtons::OkCancel) != IDOK) return 1;
            RebuildDesInput(gDesign, 1);
        }
    } else {
        if (!OpenResultsForReading(path)) {
            PathMessage(kMsgResOpen);
            return 1;
        }
        if (!ReadHead()) {
            PathMessage(kMsgResHead);
            ReleaseDrawingsResults();
            return 1;
        }
    }
    if (!refusedKzhi) {
        // 5. The input of the floor.
        if (!ReloadInput()) {
            ReleaseDrawingsResults();
            return 1;
        }
        // 6, 7. The blocks of group 1 and the product lists, held against the project and
        // against each other.
        if (gResFile && !ReadLoadedResults()) {
            ReleaseDrawingsResults();
            return 1;
        }
    }
    // 8. The product set needs cages or meshes.
    if (gKzhiMode == 1 && gKar.Count() == 0 && gNet.Count() == 0) {
        MainBox(mainDlg, kMsgNoKzhi, BoxButtons::Ok);
        ReleaseDrawingsResults();
        return 1;
    }
    // 9. The project texts of the title blocks.
    CopyText(gPrjName, gDesign.text1);
    CopyText(gPrjText2, gDesign.text2);
    CopyText(gPrjText3, gDesign.text3);
    CopyText(gPrjText4, gDesign.text4);
    CopyText(gPrjStage, gDesign.text5);
    // 10. The section sheets.
    CountRazrezSheets(gBeamAll.docReg, gDesInput.uzel, gDesInput.balka, gDesInput.plita,
                      gDesInput.stena);
    // 11. The title-block texts.
    LoadShtampTexts(gBeamAll.docReg.totalSheets);
    // 12. The drawings window of the set.
    if (Opener() && !Opener()()) {
        ReleaseDrawingsResults();
        return 1;
    }
    return 0;
}
