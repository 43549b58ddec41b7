// The tables' tests on the designed fixture floor: the drawings of a set opened on it, a sheet of
// a document rendered into its DXF file and read back.
#pragma once

#include <string>
#include <vector>

#include "output/doc_state.h"
#include "sheet_support.h"
#include "tests/output/drawings_fixture.h"

class TablesTest : public DrawingsTest {
protected:
    // Renders sheet `sheet` of the working-drawing document with flag `flag` (or of the product
    // set with `productSet`) into its DXF file; returns the file's path ("" when none).
    std::string Render(std::int32_t DOCFLAGS::*flag, int sheet, int number,
                       bool productSet = false);
    // The texts of a file, in UTF-8.
    static std::vector<std::string> Texts(const std::string& path);
    // Every file rendered by the test, for one read-back at its end.
    std::vector<std::string> files_;
    void SetUp() override;
    void TearDown() override;
};

// Whether `texts` holds `text` (UTF-8).
bool Has(const std::vector<std::string>& texts, const std::string& text);
// The texts (UTF-8) of a sheet file on layer Text that a horizontal table line runs through.
std::vector<std::string> StruckTexts(const std::string& path);
// How many of `texts` begin with `prefix`.
int CountPrefix(const std::vector<std::string>& texts, const std::string& prefix);
