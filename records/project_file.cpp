// The project file (.PPR): head, data groups behind their size words, and the cut-section tail.
#include "records/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/filework.h"
#include "core/message_boxes.h"
#include "platform/files.h"
#include "platform/string_table.h"
#include "records/project.h"

std::int32_t gPrjTailPos = 0;
RAZREZ* gRazrezAtY = nullptr;
RAZREZ* gRazrezAtX = nullptr;
std::int32_t gRazrezAtYCount = 0;
std::int32_t gRazrezAtXCount = 0;
std::int32_t gRazrezTotal = 0;
std::int32_t gRazrezFirstSheet = 0;
char gResultPath[kMaxPath] = {};

namespace {

DesInputBuilder gDesInputBuilder = nullptr;

constexpr char kMagic[5] = {'*', '*', 'D', 'E', 'S'};

// String ids of the messages and of the reasons a file is refused.
enum : int {
    kStrTailWriteError = 24,
    kStrNotProject = 91060,
    kStrDamaged = 91061,
    kStrBadVersion = 91062,
    kStrSaveFailed = 91063,
    kStrCannotOpen = 91064,
    kWhyShort = 91080,
    kWhyTextLength = 91081,
    kWhyHeaderSize = 91082,
    kWhyRowCount = 91083,
    kWhyRecordSize = 91084,
    kWhyElementCount = 91085,
    kWhyAxisCount = 91086,
    kWhyBeamLists = 91087,
    kWhySegments = 91088,
    kWhyCutSections = 91089,
    kWhyGroupCount = 91090,
    kWhyRowSize = 91092,
};

// Header bytes that every stored header holds: options, counts and the six row counts.
constexpr std::uint16_t kMinHeaderBytes = offsetof(INPUTHEAD, slabStandard1);
// A header shorter than this predates the beam and column diameter tables.
constexpr std::uint16_t kFullTablesHeaderBytes = 1236;
// Stored size of a row, and the size it is read into, of the older fixed-row layout.
constexpr std::uint32_t kOldUzelBytes = 22, kOldKolonBytes = 24, kOldBalkaBytes = 32,
                        kOldStenaBytes = 26, kOldPlitaBytes = 22, kOldPlitaSkipped = 80,
                        kOldDiraBytes = 26, kOldPlitaArmBytes = 86;
constexpr std::uint16_t kSegmentRowBytes = sizeof(UCHASTOK);
// The three generated counts (beams, walls, slabs) stored as one block.
constexpr std::uint16_t kGenCountBytes = 6;

// A file that fails a check: the reason's string id.
struct Refusal {
    int reason;
};

// Bounded reading of the project file: every read is checked against the bytes that remain.
class Cursor {
public:
    explicit Cursor(FILEWORK& f) : file(f) {}
    std::uint32_t Left() const { return file.GetLength() - file.GetReadPos(); }
    std::uint32_t Pos() const { return file.GetReadPos(); }
    void Need(std::uint64_t n) const {
        if (n > Left()) throw Refusal{kWhyShort};
    }
    void Take(void* dest, std::uint64_t n) {
        Need(n);
        file.Read(dest, static_cast<std::uint32_t>(n));
    }
    void Skip(std::uint64_t n) {
        Need(n);
        file.SetReadPos(Pos() + static_cast<std::uint32_t>(n));
    }
    template <class T>
    T Get() {
        T v{};
        Take(&v, sizeof(T));
        return v;
    }
    void Rewind(std::uint32_t pos) { file.SetReadPos(pos); }

private:
    FILEWORK& file;
};

// The cut-section tail as found in the file.
struct TailImage {
    bool loaded = false;        // the records below are to be taken
    std::int32_t position = 0;  // where the tail starts, or where one would start
    std::int32_t yCount = 0;
    std::int32_t xCount = 0;
    RAZREZ atY[kMaxRazrez] = {};
    RAZREZ atX[kMaxRazrez] = {};
};

// The used records of the two cut-section lists.
struct CutSections {
    std::int32_t yCount = 0;
    std::int32_t xCount = 0;
    RAZREZ atY[kMaxRazrez] = {};
    RAZREZ atX[kMaxRazrez] = {};

