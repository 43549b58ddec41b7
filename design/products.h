// Product lists of the floor (cages Kar, meshes Net, details Det) and the registration of products.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/product_records.h"

struct BALKAARM;
struct KOLONARM;
struct COLUMNRES;
struct BEAMSPAN;
struct BEAMSUPPORT;
struct BeamAll;

// The largest number of records a list may hold (its count is stored in 16 bits) and the largest
// mark or piece count (stored as signed 16-bit numbers).
inline constexpr int kMaxProductRecords = 65535;
inline constexpr int kMaxProductNumber = 32767;
inline constexpr int kMaxProductPieces = 32767;
// Room of the element list of a cage or mesh.
inline constexpr int kProductElementSlots = 100;
// String-table texts of the class "A-I", of the class "Bp-I" and of its wire standard, which the
// registration gives the ties of beam side bars and the meshes wrapped round beams.
inline constexpr int kStrClassAI = 600;
inline constexpr int kStrClassBpI = 606;
inline constexpr int kStrStandardBpI = 871;

// Key under which a record is indexed for the merge search: every search of a list compares
// these fields for equality, so only records sharing the key need to be looked at.
uint64_t ProductKey(const Kar& r);
uint64_t ProductKey(const Net& r);
uint64_t ProductKey(const Det& r);

// A product list: records in order of creation, the record at index k numbered first + k, grown
// as products are registered (never past kMaxProductRecords or a number past kMaxProductNumber).
// A record may be changed in place (its count, elements, sheet) but not in the fields of its key.
template <class Rec>
class ProductList {
public:
    // Empties the list; its records will be numbered from `firstNumber`.
    void Reset(int16_t firstNumber) {
        records_.clear();
        index_.clear();
        first_ = firstNumber;
    }
    // Replaces the records by `count` stored ones (the results loader); numbers stay as stored.
    void Load(const Rec* recs, uint16_t count, int16_t firstNumber) {
        Reset(firstNumber);
        records_.assign(recs, recs + count);
        for (uint32_t i = 0; i < records_.size(); ++i) index_[ProductKey(records_[i])].push_back(i);
    }
    uint16_t Count() const { return static_cast<uint16_t>(records_.size()); }
    bool Empty() const { return records_.empty(); }
    int16_t FirstNumber() const { return first_; }
    Rec* Data() { return records_.data(); }
    const Rec* Data() const { return records_.data(); }
    Rec& operator[](size_t i) { return records_[i]; }
    const Rec& operator[](size_t i) const { return records_[i]; }

    // Index of the first record with key `key` for which `same(record)` holds, or -1.
    template <class Same>
    int Find(uint64_t key, Same same) const {
        auto it = index_.find(key);
        if (it == index_.end()) return -1;
        for (uint32_t i : it->second)
            if (same(records_[i])) return static_cast<int>(i);
        return -1;
    }
    // Whether one more record fits: its index and its number stay within their fields.
    bool CanAppend() const {
        const long next = static_cast<long>(records_.size());
        return next < kMaxProductRecords && first_ + next <= kMaxProductNumber;
    }
    // Appends a record (its number field set to the next number); the caller checked CanAppend.
    int Append(const Rec& rec) {
        const uint32_t i = static_cast<uint32_t>(records_.size());
        records_.push_back(rec);
        const int16_t number = static_cast<int16_t>(first_ + static_cast<int>(i));
        std::memcpy(&records_.back(), &number, sizeof number);  // the number leads every record
        index_[ProductKey(records_.back())].push_back(i);
        return static_cast<int>(i);
    }
    // Drops the records from index `size` on (undoing the appends of a failed registration).
    void Truncate(size_t size) {
        while (records_.size() > size) {
            auto& bucket = index_[ProductKey(records_.back())];
            bucket.pop_back();
            records_.pop_back();
        }
    }
    // Number of the record at index i.
    int16_t NumberOf(int i) const { return static_cast<int16_t>(first_ + i); }

private:
    std::vector<Rec> records_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> index_;
    int16_t first_ = 1;
};

// The floor's product lists, emptied by the design run before the first engine runs.
extern ProductList<Kar> gKar;
extern ProductList<Net> gNet;
extern ProductList<Det> gDet;

// Empties the three lists for a design run; numbering starts at [PARAM] Kar_N, Net_N, Det_N, and
// every piece count registered is multiplied by [PARAM] UnifPer.
void ResetProductLists(int16_t karN, int16_t netN, int16_t detN, int32_t unifPer);

// The [PARAM] UnifPer multiplier of the current design run (given to ResetProductLists).
int32_t ProductUnifPer();

// Set when a registration found a list full, a number or a piece count beyond its field: an error
// message was raised and the design run is to end. Cleared by ResetProductLists.
extern bool gProductListsFull;

// Raises the error message of a full list ('K', 'N' or 'D') and sets gProductListsFull.
void ReportProductListFull(char list);
// Raises the error message of a piece count beyond its 16-bit field for the record numbered
// `number` of list 'K', 'N' or 'D', and sets gProductListsFull.
void ReportProductCountOverflow(char list, int number);

