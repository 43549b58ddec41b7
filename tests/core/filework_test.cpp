// The block-buffered binary file: modes, block buffers, lengths, strings and fatal errors.
#include "core/filework.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch folder, and checks files through plain streams, so that a
// mistake in FILEWORK cannot hide itself by being made the same way in writing and in reading.
class FileWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() /
              ("zem_filework_" + std::to_string(::getpid()) + "_" +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed skips TearDown, so leftovers under the same name are cleared
        // before the folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string PathOf(const char* name) const { return (dir / name).string(); }

    // Sees only what has reached the disk. Call it after Close, since FILEWORK may still hold
    // bytes in its buffers before that.
    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // Byte i is i * 7 + seed modulo 256. As 7 is odd, 256 bytes in a row all differ, so data that
    // lands a few bytes off shows up. With seed 3, byte 300 is 2103 modulo 256, which is 55.
    static std::vector<std::uint8_t> Pattern(std::size_t n, int seed) {
        std::vector<std::uint8_t> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + seed);
        return v;
    }

    fs::path dir;
};

TEST_F(FileWorkTest, AppendAcrossBlocksIsCutToItsLengthOnClose) {
    const std::string path = PathOf("a.bin");
    const auto data = Pattern(700, 3);
    FILEWORK f;
    // The last argument sets the block size: 1 gives 512 bytes here, and 0 gives 128 in the next
    // test.
    f.Open(path.c_str(), "w", 1);
    EXPECT_EQ(f.GetBlockSize(), 512);
    f.Append(data.data(), 300);
    // Starts inside the first block and crosses into the second after 212 bytes, at 512.
    f.Append(data.data() + 300, 400);
    // The length counts the appended bytes, not whole blocks; two full blocks would be 1024.
    EXPECT_EQ(f.GetLength(), 700u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Bytes(path), data);
}

TEST_F(FileWorkTest, ZeroBlocksGiveBlocksOf128Bytes) {
    const std::string path = PathOf("b.bin");
    FILEWORK f;
    f.Open(path.c_str(), "rw", 0);
    EXPECT_EQ(f.GetBlockSize(), 128);
    const auto data = Pattern(300, 1);
    f.Append(data.data(), 300);
    std::vector<std::uint8_t> back(300);
    // Reads before Close, so bytes that are still in the write buffer must be found too. The 300
    // bytes are two full blocks and 44 bytes of a third.
    f.ReadAt(back.data(), 300, 0);
    EXPECT_EQ(back, data);
    f.Close();
    EXPECT_EQ(Bytes(path), data);
}

TEST_F(FileWorkTest, ModesEmptyOrKeepTheFile) {
    const std::string path = PathOf("c.bin");
    const auto data = Pattern(2000, 5);
    Put(path, data);
    {
        FILEWORK f;
        f.Open(path.c_str(), "r+", 1);  // keeps the file, block 0 in the write buffer
        EXPECT_EQ(f.GetLength(), 2000u);
        const std::uint8_t four[4] = {0xA1, 0xA2, 0xA3, 0xA4};
        // The arguments are source, count and position, so this replaces bytes 4 to 7 and leaves
        // the length at 2000.
        f.WriteAt(four, 4, 4);
        std::uint8_t back[8];
        f.ReadAt(back, 8, 0);
        EXPECT_EQ(back[4], 0xA1);
        // The byte just before the written range must still come from the file: changing part of a
        // block keeps the rest of it.
        EXPECT_EQ(back[3], data[3]);
        f.Close();
    }
    auto expected = data;
    expected[4] = 0xA1, expected[5] = 0xA2, expected[6] = 0xA3, expected[7] = 0xA4;
    EXPECT_EQ(Bytes(path), expected);
    {
        FILEWORK f;
        // Capital mode letters work like small ones.
        f.Open(path.c_str(), "RW", 1);  // read and write without "+": emptied
        EXPECT_EQ(f.GetLength(), 0u);
        f.Close();
    }
    // Closing without any write must not leave a padded block behind.
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileWorkTest, RewriteInPlaceAfterAppendingKeepsTheLength) {
    const std::string path = PathOf("d.bin");
    auto data = Pattern(2000, 9);
    FILEWORK f;
    f.Open(path.c_str(), "rw", 1);
    f.Append(data.data(), 2000);
    const std::uint8_t four[4] = {1, 2, 3, 4};
    // Goes back from the last block, which starts at 1536, to block 0. The length must stay at the
    // furthest byte written, 2000, and not follow this write to 8; otherwise Close would cut the
    // file.
    f.WriteAt(four, 4, 4);
    EXPECT_EQ(f.GetLength(), 2000u);
    f.Close();
    std::copy(four, four + 4, data.begin() + 4);
    EXPECT_EQ(Bytes(path), data);
}

