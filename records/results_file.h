// Results file of the design run: header, group table, index blocks, floor totals, product list
// index and closing record, with the run-time pointers of the loaded results and their readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct BEAMSPAN;
struct BEAMSUPPORT;
struct COLUMNRES;
struct PLATERES;
struct PltV;
struct SlabHoleBars;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored records are little-endian");

inline constexpr int32_t kResHeadSize = 34;
inline constexpr int32_t kResGroupSize = 14;
inline constexpr int32_t kIndBSize = 21;
inline constexpr int32_t kIndPSize = 19;
inline constexpr int32_t kIndKSize = 13;
inline constexpr int32_t kFlagBSize = 2;
inline constexpr int32_t kBeamAllSize = 1756;
inline constexpr int32_t kPlateMSize = 266;
inline constexpr int32_t kPltVSize = 250;
inline constexpr int32_t kIndKrNtDtSize = 30;
inline constexpr int32_t kBeamSpanSize = 342;
inline constexpr int32_t kBeamSupportSize = 232;
inline constexpr int32_t kPlateResSize = 204;
inline constexpr int32_t kColumnResSize = 548;
inline constexpr int32_t kKarSize = 382;
inline constexpr int32_t kNetSize = 326;
inline constexpr int32_t kDetSize = 79;
inline constexpr int32_t kResEndSize = 342;
inline constexpr int32_t kHoleBarsSize = 40;
inline constexpr int32_t kHoleBarsTailSize = 16;

#pragma pack(push, 1)

// File header: the group count and the absolute offsets of the blocks of group 1.
struct RESHEAD {
    int16_t groupCount;
    int32_t offIndB;
    int32_t offIndP;
    int32_t offIndK;
    int32_t offFlagB;
    int32_t offBeamAll;
    int32_t offPlateM;
    int32_t offPltV;
    int32_t offIndKrNtDt;
};

// One data group's counts; only group 1 is ever designed, the others stay zero.
struct RESGROUP {
    uint16_t nB;      // beam records (generated beam rows, before splitting)
    uint16_t nP;      // slabs (generated slab rows)
    uint16_t nK;      // working columns
    uint16_t nV;      // PltV records
    uint16_t W;       // FlagB row width: the largest support count - 1
    int32_t offIndB;  // offset of the group's IndB
};

// Beam index entry, one per beam record.
struct IndB {
    uint8_t status;        // 0 not stored, 1 designed without messages, 2 with warnings
    int16_t number;        // beam number
    int16_t firstNode;     // first support node
    int16_t lastNode;      // support node at the support count
    int32_t offset;        // offset of the first BEAMSPAN (stored beams)
    int32_t spanBytes;     // (supports - 1) x 342
    int32_t supportBytes;  // supports x 232
    int16_t supportCount;
};

// Slab index entry, one per working slab.
struct IndP {
    uint8_t status;  // first byte of the slab's PLATERES; 0 not designed
    int16_t number;
    int16_t nodeA;
    int16_t nodeB;
    int16_t nodeC;
    int16_t nodeD;
    int32_t offset;  // offset of its PLATERES (designed slabs)
    int32_t length;  // 204 (designed slabs)
};

// Column index entry, one per working column.
struct IndK {
    uint8_t status;  // low byte of the COLUMNRES designed field
    int16_t number;  // column number from its KOLONARM
    int16_t node;
    int32_t offset;  // offset of its COLUMNRES (designed columns)
    int32_t length;  // 548 (designed columns)
};

// Sheet register of the output stage, the head of BeamAll. The design run writes detRows (through
// the product registration), balkaMarks, kolonMarks and kolonCount; the rest is recomputed when
// the drawings open.
struct DOCREG {
    int32_t detRows;
    int32_t netKind0;
    int32_t generalSheets;
    int32_t kzhiGeneralSheets;
    int32_t firstSheet;
    int32_t listLastSheet;
    int32_t notesSheet;
    int32_t schemeSheet;
    int32_t formworkSheet;
    int32_t razrezCount;
    int32_t razrezSheets[50];
    int32_t razrezTotal;
    int32_t balkaMarks;
    int32_t kolonMarks;
    int32_t kolonCount;
    int32_t kolonFirstSheet;
    int32_t kolonSheets;
    int32_t balkaFirstSheet;
    int32_t balkaSheets;
    int32_t karkasFirstSheet;
    int32_t karkasSheets;
    int32_t setkaFirstSheet;
    int32_t setkaSheets;
    int32_t detFirstSheet;
    int32_t detSheets;
    int32_t reserved296;
    int32_t billSheet;
    int32_t specFirstSheet;
    int32_t specSheets;
    int32_t totalSheets;
    int32_t kzhiTotalSheets;
    int32_t docCount;
    int32_t kzhiRows;
    int32_t listRows;
};

