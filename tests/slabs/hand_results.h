// Hand-made slab results for the layout tests: a results file holding only the slab records and
// the slab index over it, as the drawings read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dxf_support.h"
#include "records/design_input.h"
#include "records/results_file.h"
#include "records/slab_records.h"

// One slab's result as the design would store it: the mesh field (m), the mesh length and lap
// (mm), the number of meshes, the laying direction (1 along x) and the mark.
inline PLATERES Meshes(float left, float top, float right, float bottom, float len, float lap,
                       int n, int dir, int mark) {
    PLATERES r;
    std::memset(&r, 0, sizeof r);
    r.designed = 1;
    r.number = static_cast<std::int16_t>(mark);
    r.xA = left, r.yA = top, r.xC = right, r.yC = bottom;
    r.len2 = len;
    r.lap = lap;
    r.meshes = static_cast<std::int16_t>(n);
    r.mainDir = static_cast<std::int16_t>(dir);
    r.mark1 = static_cast<std::int16_t>(mark);
    return r;
}

// How a slab stands in the index: stored, not stored (status 0) or with a damaged entry.
enum class Entry { Stored, NotStored, Damaged };

// A results file holding only the slab records, and the slab index over it.
class HandResults {
public:
    void Add(const PLATERES& r, Entry entry = Entry::Stored) {
        records_.push_back(r);
        entries_.push_back(entry);
    }
    void Open() {
        // A folder per test: the tests of the suite run side by side in processes of their own.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        path_ = ScratchDir(std::string("slab_results_") + test->test_suite_name() + "_" +
                           test->name() + "_" + std::to_string(serial_++)) +
                "/res.F95";
        std::FILE* f = OpenFileStream(path_, "wb");
        ASSERT_NE(f, nullptr);
        index_.assign(records_.size(), IndP{});
        for (size_t i = 0; i < records_.size(); ++i) {
            IndP& e = index_[i];
            e.status = entries_[i] == Entry::NotStored ? 0 : 1;
            e.number = static_cast<std::int16_t>(i + 1);
            e.offset = static_cast<std::int32_t>(i * sizeof(PLATERES));
            e.length =
                entries_[i] == Entry::Damaged ? 100 : static_cast<std::int32_t>(sizeof(PLATERES));
            std::fwrite(&records_[i], sizeof(PLATERES), 1, f);
        }
        std::fclose(f);
        ASSERT_TRUE(OpenResultsForReading(path_));
        gIndP = index_.data();
        gIndPCount = static_cast<std::uint16_t>(index_.size());
        gDesPlitaCount = static_cast<std::int16_t>(index_.size());
    }
    ~HandResults() {
        CloseResults();
        gIndP = nullptr;
        gIndPCount = 0;
        gDesPlitaCount = 0;
    }

private:
    std::vector<PLATERES> records_;
    std::vector<Entry> entries_;
    std::vector<IndP> index_;
    std::string path_;
    static inline int serial_ = 0;
};
