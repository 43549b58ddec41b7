// Tests of the results file: block offsets, paths, the writer and the readers on sound and
// damaged files.
#include "design/results_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "design/beam_records.h"
#include "design/column_engine.h"
#include "design/slab_records.h"

namespace {

namespace fs = std::filesystem;

TEST(ResultsLayout, OffsetsFollowTheBlocksInFileOrder) {
    // 3 beam records, widest with 3 spans; 2 slabs; 4 columns; 5 top runs; 2 groups.
    RESGROUP g{3, 2, 4, 5, 3, 62};
    RESHEAD h{};
    const int32_t elements = ComputeBlockOffsets(2, g, h);
    EXPECT_EQ(h.groupCount, 2);
    EXPECT_EQ(h.offIndB, 34 + 28);
    EXPECT_EQ(h.offIndP, 62 + 3 * 21);
    EXPECT_EQ(h.offIndK, 125 + 2 * 19);
    EXPECT_EQ(h.offFlagB, 163 + 4 * 13);
    EXPECT_EQ(h.offBeamAll, 215 + 9 * 2);  // F = max(3 x 3, 2) = 9
    EXPECT_EQ(h.offPlateM, 233 + 1756);
    EXPECT_EQ(h.offPltV, 1989 + 266);
    EXPECT_EQ(h.offIndKrNtDt, 2255 + 5 * 250);
    EXPECT_EQ(elements, 3505 + 30);

    // Slabs only: F = nP.
    RESGROUP slabs{0, 7, 0, 1, 0, 48};
    EXPECT_EQ(FlagBCells(slabs), 7);
    // 16-bit counts: computed in 32 bits without wrapping.
    RESGROUP wide{500, 0, 0, 0, 65534, 48};
    EXPECT_EQ(FlagBCells(wide), 500 * 65534);
    RESGROUP big{65535, 65535, 65535, 65535, 65535, 48};
    EXPECT_EQ(FlagBCells(big), kMaxFlagBCells);
    EXPECT_EQ(BlockSizes(big).indB, 65535 * 21);
    EXPECT_EQ(BlockSizes(big).pltV, 65535 * 250);
}

TEST(ResultsLayout, OnePathFunctionForEachFile) {
    EXPECT_EQ(ResultsFilePath("/home/u/ZWORK/floor.f95"), "/home/u/ZWORK/floor.F95");
    EXPECT_EQ(MessagesFilePath("/home/u/ZWORK/floor.f95"), "/home/u/ZWORK/floor.P95");
    EXPECT_EQ(ResultsFilePath("/a.b/floor"), "/a.b/floor.F95");
    EXPECT_EQ(MessagesFilePath("/w/x.PPR"), "/w/x.P95");
}

class ResultsReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (fs::temp_directory_path() / ("results_" + std::to_string(::getpid()) + ".F95"))
                   .string();
        // Beam 0: 2 spans and 3 supports at offset 0; slab 0 at 1380; column 0 at 1584.
        bytes.assign(2 * kBeamSpanSize + 3 * kBeamSupportSize + kPlateResSize + kColumnResSize, 0);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        beams = {IndB{1, 4, 1, 3, 0, 2 * kBeamSpanSize, 3 * kBeamSupportSize, 3},
                 IndB{0, 5, 3, 4, 0, 0, 0, 2}};
        slabs = {IndP{1, 1, 1, 2, 3, 4, 1380, kPlateResSize}, IndP{0, 2, 0, 0, 0, 0, 0, 0}};
        columns = {IndK{1, 3, 7, 1584, kColumnResSize}};
        gIndB = beams.data();
        gIndBCount = 2;
        gIndP = slabs.data();
        gIndPCount = 2;
        gIndK = columns.data();
        gIndKCount = 1;
    }
    void TearDown() override {
        FreeBalkaResults();
        CloseResults();
        gIndB = nullptr;
        gIndP = nullptr;
        gIndK = nullptr;
        gIndBCount = gIndPCount = gIndKCount = 0;
        fs::remove(path);
    }
    void WriteFile(size_t size) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, size, f);
        std::fclose(f);
        ASSERT_TRUE(OpenResultsForReading(path));
    }

    std::string path;
    std::vector<uint8_t> bytes;
    std::vector<IndB> beams;
    std::vector<IndP> slabs;
    std::vector<IndK> columns;
};