// Floor totals: the sheet register, the beams' concrete volume and per steel class slot (class
// index - 1: A-I .. Bp-I, one spare) the diameters listed, their masses and the standard text.
struct BeamAll {
    DOCREG docReg;
    float concreteVolume;  // m3 of the designed beams
    uint8_t unused336[4];
    int16_t diaCount[8];
    int16_t dia[8][25];
    float mass[8][25];  // kg
    char standard[8][25];
};

// Product list index: counts and the offset and byte length of the Kar, Net and Det records.
struct IndKrNtDt {
    uint16_t nKar;
    uint16_t nNet;
    uint16_t nDet;
    int32_t offKar;
    int32_t lenKar;
    int32_t offNet;
    int32_t lenNet;
    int32_t offDet;
    int32_t lenDet;
};

// Closing record, the size of one BEAMSPAN: -1, -1, then zeros.
struct RESEND {
    int16_t mark1;
    int16_t mark2;
    uint8_t zero[338];
};

// Hole bars of every hole of every panel. A panel's PLATERES holds the bars of only the hole laid
// last, so the bars of each hole are kept in a block of their own that moves nothing of the
// layout above: it follows RESEND, and a tail at the very end of the file finds it.
//
//   offset E (= the end of RESEND)   n x 40 bytes: one SlabHoleBars per hole and panel, in the
//                                    order the holes were laid:
//                                      0 i16 working hole index      2 i16 working slab index
//                                      4 f32 anchorLeft  8 f32 sizeX  12 f32 anchorRight (mm)
//                                     16 i16 countTop   18 i16 countBottom   20 i16 mark along X
//                                     22 f32 anchorTop 26 f32 sizeY  30 f32 anchorBottom (mm)
//                                     34 i16 countLeft  36 i16 countRight    38 i16 mark along Y
//   offset E + 40n                   HOLEBARSTAIL, 16 bytes, the last bytes of the file:
//                                      0 char[4] "HBAR"  4 i32 E  8 i32 n  12 i32 40
//
// A floor without hole bars gets neither block nor tail: its file is the layout above, byte for
// byte. A file written without the block ends with the zero bytes of RESEND, which never read as
// the tag, so it reads as having no per-hole data.
struct HOLEBARSTAIL {
    char tag[4];         // "HBAR"
    int32_t offset;      // offset of the first hole-bar record
    int32_t count;       // number of records
    int32_t recordSize;  // 40
};

#pragma pack(pop)

static_assert(sizeof(RESHEAD) == kResHeadSize);
static_assert(offsetof(RESHEAD, offIndB) == 2);
static_assert(offsetof(RESHEAD, offBeamAll) == 18);
static_assert(offsetof(RESHEAD, offIndKrNtDt) == 30);
static_assert(sizeof(RESGROUP) == kResGroupSize);
static_assert(offsetof(RESGROUP, W) == 8);
static_assert(offsetof(RESGROUP, offIndB) == 10);
static_assert(sizeof(IndB) == kIndBSize);
static_assert(offsetof(IndB, offset) == 7);
static_assert(offsetof(IndB, supportBytes) == 15);
static_assert(offsetof(IndB, supportCount) == 19);
static_assert(sizeof(IndP) == kIndPSize);
static_assert(offsetof(IndP, offset) == 11);
static_assert(offsetof(IndP, length) == 15);
static_assert(sizeof(IndK) == kIndKSize);
static_assert(offsetof(IndK, offset) == 5);
static_assert(offsetof(IndK, length) == 9);
static_assert(sizeof(DOCREG) == 332);
static_assert(offsetof(DOCREG, razrezSheets) == 40);
static_assert(offsetof(DOCREG, razrezTotal) == 240);
static_assert(offsetof(DOCREG, balkaMarks) == 244);
static_assert(offsetof(DOCREG, kolonCount) == 252);
static_assert(offsetof(DOCREG, reserved296) == 296);
static_assert(offsetof(DOCREG, listRows) == 328);
static_assert(sizeof(BeamAll) == kBeamAllSize);
static_assert(offsetof(BeamAll, concreteVolume) == 332);
static_assert(offsetof(BeamAll, diaCount) == 340);
static_assert(offsetof(BeamAll, dia) == 356);
static_assert(offsetof(BeamAll, mass) == 756);
static_assert(offsetof(BeamAll, standard) == 1556);
static_assert(sizeof(IndKrNtDt) == kIndKrNtDtSize);
static_assert(offsetof(IndKrNtDt, offKar) == 6);
static_assert(offsetof(IndKrNtDt, offDet) == 22);
static_assert(sizeof(RESEND) == kResEndSize);
static_assert(sizeof(HOLEBARSTAIL) == kHoleBarsTailSize);
static_assert(offsetof(HOLEBARSTAIL, offset) == 4);
static_assert(offsetof(HOLEBARSTAIL, recordSize) == 12);

