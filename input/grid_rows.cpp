// Reading and writing the element grids, the generated counts and node creation from the axes.
#include "input/grid_rows.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "core/messages.h"
#include "platform/grid.h"

namespace {

// How a grid value becomes a 16-bit integer field.
enum class IntRule {
    None,    // a float field: stored as read
    Nudged,  // truncate v + 0.0001 when v > 0, else v − 0.0001
    Up,      // truncate v + 0.0001
    Plain,   // truncate v
};

// How a field is stored in its record; it decides how many bytes PutField and GetField copy and
// how the value is printed.
enum class FieldType { I16, U16, F32 };

// Ties one grid column to one record field. The tables below drive both directions: ReadGrid goes
// from cell text through CellValue and PutField into the record, and FillGrid goes back through
// GetField and FormatNumber.
struct Column {
    // Byte offset from the start of the record, used because one piece of code serves all record
    // types.
    std::size_t offset;
    FieldType type;
    IntRule rule;
};

// These macros keep the field name, its storage type and its rounding rule in one entry; a type
// that differs from the real member would copy the wrong bytes.
#define INT_COL(rec, field, rule) \
    { offsetof(rec, field), FieldType::I16, IntRule::rule }
#define U16_COL(rec, field, rule) \
    { offsetof(rec, field), FieldType::U16, IntRule::rule }
#define F32_COL(rec, field) \
    { offsetof(rec, field), FieldType::F32, IntRule::None }

// The position in a table is the grid column less one, so in each of these tables the order must
// follow the columns on the page.
constexpr Column kUzelCols[] = {INT_COL(UZEL, L, Nudged), INT_COL(UZEL, K, Nudged),
                                INT_COL(UZEL, number, Nudged), F32_COL(UZEL, x), F32_COL(UZEL, y)};

constexpr Column kKolonCols[] = {
    INT_COL(KOLON, L, Nudged),    INT_COL(KOLON, K, Nudged), INT_COL(KOLON, number, Nudged),
    INT_COL(KOLON, node, Nudged), F32_COL(KOLON, hx),        F32_COL(KOLON, hy),
    F32_COL(KOLON, ex),           F32_COL(KOLON, ey),        F32_COL(KOLON, length)};

constexpr Column kBalkaCols[] = {INT_COL(BALKA, L, Nudged),
                                 INT_COL(BALKA, K, Nudged),
                                 INT_COL(BALKA, number, Nudged),
                                 INT_COL(BALKA, startNode, Nudged),
                                 INT_COL(BALKA, endNode, Nudged),
                                 F32_COL(BALKA, h),
                                 F32_COL(BALKA, b),
                                 F32_COL(BALKA, e),
                                 F32_COL(BALKA, aStart),
                                 F32_COL(BALKA, aEnd)};

// The material is cut without a nudge, so 1.99995 gives 1 here, while the Up columns would give 2.
constexpr Column kStenaCols[] = {INT_COL(STENA, L, Up),       INT_COL(STENA, K, Up),
                                 INT_COL(STENA, number, Up),  INT_COL(STENA, startNode, Up),
                                 INT_COL(STENA, endNode, Up), F32_COL(STENA, h),
                                 F32_COL(STENA, e),           INT_COL(STENA, material, Plain)};

// The corners are unsigned in the record, unlike the node fields of the other kinds.
constexpr Column kPlitaCols[] = {
    INT_COL(PLITAROW, L, Nudged), INT_COL(PLITAROW, K, Nudged), INT_COL(PLITAROW, number, Nudged),
    U16_COL(PLITAROW, A, Nudged), U16_COL(PLITAROW, B, Nudged), U16_COL(PLITAROW, C, Nudged),
    U16_COL(PLITAROW, D, Nudged), F32_COL(PLITAROW, h),         F32_COL(PLITAROW, aAB),
    F32_COL(PLITAROW, aBC),       F32_COL(PLITAROW, aCD),       F32_COL(PLITAROW, aDA)};

constexpr Column kDiraCols[] = {INT_COL(DIRA, L, Up), INT_COL(DIRA, K, Up), INT_COL(DIRA, slab, Up),
                                F32_COL(DIRA, cx),    F32_COL(DIRA, cy),    F32_COL(DIRA, d),
                                F32_COL(DIRA, dx),    F32_COL(DIRA, dy)};

#undef INT_COL
#undef U16_COL
#undef F32_COL

// A cell's number in "%g" form; a cell that is empty or does not scan gives 0.
float CellValue(const Grid& grid, int col, int row) {
    const std::string& text = grid.CellText(col, row);
    float v = 0.0f;
    // Scanning stops at the first character that does not fit, so "12abc" gives 12. Text such as
    // "inf" or "nan" does scan as a number and is turned into 0 here.
    if (text.empty() || std::sscanf(text.c_str(), "%g", &v) != 1 || !std::isfinite(v)) return 0;
    return v;
}

// A value truncated by the column's rule, held within 16 bits.
int ToInteger(float v, IntRule rule) {
    // The sum is made in double because 0.0001 would be lost in a float at larger values: near
    // 30000 neighbouring floats are about 0.002 apart.
    double t = v;
    switch (rule) {
        case IntRule::Nudged:
            // Moves the value away from zero, so that 2.99995 becomes 3 and -2.99995 becomes -3
            // instead of losing one.
            t = v > 0 ? t + 0.0001 : t - 0.0001;
            break;
        case IntRule::Up:
            t = t + 0.0001;
            break;
        default:
            break;
    }
    t = std::trunc(t);
    // The limits are applied before the cast, since converting a double that does not fit in an
    // int is undefined. An entry of 40000 is stored as 32767, in unsigned fields too.
    if (t > 32767) return 32767;
    if (t < -32768) return -32768;
    return static_cast<int>(t);
}

void PutField(unsigned char* rec, const Column& col, float v) {
    if (col.type == FieldType::F32) {
        // Fields are copied as bytes because the records are packed and a field may not be aligned
        // for its type.
        std::memcpy(rec + col.offset, &v, sizeof v);
        return;
    }
    int i = ToInteger(v, col.rule);
    if (col.type == FieldType::I16) {
        auto s = static_cast<std::int16_t>(i);
        std::memcpy(rec + col.offset, &s, sizeof s);
    } else {
        // A negative entry wraps, so -1 is stored as 65535, which AddU16 in the generator treats
        // as a step of -1.
        auto u = static_cast<std::uint16_t>(i);
        std::memcpy(rec + col.offset, &u, sizeof u);
    }
}

// The field as a number, for the empty-row test and for writing it out.
double GetField(const unsigned char* rec, const Column& col) {
    // Both integer types and float fit in a double exactly, so nothing is lost before the test or
    // the printing.
    switch (col.type) {
        case FieldType::I16: {
            std::int16_t s;
            std::memcpy(&s, rec + col.offset, sizeof s);
            return s;
        }
        case FieldType::U16: {
            std::uint16_t u;
            std::memcpy(&u, rec + col.offset, sizeof u);
            return u;
        }
        default: {
            float f;
            std::memcpy(&f, rec + col.offset, sizeof f);
            return f;
        }
    }
}

// Returns 1 when at least one row was kept, else 0, which StoreRows takes as the order to clear
// the kind. When the grid holds no data at all, `rows` and `rowCount` are not touched.
template <typename Rec>
int ReadGrid(const Grid& grid, std::span<const Column> cols, Rec* rows, std::int16_t* rowCount) {
    int lastCol = 0;
    int lastRow = 0;
    grid.DataExtent(&lastCol, &lastRow);
    if (lastRow < 1) return 0;
    // The whole table is zeroed, not just the rows in use, because StoreRows later copies all of
    // it into the block.
    std::memset(static_cast<void*>(rows), 0, sizeof(Rec) * kMaxElements);
    int used = 0;
    // The limit also keeps `used` inside the table, as it grows by at most one for each grid row.
    const int gridRows = std::min(grid.MaxRows(), kMaxElements);
    // Every entered row is kept, whatever empty rows lie between: none is dropped.
    for (int r = 1; r <= gridRows; ++r) {
        // The target is the next unused record, not record r, so empty grid rows close up: filled
        // grid rows 1 and 3 become rows[0] and rows[1].
        auto* rec = reinterpret_cast<unsigned char*>(&rows[used]);
        bool empty = true;
        for (std::size_t c = 0; c < cols.size(); ++c) {
            PutField(rec, cols[c], CellValue(grid, static_cast<int>(c) + 1, r));
            // The test looks at the stored value, not the typed one: 0.4 in an integer column has
            // become 0 and does not keep the row.
            if (GetField(rec, cols[c]) >= 0.00001) empty = false;
        }
        if (empty) {
            // The next grid row uses this same record, and if none follows, the record must be
            // zero like the rest of the table.
            std::memset(rec, 0, sizeof(Rec));
        } else {
            ++used;
        }
    }
    *rowCount = static_cast<std::int16_t>(used);
    return used > 0 ? 1 : 0;
}

void FormatNumber(char* buf, std::size_t size, const Column& col, double v) {
    if (col.type == FieldType::F32) {
        // "%g" keeps six significant digits and drops trailing zeros, so 3.50 is shown as 3.5.
        std::snprintf(buf, size, "%g", v);
    } else {
        std::snprintf(buf, size, "%d", static_cast<int>(v));
    }
}

// Stops at the first cell the grid refuses; cells written before it stay. Rows below `rowCount`
// are not cleared, and zero fields are written as "0".
template <typename Rec>
int FillGrid(Grid& grid, std::span<const Column> cols, const Rec* rows, int rowCount) {
    char buf[64];
    for (int r = 0; r < rowCount; ++r) {
        const auto* rec = reinterpret_cast<const unsigned char*>(&rows[r]);
        for (std::size_t c = 0; c < cols.size(); ++c) {
            FormatNumber(buf, sizeof buf, cols[c], GetField(rec, cols[c]));
            if (!grid.SetCellText(static_cast<int>(c) + 1, r + 1, buf)) return 0;
        }
    }
    return 1;
}

// A repeat row counts as L * K elements and any other row as one: three plain rows and one with L
// = 2, K = 2 give 7, the number Generate makes from them.
template <typename Rec>
int CountGenerated(const Rec* rows, int rowCount) {
    int count = 0;
    for (int j = 0; j < rowCount && j < kMaxElements; ++j) {
        count += (rows[j].L != 0 && rows[j].K != 0) ? rows[j].L * rows[j].K : 1;
    }
    return count;
}

// Puts the read rows of one kind into the block. `setGenerated` writes the generated count.
template <typename Rec, typename SetGenerated>
RowsResult StoreRows(Rec (&dest)[kMaxElements], std::int16_t& headRows, SetGenerated setGenerated,
                     int readResult, const Rec* rows, std::int16_t rowCount, int* count) {
    // Nothing was read, so the kind is emptied completely: the rows and both counts go together
    // and cannot disagree.
    if (readResult == 0) {
        if (count) *count = 0;
        setGenerated(0);
        headRows = 0;
        std::memset(static_cast<void*>(dest), 0, sizeof dest);
        return RowsResult::Cleared;
    }
    const int n = CountGenerated(rows, rowCount);
    // Set before the limit check, so that the caller can name the number in a refusal.
    if (count) *count = n;
    // A refusal happens before the first write, so the block keeps its previous rows and counts.
    // The sum can be negative when L or K was entered negative.
    if (n < 0 || n > kMaxElements) return RowsResult::Refused;
    setGenerated(n);
    headRows = rowCount;
    // Copies the full table whatever `rowCount` is, so `rows` must point to kMaxElements records,
    // with zeros after the used ones.
    std::memcpy(static_cast<void*>(dest), rows, sizeof dest);
    return RowsResult::Stored;
}

}  // namespace

