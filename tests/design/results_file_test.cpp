// Tests of the results file: block offsets, paths, the writer and the readers on sound and
// damaged files.
#include "records/results_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "design/column_engine.h"
#include "design/slab_holes.h"
#include "records/beam_records.h"
#include "records/column_records.h"
#include "records/slab_records.h"
#include "tests/support/packed_value.h"

namespace {

namespace fs = std::filesystem;

TEST(ResultsLayout, OffsetsFollowTheBlocksInFileOrder) {
    // 3 beam records, widest with 3 spans; 2 slabs; 4 columns; 5 top runs; 2 groups.
    RESGROUP g{3, 2, 4, 5, 3, 62};
    RESHEAD h{};
    // The offsets run on from a 34-byte header and 14 bytes for each of the two groups, so the
    // first block starts at 62. Each block then starts where the one before it ends: 62 + 63 =
    // 125, 125 + 38 = 163, 163 + 52 = 215. The returned value is the end of the last block, 3535.
    const int32_t elements = ComputeBlockOffsets(2, g, h);
    EXPECT_EQ(h.groupCount, 2);
    EXPECT_EQ(FieldValue(h.offIndB), 34 + 28);
    EXPECT_EQ(FieldValue(h.offIndP), 62 + 3 * 21);
    EXPECT_EQ(FieldValue(h.offIndK), 125 + 2 * 19);
    EXPECT_EQ(FieldValue(h.offFlagB), 163 + 4 * 13);
    EXPECT_EQ(FieldValue(h.offBeamAll), 215 + 9 * 2);  // F = max(3 x 3, 2) = 9
    EXPECT_EQ(FieldValue(h.offPlateM), 233 + 1756);
    EXPECT_EQ(FieldValue(h.offPltV), 1989 + 266);
    EXPECT_EQ(FieldValue(h.offIndKrNtDt), 2255 + 5 * 250);
    EXPECT_EQ(elements, 3505 + 30);

    // Slabs only: F = nP.
    RESGROUP slabs{0, 7, 0, 1, 0, 48};
    // Without beams the product of beams and widest span is 0, so the number of slabs decides the
    // cell count.
    EXPECT_EQ(FlagBCells(slabs), 7);
    // 16-bit counts: computed in 32 bits without wrapping.
    RESGROUP wide{500, 0, 0, 0, 65534, 48};
    // 500 x 65534 = 32767000 is far beyond 16 bits but fits 32.
    EXPECT_EQ(FlagBCells(wide), 500 * 65534);
    RESGROUP big{65535, 65535, 65535, 65535, 65535, 48};
    // 65535 x 65535 is more than a signed 32-bit number can hold, so the cell count stops at its
    // cap.
    EXPECT_EQ(FlagBCells(big), kMaxFlagBCells);
    EXPECT_EQ(BlockSizes(big).indB, 65535 * 21);
    EXPECT_EQ(BlockSizes(big).pltV, 65535 * 250);
}

TEST(ResultsLayout, OnePathFunctionForEachFile) {
    EXPECT_EQ(ResultsFilePath("/home/u/ZWORK/floor.f95"), "/home/u/ZWORK/floor.F95");
    EXPECT_EQ(MessagesFilePath("/home/u/ZWORK/floor.f95"), "/home/u/ZWORK/floor.P95");
    // Only a dot in the last part of the path starts an extension. The one in the folder name is
    // passed over and the new extension is appended.
    EXPECT_EQ(ResultsFilePath("/a.b/floor"), "/a.b/floor.F95");
    EXPECT_EQ(MessagesFilePath("/w/x.PPR"), "/w/x.P95");
}

// Records a design can have written, told apart by `tag`: two spans and three supports of beam 4,
// a slab and a column, each record's bytes distinct.
std::vector<uint8_t> RecordBytes(int tag) {
    std::vector<uint8_t> bytes(2 * kBeamSpanSize + 3 * kBeamSupportSize + kPlateResSize +
                               kColumnResSize);
    // The records lie end to end without gaps, with the offset moved on by one record size at a
    // time. The index entries of the fixture rely on this order: spans, supports, slab, column.
    size_t at = 0;
    for (int i = 0; i < 2; ++i, at += kBeamSpanSize) {
        BEAMSPAN s{};
        s.designed = 1;
        s.beamNumber = 4;
        s.h = 600, s.b = 300;
        // The tag changes the values but not the layout: span lengths are 6000 and 6001 for tag 1,
        // and 12000 and 12001 for tag 2. Two files of equal size can thus be told apart by any of
        // their records.
        s.spanLength = static_cast<float>(6000 * tag + i);
        // The record is copied as bytes because its place in the buffer need not be aligned for
        // its type.
        std::memcpy(&bytes[at], &s, sizeof s);
    }
    for (int j = 0; j < 3; ++j, at += kBeamSupportSize) {
        BEAMSUPPORT s{};
        s.node = 1 + j;
        s.position = static_cast<int16_t>(j == 0 ? 1 : j == 1 ? 2 : 3);
        s.coordinate = static_cast<float>(6 * j + tag);
        std::memcpy(&bytes[at], &s, sizeof s);
    }
    PLATERES slab{};
    slab.designed = 1;
    slab.number = 1;
    slab.thickness = static_cast<float>(150 + tag);
    std::memcpy(&bytes[at], &slab, sizeof slab);
    at += kPlateResSize;
    COLUMNRES column{};
    column.designed = 1;
    column.number = 3;
    column.hx = column.hy = static_cast<float>(400 + tag);
    column.length = 3.3f;
    std::memcpy(&bytes[at], &column, sizeof column);
    return bytes;
}

class ResultsReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number in the name keeps test processes that run side by side from writing
        // the same file.
        path = (fs::temp_directory_path() / ("results_" + std::to_string(::getpid()) + ".F95"))
                   .string();
        // Beam 0: 2 spans and 3 supports at offset 0; slab 0 at 1380; column 0 at 1584.
        bytes = RecordBytes(1);
        // The first number of an entry is its status. The second beam and the second slab have
        // status 0, which stands for nothing stored, and serve the tests of absent records.
        beams = {IndB{1, 4, 1, 3, 0, 2 * kBeamSpanSize, 3 * kBeamSupportSize, 3},
                 IndB{0, 5, 3, 4, 0, 0, 0, 2}};
        slabs = {IndP{1, 1, 1, 2, 3, 4, 1380, kPlateResSize}, IndP{0, 2, 0, 0, 0, 0, 0, 0}};
        columns = {IndK{1, 3, 7, 1584, kColumnResSize}};
        // The global index pointers refer to the vectors of the fixture and do not own them. A
        // test that makes a vector grow must set its pointer again.
        gIndB = beams.data();
        gIndBCount = 2;
        gIndP = slabs.data();
        gIndPCount = 2;
        gIndK = columns.data();
        gIndKCount = 1;
    }
    void TearDown() override {
        // Loaded records and the open stream are global too, so they are released here. The index
        // pointers are cleared because their vectors die with the fixture.
        FreeBalkaResults();
        CloseResults();
        gIndB = nullptr;
        gIndP = nullptr;
        gIndK = nullptr;
        gColumnRes = nullptr;
        gIndBCount = gIndPCount = gIndKCount = 0;
        fs::remove(path);
    }
    // A size below that of the records gives a truncated file, while the index still describes the
    // whole one. A failed ASSERT leaves only this helper, not the test that called it.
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
    // The comparison covers all bytes of the records, so a shifted or partly read record fails
    // even when its main fields look right.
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
    // The column documents read the record through gColumnRes.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(gColumnRes), gKolonResBuffer);
}