// FlagB cells: low byte 1 when beam span l of record j (cell j x W + l) counts as designed; the
// high byte of cell k holds slab k's IndP status. The two uses are independent.
inline void SetSpanFlag(int16_t* flagB, int32_t cell, uint8_t designed) {
    uint16_t v = static_cast<uint16_t>(flagB[cell]);
    flagB[cell] = static_cast<int16_t>((v & 0xFF00u) | designed);
}
inline void SetSlabFlag(int16_t* flagB, int32_t cell, uint8_t status) {
    uint16_t v = static_cast<uint16_t>(flagB[cell]);
    flagB[cell] = static_cast<int16_t>((v & 0x00FFu) | (static_cast<uint16_t>(status) << 8));
}
inline uint8_t SpanFlag(const int16_t* flagB, int32_t cell) {
    return static_cast<uint8_t>(static_cast<uint16_t>(flagB[cell]) & 0xFFu);
}
inline uint8_t SlabFlag(const int16_t* flagB, int32_t cell) {
    return static_cast<uint8_t>(static_cast<uint16_t>(flagB[cell]) >> 8);
}

// Block sizes of one group, computed in 32 bits from non-negative counts.
struct ResBlockSizes {
    int32_t indB, indP, indK, flagB, beamAll, plateM, pltV, indKrNtDt;
};
// F, the FlagB cell count: max(nB x W, nP), never more than kMaxFlagBCells.
inline constexpr int32_t kMaxFlagBCells = 0x10000000;
int32_t FlagBCells(const RESGROUP& group);
ResBlockSizes BlockSizes(const RESGROUP& group);
// RESHEAD offsets from the running offset 34 + 14G, blocks in file order; returns the offset of
// the element records (the end of IndKrNtDt).
int32_t ComputeBlockOffsets(int16_t groupCount, const RESGROUP& group, RESHEAD& head);

// The results and messages paths of a project: `resultPath` with its extension replaced by "F95"
// or "P95" (appended when the name has none). Every test for existence, write and delete uses
// these.
std::string ResultsFilePath(const std::string& resultPath);
std::string MessagesFilePath(const std::string& resultPath);

// Writer of the results file: created write-only with the access rights of the project file;
// every write is positioned and reports a short write.
class ResultsWriter {
public:
    ResultsWriter() = default;
    ResultsWriter(const ResultsWriter&) = delete;
    ResultsWriter& operator=(const ResultsWriter&) = delete;
    ~ResultsWriter() { Close(); }

