// Results file: block offsets, file paths and the readers of single element records.
#include "records/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/filework.h"
#include "core/memory.h"
#include "platform/files.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/design_input.h"
#include "records/result_checks.h"
#include "records/slab_records.h"

static_assert(sizeof(SlabHoleBars) == kHoleBarsSize);

namespace {

constexpr char kHoleBarsTag[4] = {'H', 'B', 'A', 'R'};

// The bytes of the results file opened for reading, read whole when it is opened, so that the
// drawings' many small reads (every sheet reads its element's records again) cost no seek and no
// read of the file each. A file too large to hold is read record by record from the file.
constexpr long kHeldResultsLimit = 64L << 20;
struct HeldResults {
    std::FILE* file = nullptr;  // the stream the bytes are of
    std::vector<std::uint8_t> bytes;
};
HeldResults gHeld;

// The elements whose records were found not to belong to what the design produced, per index
// (beams, slabs, columns): their readers refuse them as damaged.
std::vector<bool> gDamaged[3];

bool Damaged(ResultElement kind, int n) {
    const std::vector<bool>& marks = gDamaged[static_cast<int>(kind)];
    return n >= 0 && static_cast<size_t>(n) < marks.size() && marks[static_cast<size_t>(n)];
}

void ForgetDamaged() {
    for (std::vector<bool>& marks : gDamaged) marks.clear();
}

// The held bytes when they are those of the open results file.
const std::vector<std::uint8_t>* HeldBytes() {
    if (!gResFile || gHeld.file != gResFile ||
        static_cast<long>(gHeld.bytes.size()) != gResFileSize) {
        return nullptr;
    }
    return &gHeld.bytes;
}

}  // namespace

std::FILE* gResFile = nullptr;
long gResFileSize = 0;
uint32_t gResFileOpening = 0;
RESHEAD gResHead;
RESGROUP* gResGroups = nullptr;
IndB* gIndB = nullptr;
IndP* gIndP = nullptr;
IndK* gIndK = nullptr;
int16_t* gFlagB = nullptr;
PltV* gPltV = nullptr;
BeamAll gBeamAll;
uint16_t gIndBCount = 0;
uint16_t gIndPCount = 0;
uint16_t gIndKCount = 0;
BEAMSPAN* gBeamSpans = nullptr;
BEAMSUPPORT* gBeamSupports = nullptr;
uint8_t gKolonResBuffer[kColumnResSize];
COLUMNRES* gColumnRes = nullptr;

int32_t FlagBCells(const RESGROUP& group) {
    // 16-bit counts whose product can pass 32 bits: held to the room a 32-bit offset leaves.
    int64_t spans = static_cast<int64_t>(group.nB) * group.W;
    if (spans > kMaxFlagBCells) spans = kMaxFlagBCells;
    int64_t slabs = group.nP;
    return static_cast<int32_t>(spans > slabs ? spans : slabs);
}

ResBlockSizes BlockSizes(const RESGROUP& group) {
    ResBlockSizes s;
    s.indB = static_cast<int32_t>(group.nB) * kIndBSize;
    s.indP = static_cast<int32_t>(group.nP) * kIndPSize;
    s.indK = static_cast<int32_t>(group.nK) * kIndKSize;
    s.flagB = FlagBCells(group) * kFlagBSize;
    s.beamAll = kBeamAllSize;
    s.plateM = kPlateMSize;
    s.pltV = static_cast<int32_t>(group.nV) * kPltVSize;
    s.indKrNtDt = kIndKrNtDtSize;
    return s;
}

int32_t ComputeBlockOffsets(int16_t groupCount, const RESGROUP& group, RESHEAD& head) {
    int32_t groups = groupCount > 0 ? groupCount : 0;
    ResBlockSizes s = BlockSizes(group);
    int32_t at = kResHeadSize + kResGroupSize * groups;
    head.groupCount = groupCount;
    head.offIndB = at;
    at += s.indB;
    head.offIndP = at;
    at += s.indP;
    head.offIndK = at;
    at += s.indK;
    head.offFlagB = at;
    at += s.flagB;
    head.offBeamAll = at;
    at += s.beamAll;
    head.offPlateM = at;
    at += s.plateM;
    head.offPltV = at;
    at += s.pltV;
    head.offIndKrNtDt = at;
    at += s.indKrNtDt;
    return at;
}