// The records are read as the file stood when it was opened, held whole; a stream put in its
// place without opening it as the results file (a scratch file of the same size) is read itself.
TEST_F(ResultsReadTest, RecordsComeFromTheOpenStreamWhateverHeldThem) {
    WriteFile(bytes.size());
    // The first stream is kept so that it can be put back before the end; TearDown closes whatever
    // gResFile holds, and the scratch stream is closed by the test itself.
    std::FILE* opened = gResFile;
    uint8_t plate[kPlateResSize];
    ASSERT_EQ(ReadPlitaResult(0, plate), 0);
    EXPECT_EQ(std::memcmp(plate, bytes.data() + 1380, kPlateResSize), 0);

    std::FILE* other = std::tmpfile();
    ASSERT_NE(other, nullptr);
    const std::vector<uint8_t> otherBytes = RecordBytes(2);
    std::fwrite(otherBytes.data(), 1, otherBytes.size(), other);
    // The stream was just written and is now to be read. C requires a flush or a repositioning
    // between the two, and the flush also brings the bytes into the file.
    std::fflush(other);
    gResFile = other;
    // Both files have the same size, so a reader that judged by size whether its held bytes still
    // apply would return the slab of tag 1 with thickness 151 instead of 152.
    ASSERT_EQ(ReadPlitaResult(0, plate), 0);
    EXPECT_EQ(std::memcmp(plate, otherBytes.data() + 1380, kPlateResSize), 0);
    ASSERT_EQ(LoadBalkaResults(0), 0);
    EXPECT_EQ(
        std::memcmp(gBeamSupports, otherBytes.data() + 2 * kBeamSpanSize, 3 * kBeamSupportSize), 0);
    FreeBalkaResults();
    gResFile = opened;
    // With the first stream back in place its own records must be returned again, not those last
    // read from the scratch file.
    ASSERT_EQ(ReadPlitaResult(0, plate), 0);
    EXPECT_EQ(std::memcmp(plate, bytes.data() + 1380, kPlateResSize), 0);
    std::fclose(other);
}