// Random reads and writes at any position against a plain byte model: the two buffers must
// always agree with each other and with what was written.
TEST_F(FileWorkTest, RandomReadsAndWritesMatchAByteModel) {
    // The fixed seed repeats the same steps on every run, so the block setting and step number
    // printed on a failure are enough to find it again.
    std::mt19937 rng(42);
    for (std::uint16_t blocks : {0, 1, 2}) {
        const std::string path = PathOf("e.bin");
        const auto start = Pattern(1500, 11);
        Put(path, start);
        std::vector<std::uint8_t> model = start;
        FILEWORK f;
        f.Open(path.c_str(), "r+", blocks);
        for (int step = 0; step < 400; ++step) {
            const std::uint32_t len = static_cast<std::uint32_t>(model.size());
            if (rng() % 2 == 0) {
                // The position may equal the length, which makes the write an append. It never
                // lies beyond the end, so no gap arises here; the gap has its own test below.
                const std::uint32_t pos = rng() % (len + 1);
                // Up to 700 bytes, more than one block of 512, so that a single write can cover a
                // whole block and parts of its neighbours.
                const std::uint32_t n = 1 + rng() % 700;
                std::vector<std::uint8_t> src(n);
                for (auto& b : src) b = static_cast<std::uint8_t>(rng());
                f.WriteAt(src.data(), n, pos);
                // The model must grow before the copy, because std::copy does not extend a vector.
                if (pos + n > model.size()) model.resize(pos + n);
                std::copy(src.begin(), src.end(), model.begin() + pos);
            } else if (len > 0) {
                const std::uint32_t pos = rng() % len;
                // Keeps the read inside the file, since reading past the end is a fatal error.
                const std::uint32_t n = 1 + rng() % (len - pos);
                std::vector<std::uint8_t> got(n);
                f.ReadAt(got.data(), n, pos);
                ASSERT_TRUE(std::equal(got.begin(), got.end(), model.begin() + pos))
                    << "blocks " << blocks << " step " << step;
                // A read at a given position also moves the read position, to the byte after the
                // last one read.
                EXPECT_EQ(f.GetReadPos(), pos + n);
            }
            ASSERT_EQ(f.GetLength(), model.size());
        }
        f.Close();
        EXPECT_EQ(Bytes(path), model) << "blocks " << blocks;
    }
}

TEST_F(FileWorkTest, WriteBeyondTheEndFillsTheGapWithZeros) {
    const std::string path = PathOf("g.bin");
    FILEWORK f;
    f.Open(path.c_str(), "rw", 0);
    const auto head = Pattern(100, 2);
    f.Append(head.data(), 100);
    const std::uint8_t tail[3] = {7, 8, 9};
    // Leaves 300 bytes unwritten between 100 and 400. With blocks of 128 the gap takes the rest of
    // block 0, all of blocks 1 and 2 and the first 16 bytes of block 3.
    f.WriteAt(tail, 3, 400);
    EXPECT_EQ(f.GetLength(), 403u);
    f.Close();
    std::vector<std::uint8_t> expected(403, 0);
    std::copy(head.begin(), head.end(), expected.begin());
    expected[400] = 7, expected[401] = 8, expected[402] = 9;
    EXPECT_EQ(Bytes(path), expected);
}

TEST_F(FileWorkTest, Str8AndStr16) {
    const std::string path = PathOf("s.bin");
    FILEWORK f;
    f.Open(path.c_str(), "rw", 1);
    f.AppendStr8("**DES");
    // The count limits the text, so only "abcd" is stored, behind a two-byte length with the low
    // byte first.
    f.AppendStr16("abcdef", 4);
    f.AppendStr8("0123456789");
    char buf[16];
    // Appending has not moved the read position, so reading starts at byte 0. The result is the
    // stored length, and the buffer gets a closing zero that the file does not hold.
    EXPECT_EQ(f.ReadStr8(buf, sizeof(buf)), 5);
    EXPECT_STREQ(buf, "**DES");
    std::uint16_t n = 0;
    char four[4];
    // Takes the 16-bit string apart by hand, the length first and then exactly that many
    // characters.
    f.Read(&n, 2);
    f.Read(four, 4);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(four, 4), "abcd");
    // A length longer than the buffer keeps what fits and still moves past the whole text.
    char small[4];
    EXPECT_EQ(f.ReadStr8(small, sizeof(small)), 10);
    EXPECT_STREQ(small, "012");
    EXPECT_EQ(f.GetReadPos(), f.GetLength());
    f.Close();
    // One length byte and 5 characters, two length bytes and 4, one length byte and 10: 23 bytes
    // with no zero between the strings.
    const std::vector<std::uint8_t> expected = {5,   '*', '*', 'D', 'E', 'S', 4,   0,
                                                'a', 'b', 'c', 'd', 10,  '0', '1', '2',
                                                '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Bytes(path), expected);
}