namespace {

std::string WithExtension(const std::string& path, const char* ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        return path.substr(0, dot + 1) + ext;
    }
    return path + "." + ext;
}

// True when `length` bytes at `offset` lie inside the open results file.
bool FitsFile(int32_t offset, int64_t length) {
    if (offset < 0 || length < 0) return false;
    return static_cast<int64_t>(offset) + length <= static_cast<int64_t>(gResFileSize);
}

// Reads `length` bytes at `offset` from the results file; false on any shortfall.
bool ReadAt(int32_t offset, void* buffer, size_t length) {
    if (!gResFile || !FitsFile(offset, static_cast<int64_t>(length))) return false;
    if (const std::vector<std::uint8_t>* held = HeldBytes()) {
        if (length > 0) std::memcpy(buffer, held->data() + offset, length);
        return true;
    }
    if (std::fseek(gResFile, offset, SEEK_SET) != 0) return false;
    return std::fread(buffer, 1, length, gResFile) == length;
}

}  // namespace

std::string ResultsFilePath(const std::string& resultPath) {
    return WithExtension(resultPath, "F95");
}

std::string MessagesFilePath(const std::string& resultPath) {
    return WithExtension(resultPath, "P95");
}

void MarkResultDamaged(ResultElement kind, int n) {
    if (n < 0) return;
    std::vector<bool>& marks = gDamaged[static_cast<int>(kind)];
    if (static_cast<size_t>(n) >= marks.size()) marks.resize(static_cast<size_t>(n) + 1, false);
    marks[static_cast<size_t>(n)] = true;
}

bool OpenResultsForReading(const std::string& path) {
    CloseResults();
    gResFile = OpenFileStream(path, "rb");
    if (!gResFile) return false;
    ++gResFileOpening;
    if (std::fseek(gResFile, 0, SEEK_END) != 0) {
        CloseResults();
        return false;
    }
    gResFileSize = std::ftell(gResFile);
    if (gResFileSize < 0) gResFileSize = 0;
    std::rewind(gResFile);
    if (gResFileSize <= kHeldResultsLimit) {
        gHeld.bytes.resize(static_cast<size_t>(gResFileSize));
        if (std::fread(gHeld.bytes.data(), 1, gHeld.bytes.size(), gResFile) == gHeld.bytes.size()) {
            gHeld.file = gResFile;
        } else {
            gHeld.bytes = {};
        }
        std::rewind(gResFile);
    }
    return true;
}

void CloseResults() {
    gHeld = HeldResults{};
    ForgetDamaged();
    ForgetResultLimits();
    if (gResFile) std::fclose(gResFile);
    gResFile = nullptr;
    gResFileSize = 0;
}

void FreeBalkaResults() {
    gMemory.Free(gBeamSpans);
    gMemory.Free(gBeamSupports);
    gBeamSpans = nullptr;
    gBeamSupports = nullptr;
}

namespace {

// Reads the spans and supports beam entry n stores into gBeamSpans / gBeamSupports, as
// LoadBalkaResults does once the entry's status says the beam is stored.
int16_t ReadStoredBeam(uint16_t n) {
    const IndB entry = gIndB[n];
    // The stored lengths must be whole records of the beam's support count and lie in the file.
    int32_t supports = entry.supportCount;
    if (supports < 2 || entry.spanBytes != (supports - 1) * kBeamSpanSize ||
        entry.supportBytes != supports * kBeamSupportSize ||
        !FitsFile(entry.offset, static_cast<int64_t>(entry.spanBytes) + entry.supportBytes)) {
        return 2;
    }
    // One zero record more than stored, for the readers that look one past the last.
    auto* spans = static_cast<uint8_t*>(gMemory.Alloc(entry.spanBytes + kBeamSpanSize));
    auto* sups = static_cast<uint8_t*>(gMemory.Alloc(entry.supportBytes + kBeamSupportSize));
    if (!ReadAt(entry.offset, spans, entry.spanBytes) ||
        !ReadAt(entry.offset + entry.spanBytes, sups, entry.supportBytes)) {
        gMemory.Free(spans);
        gMemory.Free(sups);
        return 2;
    }
    // Every span and support within what the design produces for this floor.
    const ResultLimits& limits = CurrentResultLimits();
    const auto* spanRecords = reinterpret_cast<const BEAMSPAN*>(spans);
    const auto* supportRecords = reinterpret_cast<const BEAMSUPPORT*>(sups);
    bool fits = true;
    for (int32_t i = 0; fits && i < supports - 1; ++i) fits = BeamSpanFits(spanRecords[i], limits);
    for (int32_t i = 0; fits && i < supports; ++i)
        fits = BeamSupportFits(supportRecords[i], limits);
    if (!fits) {
        gMemory.Free(spans);
        gMemory.Free(sups);
        return 2;
    }
    gBeamSpans = reinterpret_cast<BEAMSPAN*>(spans);
    gBeamSupports = reinterpret_cast<BEAMSUPPORT*>(sups);
    return 0;
}

}  // namespace