TEST_F(ResultsReadTest, FailedColumnLoadLeavesNoRecordBehind) {
    WriteFile(bytes.size());
    const std::vector<uint8_t> zeros(kColumnResSize, 0);
    ASSERT_EQ(LoadKolonRes(0), 0);
    // Status 0: the record of the earlier load is gone, the buffer zeroed, no record pointer.
    columns.push_back(IndK{0, 4, 8, 0, 0});
    // push_back may have moved the vector's storage, so the global pointer is taken anew.
    gIndK = columns.data();
    gIndKCount = 2;
    EXPECT_EQ(LoadKolonRes(1), 1);
    EXPECT_EQ(gColumnRes, nullptr);
    EXPECT_EQ(std::memcmp(gKolonResBuffer, zeros.data(), kColumnResSize), 0);
    // A short read leaves nothing of the file in the buffer either.
    ASSERT_EQ(LoadKolonRes(0), 0);
    // The offset leaves only 100 bytes up to the end of the file, fewer than a column record
    // needs. The load before it had filled the buffer, so the zeros checked below prove that it
    // was cleared.
    columns[0].offset = static_cast<int32_t>(bytes.size()) - 100;
    EXPECT_EQ(LoadKolonRes(0), 2);
    EXPECT_EQ(gColumnRes, nullptr);
    EXPECT_EQ(std::memcmp(gKolonResBuffer, zeros.data(), kColumnResSize), 0);
}

// The readers answer 0 for a record read, 1 for nothing stored and 2 for a damaged or cut file.
// The answer 1 covers a status of 0, a number past the index or below zero, and an absent index.
TEST_F(ResultsReadTest, MissingEntriesGiveOneAndTouchNothing) {
    WriteFile(bytes.size());
    EXPECT_EQ(LoadBalkaResults(1), 1);  // status 0
    EXPECT_EQ(gBeamSpans, nullptr);
    EXPECT_EQ(gBeamSupports, nullptr);
    EXPECT_EQ(LoadBalkaResults(2), 1);  // past the index
    uint8_t plate[kPlateResSize];
    // The filler value shows whether the reader wrote anything: it must still be there after a
    // refusal.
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
    // The spans are whole and only one of three supports is in the file. The beam is then given up
    // as a whole, so both pointers are null and no caller sees spans without supports.
    EXPECT_EQ(LoadBalkaResults(0), 2);
    EXPECT_EQ(gBeamSpans, nullptr);
    EXPECT_EQ(gBeamSupports, nullptr);
    uint8_t plate[kPlateResSize];
    std::memset(plate, 0xAB, sizeof plate);
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    EXPECT_EQ(plate[0], 0xAB);
    EXPECT_EQ(LoadKolonRes(0), 2);
}

// Damage in the index must be found before its lengths are used for reading. The lengths are also
// held against the number of supports: 3 supports go with 2 span records and 3 support records.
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
        // The entry is changed in place, so gIndB sees it without being set again. All four fields
        // are set in each round, which keeps one case from leaking into the next.
        beams[0].offset = c.offset;
        beams[0].spanBytes = c.spanBytes;
        beams[0].supportBytes = c.supportBytes;
        beams[0].supportCount = c.supports;
        EXPECT_EQ(LoadBalkaResults(0), 2) << c.offset << " " << c.spanBytes;
        EXPECT_EQ(gBeamSpans, nullptr);
    }
    uint8_t plate[kPlateResSize];
    // The output buffer holds exactly one record, so a length of 4000 taken from the file would
    // write past its end.
    slabs[0].length = 4000;  // longer than the record
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    // The length is made right again so that the offset alone is the reason for the next refusal:
    // only 10 bytes remain there.
    slabs[0].length = kPlateResSize;
    slabs[0].offset = static_cast<int32_t>(bytes.size()) - 10;
    EXPECT_EQ(ReadPlitaResult(0, plate), 2);
    // A length shorter than the record is refused as well, not read as a partial column.
    columns[0].length = 10;
    EXPECT_EQ(LoadKolonRes(0), 2);
}