// For all these readers `rows` must have room for kMaxElements records, even when only a few rows
// are filled, because the table is zeroed in full.
int ReadUzelGrid(const Grid& grid, UZEL* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kUzelCols, rows, rowCount);
}
int ReadKolonGrid(const Grid& grid, KOLON* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kKolonCols, rows, rowCount);
}
int ReadBalkaGrid(const Grid& grid, BALKA* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kBalkaCols, rows, rowCount);
}
int ReadStenaGrid(const Grid& grid, STENA* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kStenaCols, rows, rowCount);
}
int ReadPlitaGrid(const Grid& grid, PLITAROW* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kPlitaCols, rows, rowCount);
}
int ReadDiraGrid(const Grid& grid, DIRA* rows, std::int16_t* rowCount) {
    return ReadGrid(grid, kDiraCols, rows, rowCount);
}

// The fill functions use the same column tables as the readers, so a change to a table moves both
// directions together.
int FillUzelGrid(Grid& grid, const UZEL* rows, int rowCount) {
    return FillGrid(grid, kUzelCols, rows, rowCount);
}
int FillKolonGrid(Grid& grid, const KOLON* rows, int rowCount) {
    return FillGrid(grid, kKolonCols, rows, rowCount);
}
int FillBalkaGrid(Grid& grid, const BALKA* rows, int rowCount) {
    return FillGrid(grid, kBalkaCols, rows, rowCount);
}
int FillStenaGrid(Grid& grid, const STENA* rows, int rowCount) {
    return FillGrid(grid, kStenaCols, rows, rowCount);
}
int FillPlitaGrid(Grid& grid, const PLITAROW* rows, int rowCount) {
    return FillGrid(grid, kPlitaCols, rows, rowCount);
}
int FillDiraGrid(Grid& grid, const DIRA* rows, int rowCount) {
    return FillGrid(grid, kDiraCols, rows, rowCount);
}