    bool operator==(const CutSections& o) const {
        return yCount == o.yCount && xCount == o.xCount &&
               std::memcmp(atY, o.atY, sizeof(RAZREZ) * static_cast<std::size_t>(yCount)) == 0 &&
               std::memcmp(atX, o.atX, sizeof(RAZREZ) * static_cast<std::size_t>(xCount)) == 0;
    }
};

// The cut sections of the program as a tail would hold them.
CutSections CurrentCutSections() {
    CutSections now;
    now.yCount = gRazrezAtY != nullptr ? std::clamp(gRazrezAtYCount, 0, kMaxRazrez) : 0;
    now.xCount = gRazrezAtX != nullptr ? std::clamp(gRazrezAtXCount, 0, kMaxRazrez) : 0;
    if (now.yCount > 0) std::memcpy(now.atY, gRazrezAtY, sizeof(RAZREZ) * now.yCount);
    if (now.xCount > 0) std::memcpy(now.atX, gRazrezAtX, sizeof(RAZREZ) * now.xCount);
    return now;
}

// The cut sections that the project file holds since it was last read or written, and the tail
// position they were found or written at: the tail is rewritten only when the program's differ
// (or the pending position is another), so that closing an unchanged project leaves its file
// untouched.
CutSections gFileCutSections;
std::int32_t gFileCutSectionsAt = 0;

void KeepFileCutSections(const CutSections& held) {
    gFileCutSections = held;
    gFileCutSectionsAt = gPrjTailPos;
}

// State of one pass over the file.
struct ReadState {
    std::int32_t version = 0;
    bool beamCorrected = false;    // never reset: later beams keep no lists
    bool columnCorrected = false;  // never reset: later columns keep no segment rows
    TailImage tail;
};

void CheckCount(int count, int limit, int reason) {
    if (count < 0 || count > limit) throw Refusal{reason};
}

void ReadStr8(Cursor& c, char* field, std::size_t room) {
    const std::uint8_t len = c.Get<std::uint8_t>();
    if (len >= room) throw Refusal{kWhyTextLength};
    std::memset(field, 0, room);
    c.Take(field, len);
}

void ApplyHeaderDefaults(INPUTHEAD& h, std::uint16_t storedBytes) {
    if (h.slabLengthLimit == 0.0f) h.slabLengthLimit = 3.0f;
    if (h.slabClass1 == 0) h.slabClass1 = 3;
    if (h.slabClass2 == 0) h.slabClass2 = 1;
    if (h.slabStandard1 == 0) h.slabStandard1 = 1;
    if (h.slabStandard2 == 0) h.slabStandard2 = 1;
    const bool noneAllowed = std::all_of(&h.slabDiameters[0][0], &h.slabDiameters[0][0] + 200,
                                         [](std::int16_t f) { return f == 0; });
    if (noneAllowed) {
        std::fill(&h.slabDiameters[0][0], &h.slabDiameters[0][0] + 200, std::int16_t{1});
        std::fill(std::begin(h.classTableMode), std::end(h.classTableMode), std::int16_t{1});
    }
    if (storedBytes < kFullTablesHeaderBytes) {
        std::memcpy(h.beamDiameters, h.slabDiameters, sizeof(h.slabDiameters));
        std::memcpy(h.columnDiameters, h.slabDiameters, sizeof(h.slabDiameters));
        std::fill(std::begin(h.classTableMode), std::end(h.classTableMode), std::int16_t{1});
    }
}

// One table of version 300 and later: a size word and that many bytes × rows into the table's
// start. The size word must be the row size of the version: any other size would put the bytes
// of one row into the next, and rows past the row count would be used but never saved.
void ReadTable(Cursor& c, void* table, std::size_t rowBytes, int rows) {
    const std::uint16_t size = c.Get<std::uint16_t>();
    if (size != rowBytes) throw Refusal{kWhyRowSize};
    c.Take(table, rowBytes * static_cast<std::uint64_t>(rows));
}

// Rows of the older layout: each short row is read into the start of its record.
template <class Row>
void ReadOldRows(Cursor& c, Row* rows, int count, std::uint32_t stored) {
    for (int i = 0; i < count; ++i) c.Take(&rows[i], stored);
}

void ReadElementTables(Cursor& c, INPUTBLOCK& in, std::int32_t version) {
    const INPUTHEAD& h = in.head;
    if (version >= 300) {
        ReadTable(c, in.uzel, sizeof(UZEL), h.nodeRows);
        ReadTable(c, in.kolon, sizeof(KOLON), h.columnRows);
        ReadTable(c, in.balka, sizeof(BALKA), h.beamRows);
        ReadTable(c, in.stena, sizeof(STENA), h.wallRows);
        ReadTable(c, in.plita, sizeof(PLITAROW), h.slabRows);
        ReadTable(c, in.dira, sizeof(DIRA), h.holeRows);
        ReadTable(c, &in.beamGenCount, kGenCountBytes, 1);
    } else {
        ReadOldRows(c, in.uzel, h.nodeRows, kOldUzelBytes);
        ReadOldRows(c, in.kolon, h.columnRows, kOldKolonBytes);
        ReadOldRows(c, in.balka, h.beamRows, kOldBalkaBytes);
        ReadOldRows(c, in.stena, h.wallRows, kOldStenaBytes);
        ReadOldRows(c, in.plita, h.slabRows, kOldPlitaBytes);
        c.Skip(std::uint64_t{kOldPlitaSkipped} * static_cast<std::uint64_t>(h.slabRows));
        ReadOldRows(c, in.dira, h.holeRows, kOldDiraBytes);
        c.Take(&in.beamGenCount, 6);
    }
    CheckCount(in.beamGenCount, kMaxElements, kWhyElementCount);
    CheckCount(in.wallGenCount, kMaxElements, kWhyElementCount);
    CheckCount(in.slabGenCount, kMaxElements, kWhyElementCount);
    if (version >= 300) {
        ReadTable(c, in.plitaArm, sizeof(PLITAARM), in.slabGenCount);
    } else {
        ReadOldRows(c, in.plitaArm, in.slabGenCount, kOldPlitaArmBytes);
    }
}

void ReadOsi(Cursor& c, OSI& o) {
    const std::uint16_t size = c.Get<std::uint16_t>();
    if (size > kOsiHeadBytes) throw Refusal{kWhyRecordSize};
    c.Take(&o, size);
    if (o.hGroupCount > kMaxAxisGroups || o.vGroupCount > kMaxAxisGroups || o.hCount > kMaxAxes ||
        o.vCount > kMaxAxes) {
        throw Refusal{kWhyAxisCount};
    }
    c.Take(o.hSteps, o.hGroupCount * 4u);
    c.Take(o.hRepeats, o.hGroupCount * 4u);
    c.Take(o.vSteps, o.vGroupCount * 4u);
    c.Take(o.vRepeats, o.vGroupCount * 4u);
    if (o.hCount != 0) {
        c.Take(o.hCoords, o.hCount * 4u);
        c.Take(o.hNames, o.hCount * 16u);
    }
    if (o.vCount != 0) {
        c.Take(o.vCoords, o.vCount * 4u);
        c.Take(o.vNames, o.vCount * 16u);
    }
    if (o.hCount == 0 && o.vCount == 0) o.vNaming = 1;
}

// Reads `bytes` into a new block of `lists`, or skips them when there is no list to keep them.
template <class T>
T* ReadBlock(Cursor& c, MEMORY* lists, std::uint32_t bytes, std::uint32_t room) {
    if (lists == nullptr) {
        c.Skip(bytes);
        return nullptr;
    }
    c.Need(bytes);
    T* block = static_cast<T*>(lists->Alloc(room));
    c.Take(block, bytes);
    return block;
}

void ReadBeams(Cursor& c, GROUP& g, MEMORY* lists, ReadState& st) {
    const std::uint16_t size = c.Get<std::uint16_t>();
    // An older, shorter record is completed below; a longer one would hold bytes that no save
    // keeps.
    if (size > kBalkaArmFileBytes) throw Refusal{kWhyRecordSize};
    for (int i = 0; i < g.input.beamGenCount; ++i) {
        BALKAARM& r = g.balkaArm[i];
        std::memset(&r, 0, sizeof(r));
        c.Take(&r, size);
        const int n = r.nodeCount;
        const int supports = r.supportCount;
        if (n > kMaxBeamNodes || supports > n) throw Refusal{kWhyBeamLists};
        if (size < kBalkaArmFileBytes && r.cover3 == 0.0f) r.cover3 = r.cover1;
        if (NormaliseArmClasses(r)) st.beamCorrected = true;
        RefreshArmData(r, g.input.head.beamDiameters);
        const std::uint32_t nodeBytes = n * 2u;
        const std::uint32_t supportBytes = supports != 0 ? n * 2u : 0;
        const std::uint32_t spanBytes = supports != 0 ? n * std::uint32_t{sizeof(PROLET)} : 0;
        if (st.beamCorrected) {
            c.Skip(std::uint64_t{nodeBytes} + supportBytes + spanBytes);
            r.nodeCount = 0;
            r.supportCount = 0;
            continue;
        }
        if (n == 0) continue;
        r.nodeList = ReadBlock<std::uint16_t>(c, lists, nodeBytes, n * 2u);
        if (supports != 0) {
            r.supportList = ReadBlock<std::uint16_t>(c, lists, supportBytes, n * 2u);
            r.spans = ReadBlock<PROLET>(c, lists, spanBytes, n * sizeof(PROLET));
        } else if (lists != nullptr) {
            // Every record with nodes has its three lists, so that the editors can fill them.
            r.supportList = static_cast<std::uint16_t*>(lists->AllocArray(n, 2));
            r.spans = static_cast<PROLET*>(lists->AllocArray(n, sizeof(PROLET)));
        }
    }
}

void ReadColumns(Cursor& c, GROUP& g, ReadState& st) {
    std::uint16_t size = 0;
    if (st.version >= 300) {
        size = c.Get<std::uint16_t>();
        if (size > kKolonArmFileBytes) throw Refusal{kWhyRecordSize};
    }
    for (int i = 0; i < g.input.head.columnCount; ++i) {
        KOLONARM& r = g.kolonArm[i];
        std::memset(&r, 0, sizeof(r));
        c.Take(&r, size);
        const int segments = r.segmentCount;
        CheckCount(segments, 5, kWhySegments);
        if (NormaliseArmClasses(r)) st.columnCorrected = true;
        RefreshArmData(r, g.input.head.columnDiameters);
        if (st.columnCorrected || st.version < 300 || segments == 0) {
            if (st.columnCorrected && st.version >= 300 && segments != 0) {
                const std::uint16_t rowBytes = c.Get<std::uint16_t>();
                c.Skip(std::uint64_t{rowBytes} * static_cast<std::uint64_t>(segments));
            }
            r.segmentCount = 2;
            continue;
        }
        if (c.Get<std::uint16_t>() != kSegmentRowBytes) throw Refusal{kWhyRowSize};
        c.Take(r.segments, std::uint64_t{kSegmentRowBytes} * static_cast<std::uint64_t>(segments));
        if (r.segmentCount < 2) r.segmentCount = 2;
    }
}

// The cut-section tail behind a group. After a correction of a reinforcement record the tail is
// not taken: behind the last group it is not read at all (an older file may hold none, or a
// damaged one, and still opens); behind an earlier group it is passed over.
void ReadTail(Cursor& c, const INPUTHEAD& h, ReadState& st, bool lastGroup) {
    const bool corrected = st.beamCorrected || st.columnCorrected;
    if (h.tailFlag == 0) {
        st.tail.position = corrected ? 0 : static_cast<std::int32_t>(c.Pos());
        return;
    }
    if (corrected && lastGroup) {
        st.tail = TailImage{};
        return;
    }
    const std::int32_t start = static_cast<std::int32_t>(c.Pos());
    c.Get<std::int32_t>();  // the tail's own position: the reader trusts where it found it
    const std::int32_t total = c.Get<std::int32_t>();
    const std::int32_t yCount = c.Get<std::int32_t>();
    const std::int32_t xCount = c.Get<std::int32_t>();
    if (yCount < 0 || yCount > kMaxRazrez || xCount < 0 || xCount > kMaxRazrez ||
        total != yCount + xCount) {
        throw Refusal{kWhyCutSections};
    }
    if (corrected) {
        // The records are dropped, but skipped so that a following group is read from its start.
        c.Skip(std::uint64_t{sizeof(RAZREZ)} * static_cast<std::uint64_t>(total));
        st.tail = TailImage{};
        return;
    }
    st.tail.loaded = true;
    st.tail.position = start;
    st.tail.yCount = yCount;
    st.tail.xCount = xCount;
    c.Take(st.tail.atY, sizeof(RAZREZ) * static_cast<std::size_t>(yCount));
    c.Take(st.tail.atX, sizeof(RAZREZ) * static_cast<std::size_t>(xCount));
}

// Reads one group into `g` (all zero on entry). `lists` receives the group's blocks; null checks
// the file without keeping any.
void ReadGroup(Cursor& c, GROUP& g, MEMORY* lists, ReadState& st, bool lastGroup) {
    ReadStr8(c, g.name, sizeof(g.name));

    const std::uint16_t headerBytes = c.Get<std::uint16_t>();
    if (headerBytes < kMinHeaderBytes || headerBytes > sizeof(INPUTHEAD)) {
        throw Refusal{kWhyHeaderSize};
    }
    INPUTHEAD& h = g.input.head;
    c.Take(&h, headerBytes);
    for (std::int16_t rows : {h.nodeRows, h.columnRows, h.beamRows, h.wallRows, h.slabRows,
                              h.holeRows, h.columnCount, h.nodeCount, h.holeCount}) {
        CheckCount(rows, kMaxElements, kWhyRowCount);
    }
    ApplyHeaderDefaults(h, headerBytes);

    ReadElementTables(c, g.input, st.version);
    ReadOsi(c, g.osi);

    const std::uint16_t numbers = c.Get<std::uint16_t>();
    g.numberCount = numbers;
    if (numbers > 0) g.numbers = ReadBlock<std::int16_t>(c, lists, numbers * 2u, numbers * 2u);

    const std::uint16_t textLength = c.Get<std::uint16_t>();
    if (textLength > 0) g.text = ReadBlock<char>(c, lists, textLength, textLength + 1u);

    ReadBeams(c, g, lists, st);
    ReadColumns(c, g, st);
    ReadTail(c, h, st, lastGroup);
}

// The head after the magic and the version: the five texts and the group count.
struct HeadImage {
    char text1[101] = {}, text2[101] = {}, text3[129] = {}, text4[129] = {}, text5[15] = {};
    std::uint16_t groupCount = 0;
};

void ReadHead(Cursor& c, std::int32_t version, HeadImage& head) {
    ReadStr8(c, head.text1, sizeof(head.text1));
    ReadStr8(c, head.text2, sizeof(head.text2));
    ReadStr8(c, head.text3, sizeof(head.text3));
    ReadStr8(c, head.text4, sizeof(head.text4));
    if (version > 300) ReadStr8(c, head.text5, sizeof(head.text5));
    head.groupCount = c.Get<std::uint16_t>();
    if (head.groupCount > kMaxGroups) throw Refusal{kWhyGroupCount};
}

// Deletes the results and messages files of the project (read from another version).
void DeleteResultFiles() {
    std::string path(gResultPath);
    if (path.size() < 3) return;
    std::error_code ec;
    for (const char* ext : {"F95", "P95"}) {
        path.replace(path.size() - 3, 3, ext);
        DeleteFile(path);
    }
}

void TakeTail(const TailImage& tail) {
    gPrjTailPos = tail.position;
    KeepFileCutSections(CutSections{});
    if (!tail.loaded) return;
    if (gRazrezAtY == nullptr) {
        gRazrezAtY = static_cast<RAZREZ*>(gMemory.AllocArray(kMaxRazrez, sizeof(RAZREZ)));
    }
    if (gRazrezAtX == nullptr) {
        gRazrezAtX = static_cast<RAZREZ*>(gMemory.AllocArray(kMaxRazrez, sizeof(RAZREZ)));
    }
    gRazrezAtYCount = tail.yCount;
    gRazrezAtXCount = tail.xCount;
    gRazrezTotal = tail.yCount + tail.xCount;
    std::memcpy(gRazrezAtY, tail.atY, sizeof(tail.atY));
    std::memcpy(gRazrezAtX, tail.atX, sizeof(tail.atX));
    KeepFileCutSections(CurrentCutSections());
}

// Writes a beam record and its lists, as consistent as the reader needs them. A record that
// was never shown on its page still has the classes and standards 0; it is written with the
// values the reader would give it, so that the reader does not take it for a record of an older
// numbering and drop the lists of the records after it and the cut sections.
void WriteBeam(FILEWORK& f, const BALKAARM& src) {
    BALKAARM r;
    std::memcpy(&r, &src, kBalkaArmFileBytes);
    NormaliseArmClasses(r);
    const int n = std::min<int>(r.nodeCount, kMaxBeamNodes);
    r.nodeCount = static_cast<std::uint16_t>(n);
    r.supportCount = std::min<std::uint16_t>(r.supportCount, r.nodeCount);
    f.Append(&r, kBalkaArmFileBytes);
    if (n == 0) return;
    auto writeList = [&f](const void* list, std::uint32_t bytes) {
        if (list != nullptr) {
            f.Append(list, bytes);
        } else {
            for (std::uint32_t i = 0; i < bytes; ++i) f.Append("", 1);
        }
    };
    writeList(src.nodeList, n * 2u);
    if (r.supportCount == 0) return;
    writeList(src.supportList, n * 2u);
    writeList(src.spans, n * std::uint32_t{sizeof(PROLET)});
}

// Writes a column record and its segment rows; classes and standards as for a beam record.
void WriteColumn(FILEWORK& f, const KOLONARM& src) {
    KOLONARM r;
    std::memcpy(&r, &src, kKolonArmFileBytes);
    NormaliseArmClasses(r);
    r.segmentCount = std::clamp<std::int16_t>(r.segmentCount, 0, 5);
    f.Append(&r, kKolonArmFileBytes);
    if (r.segmentCount == 0) return;
    f.Append(&kSegmentRowBytes, 2);
    f.Append(src.segments, r.segmentCount * std::uint32_t{sizeof(UCHASTOK)});
}

void WriteSized(FILEWORK& f, std::uint16_t size, const void* data, int rows) {
    f.Append(&size, 2);
    f.Append(data, size * static_cast<std::uint32_t>(std::clamp(rows, 0, kMaxElements)));
}

void WriteGroup(FILEWORK& f, const GROUP& g, std::int16_t tailFlag) {
    char name[sizeof(g.name)] = {};
    std::memcpy(name, g.name, sizeof(name) - 1);
    f.AppendStr8(name);
    INPUTHEAD h = g.input.head;
    h.tailFlag = tailFlag;
    WriteSized(f, sizeof(INPUTHEAD), &h, 1);
    const INPUTBLOCK& in = g.input;
    WriteSized(f, sizeof(UZEL), in.uzel, h.nodeRows);
    WriteSized(f, sizeof(KOLON), in.kolon, h.columnRows);
    WriteSized(f, sizeof(BALKA), in.balka, h.beamRows);
    WriteSized(f, sizeof(STENA), in.stena, h.wallRows);
    WriteSized(f, sizeof(PLITAROW), in.plita, h.slabRows);
    WriteSized(f, sizeof(DIRA), in.dira, h.holeRows);
    WriteSized(f, kGenCountBytes, &in.beamGenCount, 1);
    WriteSized(f, sizeof(PLITAARM), in.plitaArm, in.slabGenCount);

    OSI o;
    std::memcpy(&o, &g.osi, kOsiHeadBytes);
    o.hGroupCount = std::min<std::uint16_t>(o.hGroupCount, kMaxAxisGroups);
    o.vGroupCount = std::min<std::uint16_t>(o.vGroupCount, kMaxAxisGroups);
    o.hCount = std::min<std::uint16_t>(o.hCount, kMaxAxes);
    o.vCount = std::min<std::uint16_t>(o.vCount, kMaxAxes);
    WriteSized(f, kOsiHeadBytes, &o, 1);
    f.Append(g.osi.hSteps, o.hGroupCount * 4u);
    f.Append(g.osi.hRepeats, o.hGroupCount * 4u);
    f.Append(g.osi.vSteps, o.vGroupCount * 4u);
    f.Append(g.osi.vRepeats, o.vGroupCount * 4u);
    if (o.hCount != 0) {
        f.Append(g.osi.hCoords, o.hCount * 4u);
        f.Append(g.osi.hNames, o.hCount * 16u);
    }
    if (o.vCount != 0) {
        f.Append(g.osi.vCoords, o.vCount * 4u);
        f.Append(g.osi.vNames, o.vCount * 16u);
    }

    const std::uint16_t numbers = g.numbers != nullptr ? g.numberCount : 0;
    f.Append(&numbers, 2);
    f.Append(g.numbers, numbers * 2u);
    const std::size_t textLength = g.text != nullptr ? std::strlen(g.text) : 0;
    f.AppendStr16(g.text != nullptr ? g.text : "",
                  static_cast<std::uint16_t>(std::min<std::size_t>(textLength, 65535)));

    const std::uint16_t beamBytes = kBalkaArmFileBytes;
    f.Append(&beamBytes, 2);
    for (int i = 0; i < std::min<int>(in.beamGenCount, kMaxElements); ++i) {
        WriteBeam(f, g.balkaArm[i]);
    }
    const std::uint16_t columnBytes = kKolonArmFileBytes;
    f.Append(&columnBytes, 2);
    for (int i = 0; i < std::clamp<int>(h.columnCount, 0, kMaxElements); ++i) {
        WriteColumn(f, g.kolonArm[i]);
    }
}

}  // namespace