    // Deletes an existing file of that name and creates it with the access rights of the file at
    // `likePath` (owner read and write when there is none); false when it cannot be created.
    bool Create(const std::string& path, const char* likePath = nullptr);
    // Writes `size` bytes at `offset`; false unless every byte was written.
    bool WriteAt(int32_t offset, const void* data, size_t size);
    // Writes `size` zero bytes at `offset`.
    bool WriteZerosAt(int32_t offset, size_t size);
    // Writes the hole-bar records and their tail at `offset`, the end of RESEND; nothing when
    // there are none. False unless every byte was written.
    bool WriteHoleBars(int32_t offset, const std::vector<SlabHoleBars>& bars);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Run-time pointers of the loaded results (the design run's or the output stage's load).
extern std::FILE* gResFile;  // open results file, read-only; null when closed
extern long gResFileSize;    // its size in bytes, for the readers' bounds checks
// Counts the openings of results files (0 before the first): what is told once per opened file is
// keyed on it, as a closed file's stream may come back at the same address for the next.
extern uint32_t gResFileOpening;
extern RESHEAD gResHead;
extern RESGROUP* gResGroups;
extern IndB* gIndB;
extern IndP* gIndP;
extern IndK* gIndK;
extern int16_t* gFlagB;
extern PltV* gPltV;
extern BeamAll gBeamAll;
// Counts of the loaded index arrays (the readers check the element index against them).
extern uint16_t gIndBCount;
extern uint16_t gIndPCount;
extern uint16_t gIndKCount;
// The current beam's records: supports - 1 spans and one per support, each with one zero record
// more than stored.
extern BEAMSPAN* gBeamSpans;
extern BEAMSUPPORT* gBeamSupports;
// The column record last read by LoadKolonRes (548 bytes).
extern uint8_t gKolonResBuffer[kColumnResSize];
// Column results: during a design run the run's array of one record per working column; for the
// drawings the record LoadKolonRes read (gKolonResBuffer), null when the last load failed.
extern COLUMNRES* gColumnRes;

// The elements of the index blocks, for the marks of damaged results.
enum class ResultElement { Beam = 0, Slab = 1, Column = 2 };
// Marks element n's results as damaged: a check of the loaded results found them not to be what
// the design of this floor produces. Its reader then refuses it (2) until the file is closed.
void MarkResultDamaged(ResultElement kind, int n);

// Opens `path` read-only as gResFile and records its size; false when it cannot be opened.
bool OpenResultsForReading(const std::string& path);
// Closes gResFile.
void CloseResults();

// Reads beam record n's spans and supports into gBeamSpans / gBeamSupports: 0 read, 1 no index
// or status 0, 2 short read, a stored offset or length that does not fit the file, a record with
// a value the design cannot produce (result_checks.h) or a beam marked damaged (whatever its
// status).
int16_t LoadBalkaResults(uint16_t n);
// The same for the records the entry stores whatever its status says (a beam designed with
// warnings and no span designed is stored under status 0): 1 when the entry stores none.
int16_t LoadStoredBalkaResults(uint16_t n);
// Frees and nulls gBeamSpans and gBeamSupports.
void FreeBalkaResults();
// Reads slab n's PLATERES into the caller's 204-byte buffer: 0, 1 (no index, status 0), 2 (short
// read, a value out of range, marked damaged whatever its status; the buffer is then untouched).
int16_t ReadPlitaResult(int n, void* buffer);
// Reads column n's COLUMNRES into gKolonResBuffer, zeroed first: 0 read, gColumnRes then points
// at the buffer; 1 (no index, status 0) and 2 (short read, damaged entry, a value out of range,
// marked damaged whatever its status) leave gColumnRes null.
int16_t LoadKolonRes(int n);

// The stored bytes of an element's records whatever their status, their range checks or their
// damage mark say, for what a damaged record still tells (the products it names); false when the
// entry's lengths are not whole records or the bytes cannot be read. Nothing is drawn from them.
bool ReadStoredBeamBytes(uint16_t n, std::vector<BEAMSPAN>& spans,
                         std::vector<BEAMSUPPORT>& supports);
bool ReadStoredSlabBytes(int n, PLATERES& res);
bool ReadStoredColumnBytes(int n, COLUMNRES& res);

// Reads every hole's bars from the open results file into `bars`: 0 read; 1 when the file holds
// no hole-bar block (written without it, or a floor without hole bars; the PLATERES hole fields
// are then all there is); 2 when the block is damaged: a tail whose offset, count or record size
// does not fit the file, a block not following RESEND, a short read or an entry with a negative
// index or count. `bars` is empty unless the result is 0.
int16_t ReadHoleBars(std::vector<SlabHoleBars>& bars);
// The bars of every hole of slab n (0-based, as ReadPlitaResult), in the order they were laid:
// 0 read (none when the slab has no hole bars), 1 when the slab is not stored (no index, status 0)
// or the file holds no hole-bar block, 2 when the block is damaged.
int16_t ReadPlitaHoleBars(int n, std::vector<SlabHoleBars>& bars);
