// Moving element tables between the input grids and the input block: reading the rows, writing
// them back, the generated counts, and node creation from the axes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/input_records.h"

class Grid;

// Outcome of putting read rows into the input block.
enum class RowsResult {
    Stored,   // the rows and counts were written into the block
    Cleared,  // the table was empty: its rows and counts were cleared
    Refused,  // the rows would make too many elements (or a negative count): block unchanged
};

// Refusal message: the rows make %d elements where 0 to 500 are allowed.
inline constexpr int kMsgTooManyElements = 63001;
// Refusal message: the axes cross in %d points where at most 500 nodes are allowed.
inline constexpr int kMsgTooManyNodes = 63002;

// Readers: read grid rows 1..500 into `rows` (500 records, cleared first). A row whose stored
// fields are all below 0.00001 is empty and skipped; every other row is kept, in order. The row
// count is set to the number of kept rows. Return 1 when at least one row was kept, else 0; when
// the grid holds no data at all they return 0 and leave the row count untouched.
int ReadUzelGrid(const Grid& grid, UZEL* rows, std::int16_t* rowCount);
int ReadKolonGrid(const Grid& grid, KOLON* rows, std::int16_t* rowCount);
int ReadBalkaGrid(const Grid& grid, BALKA* rows, std::int16_t* rowCount);
int ReadStenaGrid(const Grid& grid, STENA* rows, std::int16_t* rowCount);
int ReadPlitaGrid(const Grid& grid, PLITAROW* rows, std::int16_t* rowCount);
int ReadDiraGrid(const Grid& grid, DIRA* rows, std::int16_t* rowCount);

// Writers: every field of each of the first `rowCount` records into its cell ("%g"). Return 1,
// or 0 at the first cell the grid refuses.
int FillUzelGrid(Grid& grid, const UZEL* rows, int rowCount);
int FillKolonGrid(Grid& grid, const KOLON* rows, int rowCount);
int FillBalkaGrid(Grid& grid, const BALKA* rows, int rowCount);
int FillStenaGrid(Grid& grid, const STENA* rows, int rowCount);
int FillPlitaGrid(Grid& grid, const PLITAROW* rows, int rowCount);
int FillDiraGrid(Grid& grid, const DIRA* rows, int rowCount);

// The number of elements the rows generate: the sum of L·K over rows with both set, else 1.
int GeneratedCount(const UZEL* rows, int rowCount);
int GeneratedCount(const KOLON* rows, int rowCount);
int GeneratedCount(const BALKA* rows, int rowCount);
int GeneratedCount(const STENA* rows, int rowCount);
int GeneratedCount(const PLITAROW* rows, int rowCount);
int GeneratedCount(const DIRA* rows, int rowCount);

// After a read (`readResult` as the reader returned it): a result of 0 clears the kind's rows,
// row count and generated count; otherwise the 500 read records become the kind's rows with
// their row count and generated count. A generated count beyond 500 (or below 0) is refused and
// changes nothing; `*count` (when given) receives the count the rows would generate.
RowsResult StoreUzelRows(INPUTBLOCK& input, int readResult, const UZEL* rows, std::int16_t rowCount,
                         int* count = nullptr);
RowsResult StoreKolonRows(INPUTBLOCK& input, int readResult, const KOLON* rows,
                          std::int16_t rowCount, int* count = nullptr);
RowsResult StoreBalkaRows(INPUTBLOCK& input, int readResult, const BALKA* rows,
                          std::int16_t rowCount, int* count = nullptr);
RowsResult StoreStenaRows(INPUTBLOCK& input, int readResult, const STENA* rows,
                          std::int16_t rowCount, int* count = nullptr);
RowsResult StorePlitaRows(INPUTBLOCK& input, int readResult, const PLITAROW* rows,
                          std::int16_t rowCount, int* count = nullptr);
RowsResult StoreDiraRows(INPUTBLOCK& input, int readResult, const DIRA* rows, std::int16_t rowCount,
                         int* count = nullptr);

// Node creation from the axes: one node per crossing of a horizontal and a vertical axis, row by
// row along the horizontal axes, numbered from 1. Refused (block unchanged) when the crossings
// exceed the node table; `*count` receives their number.
RowsResult CreateNodesFromAxes(INPUTBLOCK& input, const OSI& osi, int* count = nullptr);

// Formats the refusal message `id` (kMsgTooManyElements or kMsgTooManyNodes) with `count` into
// `out` (kMsgTextSize bytes).
void FormatRowsRefusal(char* out, int id, int count);

// Copies a cell's text into a fixed text field of `size` bytes, cut to fit and zero-terminated.
void CopyCellText(const Grid& grid, int col, int row, char* field, std::size_t size);
