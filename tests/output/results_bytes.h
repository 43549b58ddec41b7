// The bytes of a results file, read and changed field by field: the tests of hostile results and
// the tool that makes the drawing road's reproducers from the program's own designs find the
// blocks, the first stored beam, column and slab and their fields as the file lays them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/product_records.h"
#include "records/results_file.h"
#include "records/slab_records.h"

namespace results_bytes {

using Bytes = std::vector<char>;

inline Bytes ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
T Get(const Bytes& b, size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

template <class T>
void Put(Bytes& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

inline RESHEAD Head(const Bytes& b) { return Get<RESHEAD>(b, 0); }
inline RESGROUP Group(const Bytes& b) { return Get<RESGROUP>(b, kResHeadSize); }
inline IndB BeamEntry(const Bytes& b, int j) {
    return Get<IndB>(b, Head(b).offIndB + j * kIndBSize);
}
inline IndK ColumnEntry(const Bytes& b, int c) {
    return Get<IndK>(b, Head(b).offIndK + c * kIndKSize);
}
inline IndP SlabEntry(const Bytes& b, int k) {
    return Get<IndP>(b, Head(b).offIndP + k * kIndPSize);
}
inline IndKrNtDt Products(const Bytes& b) { return Get<IndKrNtDt>(b, Head(b).offIndKrNtDt); }

// The first stored beam, column and slab of the floor.
inline int FirstStored(int count, const std::function<uint8_t(int)>& status) {
    for (int i = 0; i < count; ++i)
        if (status(i) != 0) return i;
    return -1;
}
inline int Beam(const Bytes& b) {
    return FirstStored(Group(b).nB, [&](int j) { return BeamEntry(b, j).status; });
}
inline int Column(const Bytes& b) {
    return FirstStored(Group(b).nK, [&](int c) { return ColumnEntry(b, c).status; });
}
inline int Slab(const Bytes& b) {
    return FirstStored(Group(b).nP, [&](int k) { return SlabEntry(b, k).status; });
}
// Where field `offset` of the first stored beam's span `span` or support `support` lies.
inline size_t SpanField(const Bytes& b, size_t offset, int span = 0) {
    return BeamEntry(b, Beam(b)).offset + span * kBeamSpanSize + offset;
}
inline size_t SupportField(const Bytes& b, size_t offset, int support = 0) {
    const IndB e = BeamEntry(b, Beam(b));
    return e.offset + e.spanBytes + support * kBeamSupportSize + offset;
}
inline size_t ColumnField(const Bytes& b, size_t offset) {
    return ColumnEntry(b, Column(b)).offset + offset;
}
inline size_t SlabField(const Bytes& b, size_t offset) {
    return SlabEntry(b, Slab(b)).offset + offset;
}
inline size_t RegisterField(const Bytes& b, size_t offset) { return Head(b).offBeamAll + offset; }

// Where record `i` of a product list ('K', 'N', 'D') of the file lies, and its piece count.
inline size_t ProductRecord(const Bytes& b, char list, int i) {
    const IndKrNtDt x = Products(b);
    if (list == 'K') return x.offKar + i * kKarSize;
    if (list == 'N') return x.offNet + i * kNetSize;
    return x.offDet + i * kDetSize;
}
inline size_t ProductCount(const Bytes& b, char list, int i) {
    return ProductRecord(b, list, i) + (list == 'K'   ? offsetof(Kar, count)
                                        : list == 'N' ? offsetof(Net, count)
                                                      : offsetof(Det, count));
}

// Where the span flags of the first stored beam's first span and the slab flags of the first
// stored slab lie (cells of two bytes, the span flag the low one).
inline size_t SpanFlagField(const Bytes& b) {
    return Head(b).offFlagB + (Beam(b) * Group(b).W) * kFlagBSize;
}
inline size_t SlabFlagField(const Bytes& b) { return Head(b).offFlagB + Slab(b) * kFlagBSize + 1; }
inline size_t SlabHeaderField(const Bytes& b, size_t offset) { return Head(b).offPlateM + offset; }
// The first top run that names a product, and the first record of a list of a kind.
inline int NamingRun(const Bytes& b) {
    for (int i = 0; i < Group(b).nV; ++i)
        if (Get<int16_t>(b, Head(b).offPltV + i * kPltVSize + offsetof(PltV, mark1)) > 0) return i;
    return -1;
}
inline size_t RunField(const Bytes& b, size_t offset) {
    return Head(b).offPltV + NamingRun(b) * kPltVSize + offset;
}
inline int FirstMeshOfKind(const Bytes& b, int16_t kind) {
    for (int i = 0; i < Products(b).nNet; ++i)
        if (Get<int16_t>(b, ProductRecord(b, 'N', i) + offsetof(Net, kind)) == kind) return i;
    return -1;
}

}  // namespace results_bytes
