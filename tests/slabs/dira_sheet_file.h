// The entities of a holes sheet's DXF file, for the tests of the holes document.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dxf_support.h"
#include "tests/plans/plan_fixture.h"

// The entities of the ENTITIES section of a written sheet file; a test failure and none when the
// file holds none.
inline std::vector<DxfEntityData> SheetFileEntities(const std::string& path) {
    std::vector<std::string> lines = SplitCrLfLines(ReadFileBytes(path));
    auto start = std::find(lines.begin(), lines.end(), "ENTITIES");
    if (lines.end() - start < 5) {
        ADD_FAILURE() << "no entities in " << path;
        return {};
    }
    return ParseDxf(std::vector<std::string>(start + 2, lines.end() - 3));
}