int DESIGN::WriteProject(const char* path) {
    FILEWORK f;
    f.SetSoftErrors(true);
    std::string tempPath;
    std::int32_t tailPos = 0;
    try {
        // The new file is made beside the old one under a name of its own, created exclusively:
        // a file or a link planted at any name is never written through.
        f.CreateUnique(path, 1);
        tempPath = f.GetPath();
        f.WriteAt(kMagic, sizeof(kMagic), 0);
        f.Append(&kProjectVersion, 4);
        f.AppendStr8(text1);
        f.AppendStr8(text2);
        f.AppendStr8(text3);
        f.AppendStr8(text4);
        f.AppendStr8(text5);
        f.Append(&groupCount, 2);
        // Only the last group carries the tail flag: one tail follows the last group.
        for (std::uint16_t i = 0; i < groupCount; ++i) {
            WriteGroup(f, groups[i], i + 1 == groupCount ? 1 : 0);
        }
        tailPos = static_cast<std::int32_t>(f.GetLength());
        const std::int32_t tail[4] = {tailPos, 0, 0, 0};
        f.Append(tail, sizeof(tail));
        // The bytes reach the disk before the new file takes the old one's place, and the new
        // file keeps the access rights of the old one, as a file rewritten in place would.
        f.CloseDurably(FileRights(path));
        if (!RenameFile(tempPath, path)) throw FileWorkError{kFileDiskFull};
    } catch (const FileWorkError& e) {
        f.Abandon();
        if (!tempPath.empty()) DeleteFile(tempPath);
        const char* why = FileWorkFatalText(e.code);
        MsgBoxNoOwner(
            "%s", FillPathMessage(Str(kStrSaveFailed), {path, why != nullptr ? why : ""}).c_str());
        return 1;
    }
    for (std::uint16_t i = 0; i < groupCount; ++i) {
        groups[i].input.head.tailFlag = i + 1 == groupCount ? 1 : 0;
    }
    gPrjTailPos = tailPos;
    KeepFileCutSections(CutSections{});
    modified = 0;
    return 0;
}