// Looks only at L and K and changes nothing, so it can be used to test rows before they are
// stored.
int GeneratedCount(const UZEL* rows, int rowCount) { return CountGenerated(rows, rowCount); }
int GeneratedCount(const KOLON* rows, int rowCount) { return CountGenerated(rows, rowCount); }
int GeneratedCount(const BALKA* rows, int rowCount) { return CountGenerated(rows, rowCount); }
int GeneratedCount(const STENA* rows, int rowCount) { return CountGenerated(rows, rowCount); }
int GeneratedCount(const PLITAROW* rows, int rowCount) { return CountGenerated(rows, rowCount); }
int GeneratedCount(const DIRA* rows, int rowCount) { return CountGenerated(rows, rowCount); }

// The generated count is passed as a small function because its place and type differ by kind:
// nodes, columns and holes keep it in the header as a signed value, the other kinds in the block
// as an unsigned one.
RowsResult StoreUzelRows(INPUTBLOCK& input, int readResult, const UZEL* rows, std::int16_t rowCount,
                         int* count) {
    return StoreRows(
        input.uzel, input.head.nodeRows,
        [&](int n) { input.head.nodeCount = static_cast<std::int16_t>(n); }, readResult, rows,
        rowCount, count);
}

RowsResult StoreKolonRows(INPUTBLOCK& input, int readResult, const KOLON* rows,
                          std::int16_t rowCount, int* count) {
    return StoreRows(
        input.kolon, input.head.columnRows,
        [&](int n) { input.head.columnCount = static_cast<std::int16_t>(n); }, readResult, rows,
        rowCount, count);
}