// What one registration changed in the lists, so that a registration that fails half-way can
// take all of it back: the list sizes before it and the records it merged into, as they were.
class ProductUndo {
public:
    ProductUndo();
    // Remembers record i of a list before it is changed (only its first change is kept).
    void Keep(ProductList<Kar>& list, int i) { KeepIn(kars_, list, i); }
    void Keep(ProductList<Net>& list, int i) { KeepIn(nets_, list, i); }
    void Keep(ProductList<Det>& list, int i) { KeepIn(dets_, list, i); }
    // Puts the three lists back as they were when this object was made.
    void Rollback();

private:
    template <class Rec>
    static void KeepIn(std::vector<std::pair<int, Rec>>& kept, ProductList<Rec>& list, int i) {
        for (const auto& k : kept)
            if (k.first == i) return;
        kept.emplace_back(i, list[i]);
    }
    size_t karSize_, netSize_, detSize_;
    std::vector<std::pair<int, Kar>> kars_;
    std::vector<std::pair<int, Net>> nets_;
    std::vector<std::pair<int, Det>> dets_;
};

inline char ListLetter(const ProductList<Kar>&) { return 'K'; }
inline char ListLetter(const ProductList<Net>&) { return 'N'; }
inline char ListLetter(const ProductList<Det>&) { return 'D'; }

// Registers one product of `pieces` pieces (already multiplied by the group count and UnifPer):
// it merges into the first record with the product's key for which `same(record)` holds, whose
// count grows, or else `rec` is appended as a new record with that count. Returns the record's
// index (its number is list.NumberOf(index)); -1 when the list is full or the count would pass
// its field: the error message is raised and the list is left as it was. `undo`, when given,
// remembers what changed.
template <class Rec, class Same>
int RegisterProduct(ProductList<Rec>& list, const Rec& rec, int64_t pieces, Same same,
                    ProductUndo* undo = nullptr) {
    const int found = list.Find(ProductKey(rec), same);
    if (found >= 0) {
        const int64_t sum = static_cast<int64_t>(list[found].count) + pieces;
        if (sum > kMaxProductPieces || sum < 0) {
            ReportProductCountOverflow(ListLetter(list), list.NumberOf(found));
            return -1;
        }
        if (undo) undo->Keep(list, found);
        list[found].count = static_cast<int16_t>(sum);
        return found;
    }
    if (!list.CanAppend()) {
        ReportProductListFull(ListLetter(list));
        return -1;
    }
    if (pieces > kMaxProductPieces || pieces < 0) {
        ReportProductCountOverflow(ListLetter(list), list.NumberOf(list.Count()));
        return -1;
    }
    Rec added = rec;
    added.count = static_cast<int16_t>(pieces);
    return list.Append(added);
}

// Adds `element` to the element list of a cage or mesh unless it is there already: into the
// first free slot; a full list takes no more.
void AddProductElement(int16_t* elements, int16_t element);

// Registers a designed column (its cage or its separate bars) with the group count g; writes the
// cage mark and the bar positions into `res`. False when a list was full or a piece count too
// large: the error message was raised and nothing of the column is left in the lists.
bool RegisterKolonArm(BeamAll& beamAll, const KOLONARM& arm, COLUMNRES& res, int g);

// Registers a designed beam (spans: support count - 1 records, supports: support count records)
// with the group count g; writes the product keys into its span and support records. False as for
// RegisterKolonArm.
bool RegisterBalkaArm(BeamAll& beamAll, const BALKAARM& arm, BEAMSPAN* spans, BEAMSUPPORT* supports,
                      int g);

// A product that a designed element names: its list ('K', 'N' or 'D'), its number, the pieces
// one element uses of it (before the count of identical elements and UnifPer), and whether the
// list's record of that number holds what the element registers under it (every field the
// registration compares; the piece count aside).
struct NamedProduct {
    char list;
    int32_t number;
    int64_t pieces;
    bool agrees;
};

// Adds the product numbered `number` of `list`, `pieces` of it, to `out` with whether `same`
// holds for its record; nothing when the list holds no record of that number.
template <class Rec, class Same>
void NameProduct(std::vector<NamedProduct>& out, const ProductList<Rec>& list, int32_t number,
                 int64_t pieces, Same same) {
    const int32_t i = number - list.FirstNumber();
    if (number <= 0 || i < 0 || i >= list.Count()) return;
    out.push_back({ListLetter(list), number, pieces, same(list[static_cast<size_t>(i)])});
}

// The cage, bars and ties a designed column names, held against the lists (`tied`: the floor's
// columns are of separate bars); numbers the lists do not hold are left out.
std::vector<NamedProduct> ColumnProducts(const KOLONARM& arm, const COLUMNRES& res, bool tied);
// The cages, hanger set, meshes and bars a designed beam names (spans: support count - 1
// records, supports: support count records), held likewise.
std::vector<NamedProduct> BeamProducts(const BALKAARM& arm, const BEAMSPAN* spans,
                                       const BEAMSUPPORT* supports, int m);