int16_t LoadBalkaResults(uint16_t n) {
    FreeBalkaResults();
    if (!gIndB || n >= gIndBCount) return 1;
    // A beam whose records were found damaged stays so, whatever its status byte says.
    if (Damaged(ResultElement::Beam, n)) return 2;
    if (gIndB[n].status == 0) return 1;
    return ReadStoredBeam(n);
}

int16_t LoadStoredBalkaResults(uint16_t n) {
    FreeBalkaResults();
    if (!gIndB || n >= gIndBCount) return 1;
    if (Damaged(ResultElement::Beam, n)) return 2;
    const IndB& entry = gIndB[n];
    if (entry.offset == 0 && entry.spanBytes == 0 && entry.supportBytes == 0) return 1;
    return ReadStoredBeam(n);
}

int16_t ReadPlitaResult(int n, void* buffer) {
    if (!gIndP || n < 0 || n >= gIndPCount) return 1;
    if (Damaged(ResultElement::Slab, n)) return 2;
    if (gIndP[n].status == 0) return 1;
    const IndP entry = gIndP[n];
    if (entry.length != kPlateResSize) return 2;
    uint8_t record[kPlateResSize];
    if (!ReadAt(entry.offset, record, kPlateResSize)) return 2;
    PLATERES res;
    std::memcpy(&res, record, sizeof res);
    if (!PlateResFits(res, CurrentResultLimits())) return 2;
    std::memcpy(buffer, record, kPlateResSize);
    return 0;
}

int16_t LoadKolonRes(int n) {
    std::memset(gKolonResBuffer, 0, sizeof gKolonResBuffer);
    gColumnRes = nullptr;
    if (!gIndK || n < 0 || n >= gIndKCount) return 1;
    if (Damaged(ResultElement::Column, n)) return 2;
    if (gIndK[n].status == 0) return 1;
    const IndK entry = gIndK[n];
    if (entry.length != kColumnResSize) return 2;
    COLUMNRES res;
    if (!ReadAt(entry.offset, &res, kColumnResSize) || !ColumnResFits(res, CurrentResultLimits())) {
        return 2;
    }
    std::memcpy(gKolonResBuffer, &res, kColumnResSize);
    gColumnRes = reinterpret_cast<COLUMNRES*>(gKolonResBuffer);
    return 0;
}

bool ReadStoredBeamBytes(uint16_t n, std::vector<BEAMSPAN>& spans,
                         std::vector<BEAMSUPPORT>& supports) {
    spans.clear();
    supports.clear();
    if (!gIndB || n >= gIndBCount) return false;
    const IndB entry = gIndB[n];
    const int32_t count = entry.supportCount;
    if (count < 2 || entry.spanBytes != (count - 1) * kBeamSpanSize ||
        entry.supportBytes != count * kBeamSupportSize) {
        return false;
    }
    spans.resize(static_cast<size_t>(count - 1));
    supports.resize(static_cast<size_t>(count));
    if (!ReadAt(entry.offset, spans.data(), static_cast<size_t>(entry.spanBytes)) ||
        !ReadAt(entry.offset + entry.spanBytes, supports.data(),
                static_cast<size_t>(entry.supportBytes))) {
        spans.clear();
        supports.clear();
        return false;
    }
    return true;
}