namespace {

// The start of a project file that its first pass found sound.
struct SoundFile {
    std::int32_t version = 0;
    HeadImage head;
    std::uint32_t groupsAt = 0;  // where the first group starts
};

// Opens the file and checks the whole of it against one scratch group, keeping nothing; then
// `then(cursor, sound)` gives the result. A file that is refused gets its message (none when it
// is missing) and the result kProjectRefused; `then` is not called.
template <class Then>
int WithSoundFile(const char* path, Then then) {
    if (!PathExists(path)) return kProjectRefused;
    if (!IsRegularFile(path)) {
        MsgBoxNoOwner("%s", FillPathMessage(Str(kStrCannotOpen), {path}).c_str());
        return kProjectRefused;
    }

    FILEWORK f;
    f.SetSoftErrors(true);
    try {
        f.Open(path, "r", 1);
        Cursor c(f);
        char magic[5] = {};
        if (c.Left() < sizeof(magic)) throw Refusal{kStrNotProject};
        c.Take(magic, sizeof(magic));
        if (std::memcmp(magic, kMagic, sizeof(magic)) != 0) throw Refusal{kStrNotProject};
        SoundFile sound;
        sound.version = c.Get<std::int32_t>();
        if (sound.version < 0 || sound.version > kProjectVersion) {
            MsgBoxNoOwner(
                "%s", FillPathMessage(Str(kStrBadVersion), {path, std::to_string(sound.version)})
                          .c_str());
            f.Close();
            return kProjectRefused;
        }
        ReadHead(c, sound.version, sound.head);
        sound.groupsAt = c.Pos();
        {
            ReadState check;
            check.version = sound.version;
            MEMORY scratchList;
            auto* scratch = static_cast<GROUP*>(scratchList.Alloc(sizeof(GROUP)));
            for (std::uint16_t i = 0; i < sound.head.groupCount; ++i) {
                std::memset(static_cast<void*>(scratch), 0, sizeof(GROUP));
                ReadGroup(c, *scratch, nullptr, check, i + 1 == sound.head.groupCount);
            }
        }
        const int result = then(c, sound);
        f.Close();
        return result;
    } catch (const Refusal& r) {
        f.Abandon();
        if (r.reason == kStrNotProject) {
            MsgBoxNoOwner("%s", FillPathMessage(Str(kStrNotProject), {path}).c_str());
        } else {
            MsgBoxNoOwner("%s", FillPathMessage(Str(kStrDamaged), {path, Str(r.reason)}).c_str());
        }
    } catch (const FileWorkError&) {
        f.Abandon();
        MsgBoxNoOwner("%s", FillPathMessage(Str(kStrCannotOpen), {path}).c_str());
    }
    return kProjectRefused;
}

}  // namespace

