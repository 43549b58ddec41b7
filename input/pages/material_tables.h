// The read-only material tables of the concrete and steel sheets: their files, sizes, loading
// into the grid model and the stress unit conversion.
#pragma once

#include <string>

class Grid;

enum class MaterialTable { Beton1, Beton2, Table22, Table4 };

struct MaterialTableInfo {
    const char* file;
    int cols;
    int rows;
    int frozenCols;
    bool stress;        // stresses: shown in MPa or in the user's units
    int lineLimit;      // characters read of a line
    int firstValueCol;  // value columns from here to the last column
};
const MaterialTableInfo& TableInfo(MaterialTable table);

// Columns and rows of the steel tables: kind 2 gives 5 × 10, kind 4 gives 17 × 23, any other
// kind 0 × 0.
void GetArmaturaTableSize(int kind, int* cols, int* rows);

// The divisor d of the shown stress v × 1,000,000 / d: 1,000,000 for MPa, else the force factor
// over the square of the section factor of the units of measure.
double StressDivisor(bool userUnits);
// The unit label of the stress tables: "МПа", or force unit "/" section unit "^2".
std::string StressUnitLabel(bool userUnits);

// The text a table cell shows for a field: a field that begins with a decimal digit is a number,
// converted (stress tables) or shown as read (the assortment table), and formatted with the
// units' formatting; any other field is shown as written.
std::string MaterialCellText(const std::string& field, MaterialTable table, bool userUnits);

// Loads the table file at `path` (CP1251) into the grid: line 1 into the column headers (row 0),
// the next lines into rows 1.., each field ended by ";" (text after the last ";" is ignored, a
// field holds at most 255 characters, a line at most the table's line limit). All cells become
// static. False when the file cannot be opened: the grid keeps what it showed.
bool LoadMaterialTable(Grid& grid, MaterialTable table, const std::string& path, bool userUnits);
