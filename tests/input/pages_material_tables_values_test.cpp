// The values of the four reference tables beside the program: the bar assortment checked by
// formula, the concrete and steel strengths against the building code's printed values and
// against the strengths the program itself designs with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/pages/material_tables.h"
#include "platform/string_table.h"
#include "tests/support/tree_folders.h"

namespace {

using Row = std::vector<std::string>;

// The table file as rows of fields: each field ends with ";", a line's CR is dropped.
std::vector<Row> ReadTable(MaterialTable table) {
    const std::filesystem::path path =
        SourceFolder() / "resources" / "runtime" / TableInfo(table).file;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        Row fields;
        size_t start = 0;
        for (size_t end = line.find(';'); end != std::string::npos; end = line.find(';', start)) {
            fields.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

int Decimals(const std::string& field) {
    const size_t dot = field.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(field.size() - dot - 1);
}

// True when `field` is `exact` rounded to `decimals` places.
bool RoundedTo(const std::string& field, double exact, int decimals) {
    if (Decimals(field) != decimals) return false;
    const double step = std::pow(10.0, -decimals);
    return std::fabs(std::strtod(field.c_str(), nullptr) - exact) <= step / 2 + 1e-9;
}

// The field in line `row` (0 = the header) and column `col` (1-based).
std::string Field(const std::vector<Row>& rows, size_t row, int col) {
    return rows.at(row).at(col - 1);
}

// Column of concrete class "B<cls>" in the concrete tables' header.
int ClassColumn(const std::vector<Row>& rows, const std::string& cls) {
    const Row& head = rows.at(0);
    for (size_t c = 0; c < head.size(); ++c)
        if (head[c] == "B" + cls) return static_cast<int>(c) + 1;
    ADD_FAILURE() << "no class B" << cls;
    return 1;
}

}  // namespace

TEST(MaterialTableValues, AssortmentAreasAndMassFollowTheBarDiameter) {
    const std::vector<Row> rows = ReadTable(MaterialTable::Table4);
    ASSERT_EQ(rows.size(), 24u);
    const int diameters[] = {3,  4,  5,  6,  8,  10, 12, 14, 16, 18, 20, 22,
                             25, 28, 32, 36, 40, 45, 50, 55, 60, 70, 80};
    for (size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        ASSERT_EQ(row.size(), 17u) << "row " << r;
        const int d = diameters[r - 1];
        EXPECT_EQ(row[0], std::to_string(d));
        // Area of one bar in cm²: π d² / 4 with d in mm, over 100.
        const double area = M_PI * d * d / 400.0;
        // One bar to three decimals below 10 cm², two above; several bars to two decimals.
        EXPECT_TRUE(RoundedTo(row[1], area, area < 10 ? 3 : 2)) << d << " mm: " << row[1];
        for (int n = 2; n <= 9; ++n)
            EXPECT_TRUE(RoundedTo(row[n], n * area, 2)) << d << " mm, " << n << ": " << row[n];
        // Mass of a metre of steel at 7850 kg/m³ (0.006165 d² kg).
        // The 60 mm bar's 22.1954 kg is printed 22.19 by the building code and the steel
        // standard alike, and the table keeps their figure.
        const double mass = area * 1e-4 * 7850.0;
        if (d == 60)
            EXPECT_EQ(row[10], "22.19");
        else
            EXPECT_TRUE(RoundedTo(row[10], mass, mass < 10 ? 3 : 2)) << d << " mm: " << row[10];
        for (int c = 11; c < 17; ++c)
            EXPECT_TRUE(row[c] == "+" || row[c] == "-") << d << " mm, column " << c + 1;
    }
    // Values an engineer knows by heart.
    EXPECT_EQ(Field(rows, 6, 2), "0.785");
    EXPECT_EQ(Field(rows, 6, 5), "3.14");
    EXPECT_EQ(Field(rows, 11, 11), "2.466");
    EXPECT_EQ(Field(rows, 17, 11), "9.865");
    EXPECT_EQ(Field(rows, 23, 11), "39.46");
}

TEST(MaterialTableValues, ConcreteStrengthsAreTheCodesValues) {
    const std::vector<Row> normative = ReadTable(MaterialTable::Beton1);
    const std::vector<Row> design = ReadTable(MaterialTable::Beton2);
    ASSERT_EQ(normative.size(), 11u);
    ASSERT_EQ(design.size(), 11u);
    // Rows: 1 heavy compression, 2 light, 3 cellular, 4 heavy tension ... 10 cellular tension.
    const struct {
        const std::vector<Row>* table;
        size_t row;
        const char* cls;
        const char* value;
    } cases[] = {
        {&normative, 1, "15", "11.0"},  {&normative, 1, "25", "18.5"},
        {&normative, 1, "60", "43.0"},  {&normative, 3, "1", "0.95"},
        {&normative, 4, "20", "1.40"},  {&normative, 6, "12.5", "0.85"},
        {&normative, 10, "15", "1.05"}, {&normative, 2, "45", "-"},
        {&design, 1, "15", "8.5"},      {&design, 1, "25", "14.5"},
        {&design, 1, "3.5", "2.1"},     {&design, 3, "7.5", "4.6"},
        {&design, 4, "15", "0.75"},     {&design, 4, "25", "1.05"},
        {&design, 4, "60", "1.65"},     {&design, 9, "20", "0.80"},
        {&design, 10, "10", "0.39"},    {&design, 7, "10", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Field(*c.table, c.row, ClassColumn(*c.table, c.cls)), c.value)
            << "row " << c.row << ", B" << c.cls;
}

// The heavy concrete's design compression of the table, in kgf/cm², is the Rb the program designs
// with for every class it offers (B5 .. B60).
TEST(MaterialTableValues, DesignCompressionMatchesTheProgramsConcreteClasses) {
    const std::vector<Row> design = ReadTable(MaterialTable::Beton2);
    for (int c = 0; c <= 13; ++c) {
        const char* name = FindString(555 + c);
        const char* rb = FindString(575 + c);
        ASSERT_TRUE(name && rb) << c;
        const std::string cls = std::string(name).substr(1);
        const double mpa = std::strtod(Field(design, 1, ClassColumn(design, cls)).c_str(), nullptr);
        const double kgf = std::strtod(rb, nullptr);
        EXPECT_NEAR(mpa * 10.197, kgf, 0.006 * kgf) << name;
    }
}

TEST(MaterialTableValues, SteelStrengthsAreTheCodesValues) {
    const std::vector<Row> steel = ReadTable(MaterialTable::Table22);
    ASSERT_EQ(steel.size(), 11u);
    // Rs, Rsw, Rsc in MPa for A-I, A-II, A-III (6-8 and 10-40 mm), A-IV, A-V, A-VI, At-VII and
    // the drawn A-III (controlled by elongation and stress, by elongation only).
    const int expected[10][3] = {{225, 175, 225}, {280, 225, 280}, {355, 285, 355}, {365, 290, 365},
                                 {510, 405, 400}, {680, 545, 400}, {815, 650, 400}, {980, 785, 400},
                                 {490, 390, 200}, {450, 360, 200}};
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Field(steel, r + 1, k + 2), std::to_string(expected[r][k]))
                << "row " << r + 1 << ", column " << k + 2;
    // The Rs and Rsw the program designs with (kgf/cm², printed by the code rounded to 50) for
    // A-I, A-II, A-III (10-40 mm), A-IV, A-V and A-VI are the table's values.
    const size_t rowOfClass[] = {1, 2, 4, 5, 6, 7};
    for (int k = 1; k <= 6; ++k) {
        const char* rs = FindString(644 + k);
        const char* rsw = FindString(659 + k);
        ASSERT_TRUE(rs && rsw) << k;
        const size_t row = rowOfClass[k - 1];
        EXPECT_NEAR(std::strtod(Field(steel, row, 2).c_str(), nullptr) * 10.197,
                    std::strtod(rs, nullptr), 0.015 * std::strtod(rs, nullptr))
            << "class " << k;
        EXPECT_NEAR(std::strtod(Field(steel, row, 3).c_str(), nullptr) * 10.197,
                    std::strtod(rsw, nullptr), 0.015 * std::strtod(rsw, nullptr))
            << "class " << k;
    }
}