int DESIGN::CheckProjectFile(const char* path) {
    return WithSoundFile(path, [](Cursor&, const SoundFile&) { return kProjectReadOk; });
}

int DESIGN::ReadProject(const char* path) {
    return WithSoundFile(path, [this](Cursor& c, const SoundFile& sound) {
        // The file is sound; it replaces the document.
        Clear();
        const HeadImage& head = sound.head;
        std::memcpy(text1, head.text1, sizeof(text1));
        std::memcpy(text2, head.text2, sizeof(text2));
        std::memcpy(text3, head.text3, sizeof(text3));
        std::memcpy(text4, head.text4, sizeof(text4));
        std::memcpy(text5, head.text5, sizeof(text5));
        if (sound.version != kProjectVersion) {
            DeleteResultFiles();
            modified = 1;
        }
        groupCount = head.groupCount;
        groupCapacity = head.groupCount;
        if (groupCount > 0) groups = static_cast<GROUP*>(AllocArray(groupCount, sizeof(GROUP)));
        c.Rewind(sound.groupsAt);
        ReadState load;
        load.version = sound.version;
        int result = kProjectReadOk;
        for (std::uint16_t i = 0; i < groupCount; ++i) {
            GROUP& g = groups[i];
            ReadGroup(c, g, this, load, i + 1 == groupCount);
            g.stenaLineCount = g.input.wallGenCount;
            if (g.stenaLineCount > 0) {
                g.stenaLines =
                    static_cast<STENALINE*>(AllocArray(g.stenaLineCount, sizeof(STENALINE)));
            }
            if (gDesInputBuilder) {
                gDesInputBuilder(*this, g.input, g.desInput, g.stenaLines, g.balkaArm);
            }
            if (g.desInput.status != 0) result = kProjectInputErrors;
        }
        TakeTail(load.tail);
        return result;
    });
}

