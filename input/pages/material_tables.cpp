// Loading the material tables into their grids.
#include "input/pages/material_tables.h"

#include <cstdio>
#include <fstream>

#include "core/units.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/string_table.h"

namespace {

// The rows must stay in the order of MaterialTable, because TableInfo uses the enum value as the
// index.
const MaterialTableInfo kTables[] = {
    {"snip12.csv", 21, 10, 2, true, 511, 3},
    {"snip13.csv", 21, 10, 2, true, 511, 3},
    {"snip22.csv", 5, 10, 1, true, 511, 2},
    {"annex4.csv", 17, 23, 1, false, 1023, 1},
};

constexpr size_t kFieldLimit = 255;
constexpr int kStaticStyle = 0x40;
constexpr int kValueStyle = 0x44;

// Reads one line without its end (CR LF or LF), cut to `limit` characters; the rest of a longer
// line is skipped, so it never becomes a line of its own.
bool ReadLine(std::istream& in, std::string& line, size_t limit) {
    if (!std::getline(in, line)) return false;
    // The file is opened in binary mode, so the CR of a CR LF end is still there. It is removed
    // before the cut and doesn't count towards the limit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > limit) line.resize(limit);
    return true;
}

// The fields of a line: each ended by ';', at most `cols` of them.
std::vector<std::string> Fields(const std::string& line, int cols) {
    std::vector<std::string> out;
    size_t start = 0;
    // "a;;b;c" gives "a", an empty field and "b"; "c" has no closing ';' and is dropped. A long
    // field is cut, but the search goes on after its real end, so later columns don't shift.
    while (static_cast<int>(out.size()) < cols) {
        const size_t end = line.find(';', start);
        if (end == std::string::npos) break;
        out.push_back(line.substr(start, std::min(end - start, kFieldLimit)));
        start = end + 1;
    }
    return out;
}

}  // namespace

const MaterialTableInfo& TableInfo(MaterialTable table) { return kTables[static_cast<int>(table)]; }

void GetArmaturaTableSize(int kind, int* cols, int* rows) {
    // These sizes repeat the Table22 and Table4 rows of kTables, so a change must be made in both
    // places.
    if (kind == 2) {
        *cols = 5;
        *rows = 10;
    } else if (kind == 4) {
        *cols = 17;
        *rows = 23;
    } else {
        *cols = 0;
        *rows = 0;
    }
}

double StressDivisor(bool userUnits) {
    if (!userUnits) return 1000000.0;
    // The unit constants are 1-based, the array 0-based. With a force factor of 1000 and a section
    // factor of 0.01 the divisor is 10,000,000. A result of 0 falls back to the MPa divisor, as
    // callers divide by it.
    const double force = gUnits.unit[kUnitForce - 1].factor;
    const double section = gUnits.unit[kUnitSection - 1].factor;
    const double d = force / (section * section);
    return d != 0.0 ? d : 1000000.0;
}

std::string StressUnitLabel(bool userUnits) {
    if (!userUnits) {
        return Str(50206);
    }
    return std::string(gUnits.unit[kUnitForce - 1].name) + "/" +
           gUnits.unit[kUnitSection - 1].name + "^2";
}

std::string MaterialCellText(const std::string& field, MaterialTable table, bool userUnits) {
    // Only the first character decides, so "-5" stays text, while "12abc" is read as 12.
    if (field.empty() || field[0] < '0' || field[0] > '9') return field;
    double v = 0.0;
    if (std::sscanf(field.c_str(), "%lf", &v) != 1) return field;
    if (TableInfo(table).stress) {
        // A field of 14.5 stays 14.5 with the MPa divisor and becomes 1.45 with a divisor of
        // 10,000,000.
        return FormatUnitValue(v * 1000000.0 / StressDivisor(userUnits), 0);
    }
    return FormatUnitValue(v, kUnitCoefficient);
}

bool LoadMaterialTable(Grid& grid, MaterialTable table, const std::string& path, bool userUnits) {
    // Opening comes before any change to the grid, so a failure leaves its contents alone.
    std::ifstream in(FsPath(path), std::ios::binary);
    if (!in) return false;
    const MaterialTableInfo& info = TableInfo(table);
    grid.SetMaxCols(info.cols);
    grid.ClearData();
    for (int c = 1; c <= info.cols; ++c) grid.SetCellText(c, 0, "");
    grid.SetMaxRows(info.rows);
    std::string line;
    // Row 0 takes the header line, so up to rows + 1 lines are read. A shorter file ends the loop
    // early and the remaining cells stay blank.
    for (int r = 0; r <= info.rows; ++r) {
        if (!ReadLine(in, line, static_cast<size_t>(info.lineLimit))) break;
        const std::vector<std::string> fields = Fields(line, info.cols);
        for (size_t c = 0; c < fields.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            grid.SetCellText(col, r,
                             r == 0 ? fields[c] : MaterialCellText(fields[c], table, userUnits));
        }
    }
    grid.SetCellType(0, 0, info.cols, info.rows, GridCellType::Static, kStaticStyle);
    // This second call goes over part of the range just set, so it must come after it for the
    // value columns to keep their own style. It starts at row 1 and leaves the headers out.
    grid.SetCellType(info.firstValueCol, 1, info.cols, info.rows, GridCellType::Static,
                     kValueStyle);
    grid.SetFreeze(info.frozenCols, 0);
    return true;
}