// A results file of the layout before the hole-bar block: 600 bytes of blocks, then RESEND; the
// hole bars of slab 0 (one hole) and slab 1 (two holes) follow it.
class HoleBarsFileTest : public ::testing::Test {
protected:
    static constexpr int32_t kEnd = 600 + kResEndSize;  // where the hole-bar block starts

    void SetUp() override {
        path = (fs::temp_directory_path() / ("holebars_" + std::to_string(::getpid()) + ".F95"))
                   .string();
        body.assign(600, 0);
        // The pattern runs through all 256 byte values before it repeats, so blocks that were
        // moved or overwritten do not compare equal by chance.
        for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 3 + 1);
        // The first two arguments are the hole number and the slab index. Holes are numbered from
        // 0 within their slab, so hole 0 occurs twice and only both numbers together name a
        // record.
        bars = {Bars(0, 0, 250.0f, 600.0f, 2, 300.0f), Bars(0, 1, 40.0f, 600.0f, 1, 300.0f),
                Bars(1, 1, 270.0f, 800.0f, 3, 800.0f)};
        slabs = {IndP{1, 1, 1, 2, 3, 4, 34, kPlateResSize},
                 IndP{1, 2, 5, 6, 3, 2, 34, kPlateResSize}, IndP{0, 3, 0, 0, 0, 0, 0, 0}};
        gIndP = slabs.data();
        gIndPCount = 3;
    }
    void TearDown() override {
        CloseResults();
        gIndP = nullptr;
        gIndPCount = 0;
        fs::remove(path);
    }
    // All four sides get the same anchorage and bar count, while the marks depend on the hole:
    // hole 1 has 11 and 21.
    static SlabHoleBars Bars(int hole, int panel, float anchor, float sizeX, int count,
                             float sizeY) {
        SlabHoleBars h{};
        h.hole = static_cast<int16_t>(hole);
        h.panel = static_cast<int16_t>(panel);
        h.anchorLeft = h.anchorRight = h.anchorTop = h.anchorBottom = anchor;
        h.sizeX = sizeX;
        h.sizeY = sizeY;
        h.countTop = h.countBottom = h.countLeft = h.countRight = static_cast<int16_t>(count);
        h.markX = static_cast<int16_t>(10 + hole);
        h.markY = static_cast<int16_t>(20 + hole);
        return h;
    }
    // Writes the blocks, RESEND and the hole bars through the writer; opens the file for reading.
    void Write(const std::vector<SlabHoleBars>& holeBars) {
        ResultsWriter w;
        ASSERT_TRUE(w.Create(path));
        ASSERT_TRUE(w.WriteAt(0, body.data(), body.size()));
        // The closing record is recognised by its marks of -1. The hole bars must start right
        // behind it, and a test below shows that the block is refused once the first mark is
        // changed.
        RESEND end{};
        end.mark1 = -1;
        end.mark2 = -1;
        ASSERT_TRUE(w.WriteAt(600, &end, sizeof end));
        ASSERT_TRUE(w.WriteHoleBars(kEnd, holeBars));
        // The writer is closed before the file is opened again, so the reader sees the finished
        // file.
        w.Close();
        ASSERT_TRUE(OpenResultsForReading(path));
    }
    std::vector<uint8_t> FileBytes() const {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::vector<uint8_t> b(static_cast<size_t>(fs::file_size(path)));
        EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
        std::fclose(f);
        return b;
    }
    // Replaces the whole file and opens it anew. The reopening is needed because the readers work
    // on the file as it stood when it was opened.
    void Rewrite(const std::vector<uint8_t>& b) {
        CloseResults();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
        ASSERT_TRUE(OpenResultsForReading(path));
    }
    // Copies the value out because the fields are not all aligned: one float lies 26 bytes into
    // its record.
    template <class T>
    static T At(const std::vector<uint8_t>& b, size_t offset) {
        T v;
        std::memcpy(&v, b.data() + offset, sizeof v);
        return v;
    }
    // Callers name the type themselves, since it sets how many bytes are replaced. A plain number
    // would be taken as an int and overwrite four bytes where a field has two.
    template <class T>
    static void Put(std::vector<uint8_t>& b, size_t offset, T v) {
        std::memcpy(b.data() + offset, &v, sizeof v);
    }

    std::string path;
    std::vector<uint8_t> body;
    std::vector<SlabHoleBars> bars;
    std::vector<IndP> slabs;
};