void SetDesInputBuilder(DesInputBuilder builder) { gDesInputBuilder = builder; }

int WriteProjectTrailer(const char* path) {
    if (gPrjTailPos == 0) return 0;
    // Unchanged cut sections are not written: the tail stays pending for a later change.
    const CutSections now = CurrentCutSections();
    if (gPrjTailPos == gFileCutSectionsAt && now == gFileCutSections) return 0;
    const std::int32_t yCount = now.yCount;
    const std::int32_t xCount = now.xCount;
    const std::int32_t counts[3] = {yCount + xCount, yCount, xCount};
    const int fd = OpenFileDescriptor(path, O_WRONLY);
    bool ok = fd >= 0;
    auto seek = [&](off_t at) {
        if (ok) ok = ::lseek(fd, at, SEEK_SET) == at;
    };
    auto put = [&](const void* data, std::size_t n) {
        if (ok && n > 0) ok = ::write(fd, data, n) == static_cast<ssize_t>(n);
    };
    // The records go first and the counts last: when a record cannot be written, the counts
    // still describe records the file holds, so the project stays readable.
    seek(gPrjTailPos + 16);
    put(now.atY, sizeof(RAZREZ) * static_cast<std::size_t>(yCount));
    put(now.atX, sizeof(RAZREZ) * static_cast<std::size_t>(xCount));
    seek(gPrjTailPos + 4);
    put(counts, sizeof(counts));
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        MsgBox("%s", FillPathMessage(Str(kStrTailWriteError), {path}).c_str());
        return 1;
    }
    KeepFileCutSections(now);
    gPrjTailPos = 0;
    return 0;
}