RowsResult StoreBalkaRows(INPUTBLOCK& input, int readResult, const BALKA* rows,
                          std::int16_t rowCount, int* count) {
    return StoreRows(
        input.balka, input.head.beamRows,
        [&](int n) { input.beamGenCount = static_cast<std::uint16_t>(n); }, readResult, rows,
        rowCount, count);
}

RowsResult StoreStenaRows(INPUTBLOCK& input, int readResult, const STENA* rows,
                          std::int16_t rowCount, int* count) {
    return StoreRows(
        input.stena, input.head.wallRows,
        [&](int n) { input.wallGenCount = static_cast<std::uint16_t>(n); }, readResult, rows,
        rowCount, count);
}

// Replaces only the slab rows and their counts; the reinforcement records in the block stay, and
// they are matched to slabs by number rather than by position.
RowsResult StorePlitaRows(INPUTBLOCK& input, int readResult, const PLITAROW* rows,
                          std::int16_t rowCount, int* count) {
    return StoreRows(
        input.plita, input.head.slabRows,
        [&](int n) { input.slabGenCount = static_cast<std::uint16_t>(n); }, readResult, rows,
        rowCount, count);
}

RowsResult StoreDiraRows(INPUTBLOCK& input, int readResult, const DIRA* rows, std::int16_t rowCount,
                         int* count) {
    return StoreRows(
        input.dira, input.head.holeRows,
        [&](int n) { input.head.holeCount = static_cast<std::int16_t>(n); }, readResult, rows,
        rowCount, count);
}

// Makes one node at each crossing of the axes. With 2 horizontal and 3 vertical axes, nodes 1 to 3
// lie on the first horizontal axis and nodes 4 to 6 on the second.
RowsResult CreateNodesFromAxes(INPUTBLOCK& input, const OSI& osi, int* count) {
    // The axis counts are held to the size of the coordinate arrays before they are used as loop
    // limits.
    const int h = std::min<int>(osi.hCount, kMaxAxes);
    const int v = std::min<int>(osi.vCount, kMaxAxes);
    const int n = h * v;
    if (count) *count = n;
    // Checked before anything is written, so a refused request leaves the existing nodes in place.
    if (n > kMaxElements) return RowsResult::Refused;
    input.head.nodeCount = static_cast<std::int16_t>(n);
    // Each created row is plain, with L and K zero from the memset, so the number of rows equals
    // the number of nodes.
    input.head.nodeRows = static_cast<std::int16_t>(n);
    std::memset(static_cast<void*>(input.uzel), 0, sizeof input.uzel);
    int k = 0;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < v; ++j) {
            // k is increased while indexing, so the number stored next already counts from 1.
            UZEL& node = input.uzel[k++];
            node.number = static_cast<std::int16_t>(k);
            node.x = osi.vCoords[j];
            node.y = osi.hCoords[i];
        }
    }
    // Without any crossing the old nodes have still been removed, hence Cleared rather than
    // Refused.
    return n > 0 ? RowsResult::Stored : RowsResult::Cleared;
}

// `count` is meant to be the total that the store functions report even when they refuse the rows.
void FormatRowsRefusal(char* out, int id, int count) { FormatMessage(out, id, count); }

// `size` includes the closing zero, so a field of 8 bytes keeps at most 7 bytes of text and longer
// text is cut. With size 0 there is no room even for the terminator, and nothing is written.
void CopyCellText(const Grid& grid, int col, int row, char* field, std::size_t size) {
    if (size == 0) return;
    const std::string& text = grid.CellText(col, row);
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}