TEST_F(ResultsReadTest, EachReaderReadsItsRecordThroughTheIndex) {
    WriteFile(bytes.size());
    ASSERT_EQ(LoadBalkaResults(0), 0);
    const uint8_t* spans = reinterpret_cast<const uint8_t*>(gBeamSpans);
    const uint8_t* supports = reinterpret_cast<const uint8_t*>(gBeamSupports);
    EXPECT_EQ(std::memcmp(spans, bytes.data(), 2 * kBeamSpanSize), 0);
    EXPECT_EQ(std::memcmp(supports, bytes.data() + 2 * kBeamSpanSize, 3 * kBeamSupportSize), 0);
    // One zero record more than stored.
    const std::vector<uint8_t> zeros(kBeamSupportSize, 0);
    EXPECT_EQ(std::memcmp(supports + 3 * kBeamSupportSize, zeros.data(), kBeamSupportSize), 0);

    uint8_t plate[kPlateResSize];
    ASSERT_EQ(ReadPlitaResult(0, plate), 0);
    EXPECT_EQ(std::memcmp(plate, bytes.data() + 1380, kPlateResSize), 0);
    ASSERT_EQ(LoadKolonRes(0), 0);
    EXPECT_EQ(std::memcmp(gKolonResBuffer, bytes.data() + 1584, kColumnResSize), 0);
}

TEST_F(ResultsReadTest, MissingEntriesGiveOneAndTouchNothing) {
    WriteFile(bytes.size());
    EXPECT_EQ(LoadBalkaResults(1), 1);  // status 0
    EXPECT_EQ(gBeamSpans, nullptr);
    EXPECT_EQ(gBeamSupports, nullptr);
    EXPECT_EQ(LoadBalkaResults(2), 1);  // past the index
    uint8_t plate[kPlateResSize];
    std::memset(plate, 0xAB, sizeof plate);
    EXPECT_EQ(ReadPlitaResult(1, plate), 1);
    EXPECT_EQ(ReadPlitaResult(-1, plate), 1);
    EXPECT_EQ(plate[0], 0xAB);
    EXPECT_EQ(LoadKolonRes(1), 1);
    gIndB = nullptr;
    EXPECT_EQ(LoadBalkaResults(0), 1);
}

TEST_F(ResultsReadTest, TruncatedFileGivesTwoAndFreesTheBuffers) {
    WriteFile(2 * kBeamSpanSize + kBeamSupportSize);  // supports cut short, no slab, no column
    EXPECT_EQ(LoadBalkaResults(0), 2);
    EXPECT_EQ(gBeamSpans, nullptr);
    EXPECT_EQ(gBeamSupports, nullptr);
    uint8_t plate[kPlateResSize];
    std::memset(plate, 0xAB, sizeof plate);
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    EXPECT_EQ(plate[0], 0xAB);
    EXPECT_EQ(LoadKolonRes(0), 2);
}

TEST_F(ResultsReadTest, DamagedIndexEntriesGiveTwoWithoutOverrun) {
    WriteFile(bytes.size());
    struct Case {
        int32_t offset, spanBytes, supportBytes;
        int16_t supports;
    };
    const Case cases[] = {
        {-5, 2 * kBeamSpanSize, 3 * kBeamSupportSize, 3},     // negative offset
        {0, 2 * kBeamSpanSize + 1, 3 * kBeamSupportSize, 3},  // not whole records
        {0, 2 * kBeamSpanSize, 4 * kBeamSupportSize, 3},      // more than the supports
        {0, 0x7FFFFFFF, 3 * kBeamSupportSize, 3},             // huge length
        {2000, 2 * kBeamSpanSize, 3 * kBeamSupportSize, 3},   // past the file end
        {0, 0, 0, 1},                                         // a single support
    };
    for (const Case& c : cases) {
        beams[0].offset = c.offset;
        beams[0].spanBytes = c.spanBytes;
        beams[0].supportBytes = c.supportBytes;
        beams[0].supportCount = c.supports;
        EXPECT_EQ(LoadBalkaResults(0), 2) << c.offset << " " << c.spanBytes;
        EXPECT_EQ(gBeamSpans, nullptr);
    }
    uint8_t plate[kPlateResSize];
    slabs[0].length = 4000;  // longer than the record
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    slabs[0].length = kPlateResSize;
    slabs[0].offset = static_cast<int32_t>(bytes.size()) - 10;
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    columns[0].length = 10;
    EXPECT_EQ(LoadKolonRes(0), 2);
}

TEST(ResultsWriterTest, CreatesAnOwnerOnlyFileAndWritesAtOffsets) {
    const std::string path =
        (fs::temp_directory_path() / ("writer_" + std::to_string(::getpid()) + ".F95")).string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("old contents that must go", f);
        std::fclose(f);
    }
    ResultsWriter w;
    ASSERT_TRUE(w.Create(path));
    const char tail[] = "XY";
    EXPECT_TRUE(w.WriteAt(6, tail, 2));
    EXPECT_TRUE(w.WriteAt(0, "abc", 3));
    EXPECT_TRUE(w.WriteZerosAt(3, 3));
    w.Close();
    EXPECT_FALSE(w.WriteAt(0, "a", 1));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 8);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char got[8];
    ASSERT_EQ(std::fread(got, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(got, "abc\0\0\0XY", 8), 0);
    fs::remove(path);
    EXPECT_FALSE(w.Create("/nonexistent-folder/x.F95"));
}

}  // namespace