TEST_F(HoleBarsFileTest, EveryHoleIsStoredAfterTheClosingRecordAndReadBack) {
    Write(bars);
    // The bytes as laid down: the older blocks and RESEND untouched, then three 40-byte records
    // and the 16-byte tail at the very end.
    const std::vector<uint8_t> f = FileBytes();
    ASSERT_EQ(f.size(), static_cast<size_t>(kEnd + 3 * 40 + 16));
    EXPECT_EQ(std::memcmp(f.data(), body.data(), body.size()), 0);
    EXPECT_EQ(At<int16_t>(f, 600), -1);
    EXPECT_EQ(At<int16_t>(f, 602), -1);
    // The third record is checked because its values differ from those of the first two, so a
    // wrong record size or order would show.
    const size_t third = kEnd + 2 * 40;
    EXPECT_EQ(At<int16_t>(f, third + 0), 1);  // hole
    EXPECT_EQ(At<int16_t>(f, third + 2), 1);  // panel
    EXPECT_EQ(At<float>(f, third + 4), 270.0f);
    EXPECT_EQ(At<float>(f, third + 8), 800.0f);
    EXPECT_EQ(At<int16_t>(f, third + 16), 3);
    EXPECT_EQ(At<int16_t>(f, third + 20), 11);
    EXPECT_EQ(At<float>(f, third + 26), 800.0f);
    EXPECT_EQ(At<int16_t>(f, third + 34), 3);
    EXPECT_EQ(At<int16_t>(f, third + 38), 21);
    const size_t tail = kEnd + 3 * 40;
    // The tail holds a tag, the start of the block, the number of records and the size of one. It
    // forms the last 16 bytes, so it can be found from the end of the file without an entry in the
    // header.
    EXPECT_EQ(std::memcmp(f.data() + tail, "HBAR", 4), 0);
    EXPECT_EQ(At<int32_t>(f, tail + 4), kEnd);
    EXPECT_EQ(At<int32_t>(f, tail + 8), 3);
    EXPECT_EQ(At<int32_t>(f, tail + 12), 40);

    std::vector<SlabHoleBars> all;
    ASSERT_EQ(ReadHoleBars(all), 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::memcmp(all.data(), bars.data(), 3 * sizeof(SlabHoleBars)), 0);

    // Slab 1 gets both of its holes, in the order they were laid; slab 0 its one.
    std::vector<SlabHoleBars> mine;
    ASSERT_EQ(ReadPlitaHoleBars(1, mine), 0);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].hole, 0);
    EXPECT_EQ(mine[0].countLeft, 1);
    EXPECT_EQ(mine[1].hole, 1);
    EXPECT_EQ(mine[1].markY, 21);
    // The vector still holds the two holes of slab 1. A size of 1 shows that a read replaces the
    // contents instead of adding to them.
    ASSERT_EQ(ReadPlitaHoleBars(0, mine), 0);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_FLOAT_EQ(mine[0].anchorLeft, 250.0f);
    // A slab that is not stored, or past the index, has nothing to read.
    EXPECT_EQ(ReadPlitaHoleBars(2, mine), 1);
    // A refused read empties the vector, so the hole of slab 0 cannot be mistaken for one of slab
    // 2.
    EXPECT_TRUE(mine.empty());
    EXPECT_EQ(ReadPlitaHoleBars(3, mine), 1);
}

TEST_F(HoleBarsFileTest, FileWithoutTheBlockReadsAsNoPerHoleData) {
    Write({});  // no hole bars: nothing follows RESEND
    EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(kEnd));
    // The vectors start with entries so that the test can see them being emptied. The answer 1
    // means that the file has no such block, as opposed to 2 for a damaged one.
    std::vector<SlabHoleBars> all(2);
    EXPECT_EQ(ReadHoleBars(all), 1);
    EXPECT_TRUE(all.empty());
    std::vector<SlabHoleBars> mine(1);
    EXPECT_EQ(ReadPlitaHoleBars(1, mine), 1);
    EXPECT_TRUE(mine.empty());
    CloseResults();
    EXPECT_EQ(ReadHoleBars(all), 1);  // no file open
}