TEST_F(FileWorkTest, SetReadPosAndPadToBlock) {
    const std::string path = PathOf("p.bin");
    FILEWORK f;
    f.Open(path.c_str(), "rw", 0);
    const auto data = Pattern(200, 4);
    f.Append(data.data(), 200);
    // Position 150 lies in the second block of 128, so the read cannot be served from block 0.
    f.SetReadPos(150);
    std::uint8_t b = 0;
    f.Read(&b, 1);
    EXPECT_EQ(b, data[150]);
    f.PadToBlock();
    // 200 rounds up to two blocks of 128. The padding counts as length, so Close does not cut it
    // off again.
    EXPECT_EQ(f.GetLength(), 256u);
    f.Close();
    EXPECT_EQ(fs::file_size(path), 256u);
}

TEST_F(FileWorkTest, CloseAndDeleteRemovesTheFile) {
    const std::string path = PathOf("x.bin");
    FILEWORK f;
    f.Open(path.c_str(), "w", 1);
    f.Append("abc", 3);
    f.CloseAndDelete();
    EXPECT_FALSE(fs::exists(path));
}

struct FatalCase {
    const char* name;
    int code;
};

TEST_F(FileWorkTest, FatalErrorsShowTheirTextAndPathAndEndTheProgram) {
    const std::string missing = PathOf("missing.bin");
    const std::string existing = PathOf("there.bin");
    Put(existing, Pattern(10, 0));
    {
        // Each case has its own ScriptedUi, so its count of boxes starts from zero.
        ScriptedUi ui;
        FILEWORK f;
        // Caught by hand because the exit code is checked as well as the type.
        try {
            f.Open(missing.c_str(), "r", 1);
            FAIL() << "open of a missing file returned";
        } catch (const ProgramEnded& e) {
            EXPECT_EQ(e.exitCode, 1);
        }
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, Utf8ToCp1251("Файл не может быть открыт\n") + missing);
        EXPECT_EQ(ui.boxes[0].caption, Utf8ToCp1251("ЗЕМБРАЛ"));
        EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
        EXPECT_FALSE(fs::exists(missing));
    }
    {
        ScriptedUi ui;
        FILEWORK f;
        f.Open(existing.c_str(), "r", 1);
        std::uint8_t four[4];
        // Bytes 8 to 11 are asked for, but the file has 10.
        EXPECT_THROW(f.ReadAt(four, 4, 8), ProgramEnded);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, Utf8ToCp1251("Ошибка позиционирования в файле\n") + existing);
        f.Close();
    }
    {
        ScriptedUi ui;
        FILEWORK f;
        f.Open(existing.c_str(), "r", 1);
        // The refused second open leaves the first one in place, so the object can still be closed
        // below.
        EXPECT_THROW(f.Open(existing.c_str(), "r", 1), ProgramEnded);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, Utf8ToCp1251("Файл не закрыт\n") + existing);
        f.Close();
    }
    {
        ScriptedUi ui;
        // This code ends the program without showing a box.
        EXPECT_THROW(FileWorkFatal(7, "x"), ProgramEnded);
        EXPECT_TRUE(ui.boxes.empty());
    }
}

TEST_F(FileWorkTest, SoftErrorsThrowAndLeaveNoBox) {
    ScriptedUi ui;
    FILEWORK f;
    // Errors now arrive as FileWorkError, for the caller to handle, instead of a box and the end
    // of the program. The setting outlives Abandon: the second open below relies on it.
    f.SetSoftErrors(true);
    try {
        f.Open(PathOf("no/such/dir.bin").c_str(), "w", 1);
        FAIL() << "open in a missing folder returned";
    } catch (const FileWorkError& e) {
        EXPECT_EQ(e.code, kFileOpenFailed);
    }
    // Brings the object back to the closed state after a failed open, so that it can be opened
    // again.
    f.Abandon();
    EXPECT_FALSE(f.IsOpen());
    // A path too long for the object is not cut to another file's name: it is not opened.
    const std::string longPath = PathOf(std::string(300, 'n').c_str());
    EXPECT_THROW(f.Open(longPath.c_str(), "w", 1), FileWorkError);
    f.Abandon();
    // Neither failed open may leave a file behind.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