bool ReadStoredSlabBytes(int n, PLATERES& res) {
    if (!gIndP || n < 0 || n >= gIndPCount || gIndP[n].length != kPlateResSize) return false;
    return ReadAt(gIndP[n].offset, &res, sizeof res);
}

bool ReadStoredColumnBytes(int n, COLUMNRES& res) {
    if (!gIndK || n < 0 || n >= gIndKCount || gIndK[n].length != kColumnResSize) return false;
    return ReadAt(gIndK[n].offset, &res, sizeof res);
}

int16_t ReadHoleBars(std::vector<SlabHoleBars>& bars) {
    bars.clear();
    if (!gResFile || gResFileSize < kResHeadSize + kResEndSize + kHoleBarsTailSize) return 1;
    HOLEBARSTAIL tail;
    const int32_t tailAt = static_cast<int32_t>(gResFileSize - kHoleBarsTailSize);
    if (!ReadAt(tailAt, &tail, sizeof tail)) return 2;
    if (std::memcmp(tail.tag, kHoleBarsTag, sizeof tail.tag) != 0) return 1;
    // The records fill the bytes from the end of RESEND up to the tail exactly.
    if (tail.recordSize != kHoleBarsSize || tail.count <= 0 ||
        tail.offset < kResHeadSize + kResEndSize || tail.offset > tailAt ||
        static_cast<int64_t>(tail.count) * kHoleBarsSize != tailAt - tail.offset) {
        return 2;
    }
    RESEND end;
    if (!ReadAt(tail.offset - kResEndSize, &end, sizeof end) || end.mark1 != -1 ||
        end.mark2 != -1) {
        return 2;
    }
    std::vector<SlabHoleBars> read(static_cast<size_t>(tail.count));
    if (!ReadAt(tail.offset, read.data(), read.size() * sizeof(SlabHoleBars))) return 2;
    for (const SlabHoleBars& h : read) {
        if (!HoleBarsFit(h, CurrentResultLimits())) return 2;
        // Every record names a hole and a panel of the loaded floor.
        if ((gDesDiraCount > 0 && h.hole >= gDesDiraCount) ||
            (gDesPlitaCount > 0 && h.panel >= gDesPlitaCount)) {
            return 2;
        }
    }
    bars = std::move(read);
    return 0;
}

int16_t ReadPlitaHoleBars(int n, std::vector<SlabHoleBars>& bars) {
    bars.clear();
    if (!gIndP || n < 0 || n >= gIndPCount || gIndP[n].status == 0) return 1;
    std::vector<SlabHoleBars> all;
    const int16_t status = ReadHoleBars(all);
    if (status != 0) return status;
    for (const SlabHoleBars& h : all)
        if (h.panel == n) bars.push_back(h);
    return 0;
}

bool ResultsWriter::Create(const std::string& path, const char* likePath) {
    Close();
    DeleteFile(path);
    fd_ = CreateFileLike(path.c_str(), likePath);
    return fd_ >= 0;
}

bool ResultsWriter::WriteAt(int32_t offset, const void* data, size_t size) {
    if (fd_ < 0 || offset < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ResultsWriter::WriteZerosAt(int32_t offset, size_t size) {
    std::vector<char> zeros(size, 0);
    return WriteAt(offset, zeros.data(), size);
}

bool ResultsWriter::WriteHoleBars(int32_t offset, const std::vector<SlabHoleBars>& bars) {
    if (bars.empty()) return true;
    const size_t records = bars.size() * sizeof(SlabHoleBars);
    if (offset < 0 || records + kHoleBarsTailSize > static_cast<size_t>(INT32_MAX - offset)) {
        return false;
    }
    HOLEBARSTAIL tail{};
    std::memcpy(tail.tag, kHoleBarsTag, sizeof tail.tag);
    tail.offset = offset;
    tail.count = static_cast<int32_t>(bars.size());
    tail.recordSize = kHoleBarsSize;
    // The records, then the tail right behind them.
    return WriteAt(offset, bars.data(), records) &&
           WriteAt(offset + static_cast<int32_t>(records), &tail, sizeof tail);
}

void ResultsWriter::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