TEST_F(HoleBarsFileTest, DamagedBlockGivesTwoAndNothingRead) {
    Write(bars);
    const std::vector<uint8_t> good = FileBytes();
    const size_t tail = good.size() - 16;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh copy of the good bytes and spoils one thing, so a refusal can
    // be traced to it.
    auto with = [&](const char* what, auto edit) {
        std::vector<uint8_t> b = good;
        edit(b);
        cases.push_back({what, std::move(b)});
    };
    // Four records would take 160 bytes, while only 120 lie between the start of the block and the
    // tail.
    with("count past the records", [&](auto& b) { Put<int32_t>(b, tail + 8, 4); });
    with("count of zero", [&](auto& b) { Put<int32_t>(b, tail + 8, 0); });
    with("negative count", [&](auto& b) { Put<int32_t>(b, tail + 8, -3); });
    with("huge count", [&](auto& b) { Put<int32_t>(b, tail + 8, 0x7FFFFFFF); });
    with("other record size", [&](auto& b) { Put<int32_t>(b, tail + 12, 39); });
    with("offset past the tail", [&](auto& b) { Put<int32_t>(b, tail + 4, kEnd + 200); });
    with("negative offset", [&](auto& b) { Put<int32_t>(b, tail + 4, -40); });
    with("block not after RESEND", [&](auto& b) { Put<int16_t>(b, 600, 0); });
    with("negative bar count", [&](auto& b) { Put<int16_t>(b, kEnd + 40 + 34, -1); });
    // The spoiled index belongs to the first record, a hole of slab 0. Reading slab 1 must fail
    // too, so the block is judged as a whole and not just by the records asked for.
    with("negative slab index", [&](auto& b) { Put<int16_t>(b, kEnd + 2, -7); });
    // The tail is set aside, 20 bytes are cut from the last record and the tail is put back. It
    // still promises three records of 40 bytes, but only 100 bytes are left for them.
    with("records cut short", [&](auto& b) {
        std::vector<uint8_t> t(b.end() - 16, b.end());
        b.resize(b.size() - 16 - 20);
        b.insert(b.end(), t.begin(), t.end());
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rewrite(c.bytes);
        std::vector<SlabHoleBars> all(1);
        EXPECT_EQ(ReadHoleBars(all), 2);
        EXPECT_TRUE(all.empty());
        std::vector<SlabHoleBars> mine(1);
        EXPECT_EQ(ReadPlitaHoleBars(1, mine), 2);
        EXPECT_TRUE(mine.empty());
    }
}

TEST(ResultsWriterTest, CreatesAnOwnerOnlyFileAndWritesAtOffsets) {
    const std::string path =
        (fs::temp_directory_path() / ("writer_" + std::to_string(::getpid()) + ".F95")).string();
    {
        // The file exists beforehand and is longer than the new one, so the final size of 8 shows
        // that Create discards the old contents.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("old contents that must go", f);
        std::fclose(f);
    }
    ResultsWriter w;
    ASSERT_TRUE(w.Create(path));
    const char tail[] = "XY";
    // The parts are written out of order: bytes 6 and 7 first, then 0 to 2, then zeros in 3 to 5.
    // Together they fill the 8 bytes without a gap.
    EXPECT_TRUE(w.WriteAt(6, tail, 2));
    EXPECT_TRUE(w.WriteAt(0, "abc", 3));
    EXPECT_TRUE(w.WriteZerosAt(3, 3));
    w.Close();
    // A closed writer reports failure and leaves the file as it was.
    EXPECT_FALSE(w.WriteAt(0, "a", 1));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits alone; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 8);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char got[8];
    ASSERT_EQ(std::fread(got, 1, 8, f), 8u);
    std::fclose(f);
    // The bytes are compared by length because the text holds zeros, at which a string comparison
    // would stop.
    EXPECT_EQ(std::memcmp(got, "abc\0\0\0XY", 8), 0);
    fs::remove(path);
    EXPECT_FALSE(w.Create("/nonexistent-folder/x.F95"));
}

}  // namespace
