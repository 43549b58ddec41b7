// The paginated text writer and the message records, compared byte for byte.
#include "core/fileprint.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"
#include "tests/support/tree_folders.h"

namespace {

// A fresh scratch file under the build folder, named as the program names files (CP1251).
std::string Scratch(const std::string& name) {
    std::filesystem::path dir = BuildFolder() / "test_scratch" / "fileprint";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / name;
    std::filesystem::remove(file);
    return Cp1251Path(file);
}

std::string Bytes(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs `body` on a writer opened with the given geometry and returns the closed file's bytes.
template <class Body>
std::string Written(const std::string& name, int lines, int chars, uint8_t numbering, Body body,
                    FILEPRINT& fp = gFilePrint) {
    std::string path = Scratch(name);
    fp.OpenText(path.c_str(), "w", lines, chars, numbering);
    body(fp);
    fp.Close();
    return Bytes(path);
}

}  // namespace

TEST(FilePrint, LinesAreCutHardAtTheLineLength) {
    std::string text(100, 'x');
    std::string bytes =
        Written("cut.txt", 60, 78, 0, [&](FILEPRINT& fp) { fp.PutString(text.c_str()); });
    EXPECT_EQ(bytes, std::string(78, 'x') + "\r\n" + std::string(22, 'x') + "\r\n");
    // A line end right after a full line ends that line only: no empty line follows.
    std::string full(78, 'z');
    bytes = Written("full.txt", 60, 78, 0,
                    [&](FILEPRINT& fp) { fp.PutString((full + "\nnext").c_str()); });
    EXPECT_EQ(bytes, full + "\r\nnext\r\n");
}

TEST(FilePrint, ControlCharactersAndTheAtSignBecomeBlanks) {
    std::string bytes = Written("blanks.txt", 60, 78, 0, [](FILEPRINT& fp) {
        fp.PutString("a@b\tc\rd\fe\vf");
        fp.Write("g\0h", 3);  // a zero byte ends the line
        EXPECT_EQ(fp.lastChar, 'h');
    });
    EXPECT_EQ(bytes, "a b c d e fg\r\nh\r\n");
}

TEST(FilePrint, GotoColumnPadsOrStartsANewLine) {
    std::string bytes = Written("columns.txt", 60, 10, 0, [](FILEPRINT& fp) {
        fp.PutString("ab");
        fp.GotoColumn(6);  // three blanks: the next character is the sixth
        fp.PutChar('c');
        fp.GotoColumn(2);  // behind the line's end: a new line, then one blank
        fp.PutChars('d', 9);
        fp.GotoColumn(3);  // the line is full: a new line
        fp.PutChar('e');
        fp.GotoColumn(0);
        fp.GotoColumn(0);  // an empty line stays empty
        fp.PutChar('f');
    });
    EXPECT_EQ(bytes, "ab   c\r\n ddddddddd\r\n  e\r\nf\r\n");
}

TEST(FilePrint, WithoutNumberingTheFileIsContinuous) {
    std::string bytes = Written("continuous.txt", 60, 78, 0, [](FILEPRINT& fp) {
        for (int i = 0; i < 130; ++i) fp.PutString(("line " + std::to_string(i) + "\n").c_str());
    });
    std::string expected;
    for (int i = 0; i < 130; ++i) expected += "line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(FilePrint, NumberedPagesStartWithAFormFeedAndAHeader) {
    // Five lines a page: a line end at or past two lines of body starts the next page, so the
    // first page holds three lines and every later one two (its header is not counted).
    std::string bytes = Written("pages.txt", 5, 78, 1, [](FILEPRINT& fp) {
        for (const char* line : {"L1\n", "L2\n", "L3\n", "L4\n", "L5\n", "L6\n"}) {
            fp.PutString(line);
        }
    });
    const std::string header1 = std::string(73, ' ') + "0001.";
    const std::string header2 = std::string(73, ' ') + "0002.";
    EXPECT_EQ(bytes, "L1\r\nL2\r\nL3\r\n\f\r\n\r\n" + header1 + "\r\n\r\nL4\r\nL5\r\n\f\r\n\r\n" +
                         header2 + "\r\n\r\nL6\r\n\f");
}

TEST(FilePrint, TheTitleStandsLeftOfThePageNumber) {
    FILEPRINT fp;
    std::string path = Scratch("title.txt");
    fp.OpenText(path.c_str(), "w", 4, 20, 1);
    fp.SetTitle("REPORT");
    fp.PutString("a\nb\n");
    fp.Close();
    EXPECT_EQ(Bytes(path), "a\r\nb\r\n\f\r\n\r\nREPORT         0001.\r\n\r\n\f");
}

TEST(FilePrint, TheLineLengthIsBoundedByTheLineBuffer) {
    std::string text(300, 'y');
    std::string bytes = Written("wide.txt", 60, 1000, 0, [&](FILEPRINT& fp) {
        EXPECT_EQ(fp.charsPerLine, 254);
        fp.PutString(text.c_str());
    });
    EXPECT_EQ(bytes, std::string(254, 'y') + "\r\n" + std::string(46, 'y') + "\r\n");
}

TEST(FilePrint, ClosedWriterIgnoresOutputAndIsAllZero) {
    FILEPRINT fp;
    fp.PutString("nothing");
    fp.GotoColumn(5);
    fp.Close();
    EXPECT_EQ(fp.file, nullptr);
    EXPECT_EQ(fp.lineBuf, nullptr);
    std::string path = Scratch("zero.txt");
    fp.OpenText(path.c_str(), "w", 60, 78, 1);
    fp.PutString("x");
    fp.Close();
    EXPECT_EQ(fp.pageNo, 0);
    EXPECT_EQ(fp.charsPerLine, 0);
    EXPECT_EQ(fp.path[0], '\0');
    EXPECT_EQ(fp.first, nullptr);  // the line buffer went back to the object's list
}

TEST(FilePrint, OpeningTwiceOrFailingToOpenIsFatal) {
    ScriptedUi ui;
    FILEPRINT fp;
    std::string path = Scratch("twice.txt");
    fp.OpenText(path.c_str(), "w", 60, 78, 0);
    EXPECT_THROW(fp.OpenText(path.c_str(), "w", 60, 78, 0), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("Файл не закрыт")), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find(path), std::string::npos);
    fp.Close();

    FILEPRINT other;
    std::string missing = Scratch("no folder") + "/x/messages.P95";
    EXPECT_THROW(other.OpenText(missing.c_str(), "w", 60, 78, 0), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_NE(ui.boxes[1].text.find(Utf8ToCp1251("Файл не может быть открыт")), std::string::npos);

    // A path that does not fit its buffer is refused; the file its first bytes name stays alone.
    FILEPRINT third;
    const std::string folder = std::filesystem::path(Scratch("x")).parent_path().string() + "/";
    const std::string cut = folder + std::string(kMaxPath - 1 - folder.size(), 'm');
    const std::string longer = cut + ".P95";
    EXPECT_THROW(third.OpenText(longer.c_str(), "w", 60, 78, 0), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_NE(ui.boxes[2].text.find(Utf8ToCp1251("Файл не может быть открыт")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(FsPath(cut)));
}

// A file in the user's folders: a failure to open or to write is kept and told, never fatal.
TEST(FilePrint, ACheckedFileThatCannotBeOpenedOrWrittenIsToldWhy) {
    ScriptedUi ui;
    const std::filesystem::path base =
        std::filesystem::path(Scratch("x")).parent_path() / "checked";
    std::filesystem::remove_all(FsPath(base.string()));
    const std::string folder = base.string();
    std::filesystem::create_directories(FsPath(folder + "/in its place.P95/x"));
    struct Case {
        std::string path;
        bool opens;
        int error;
        const char* why;
    } cases[] = {
        {folder + "/no folder/messages.P95", false, ENOENT, "папка отсутствует"},
        {folder + "/in its place.P95", false, EISDIR, "на месте файла находится папка"},
        // The device that is always full: the lines fail when they reach it.
        {"/dev/full", true, ENOSPC, "диск заполнен"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Cp1251ToUtf8(c.path));
        FILEPRINT fp;
        ASSERT_EQ(fp.TryOpenText(c.path.c_str(), "w", 60, 78, 0), c.opens);
        EXPECT_EQ(fp.IsOpen(), c.opens);
        if (c.opens) {
            for (int i = 0; i < 200; ++i) fp.PutString("a line of the messages file\n");
            EXPECT_FALSE(fp.Close());
            EXPECT_FALSE(fp.IsOpen());
        }
        EXPECT_EQ(fp.Error(), c.error);
        EXPECT_EQ(Cp1251ToUtf8(MessagesFileFailure(c.path.c_str(), fp.Error())),
                  "Сообщения не записаны в файл " + Cp1251ToUtf8(c.path) + ": " + c.why +
                      ".\nПроверьте рабочую папку (меню «Настройки», «Рабочие папки»).");
    }
    EXPECT_TRUE(ui.boxes.empty());
    // A file that can be written is written as with the fatal open, and the failure is forgotten.
    FILEPRINT fp;
    const std::string path = Scratch("checked.P95");
    ASSERT_TRUE(fp.TryOpenText(path.c_str(), "w", 60, 78, 0));
    fp.PutString("two\n");
    EXPECT_TRUE(fp.Close());
    EXPECT_EQ(fp.Error(), 0);
    EXPECT_EQ(Bytes(path), "two\r\n");
}

TEST(MessageRecord, RecordsWithAndWithoutGroup) {
    const std::string none = Utf8ToCp1251("Нет узлов");
    std::string bytes = Written("records.P95", 60, 78, 0, [&](FILEPRINT&) {
        EXPECT_EQ(WriteMessageRecord(none.c_str(), 2808, 1), 0);
        WriteMessageRecord("text", 5, 0);
    });
    EXPECT_EQ(bytes,
              "DES2808\r\n" + Utf8ToCp1251("  Для группы 1 Нет узлов") + "\r\nDES5\r\n text\r\n");
}

TEST(MessageRecord, ALongTextIsWrittenWholeOverSeveralLines) {
    // A text of the longest message (511 characters) after the head and the group part.
    std::string text(511, 'm');
    std::string bytes = Written("long.P95", 60, 78, 0,
                                [&](FILEPRINT&) { WriteMessageRecord(text.c_str(), -3, 12); });
    std::string body = Utf8ToCp1251("  Для группы 12 ") + text;
    std::string expected = "DES-3\r\n";
    for (size_t i = 0; i < body.size(); i += 78) expected += body.substr(i, 78) + "\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(MessageRecord, ARecordAcrossThePageBoundaryStaysContinuous) {
    // Five lines a page, as the messages file has no page breaks either way.
    std::string bytes = Written("boundary.P95", 5, 78, 0, [](FILEPRINT&) {
        WriteMessageRecord("first", 1, 0);
        WriteMessageRecord("second", 2, 0);
        WriteMessageRecord("third", 3, 0);
    });
    EXPECT_EQ(bytes, "DES1\r\n first\r\nDES2\r\n second\r\nDES3\r\n third\r\n");
}

TEST(MessageRecord, FormattedFromTheStringTable) {
    std::string bytes = Written("fmt.P95", 60, 78, 0, [](FILEPRINT&) {
        EXPECT_EQ(WriteMessageRecordFmt(2809, 0, 7), 0);
        // A text whose conversion is not an integer one is written as it stands.
        WriteMessageRecordFmt(24, 2, 5, 6, 7, 8);
        WriteMessageRecordFmt(30999, 0, 1);  // no such string: an empty text
    });
    EXPECT_EQ(bytes, "DES2809\r\n" + Utf8ToCp1251("  Для группы 7 ") + "\r\nDES24\r\n" +
                         Utf8ToCp1251("  Для группы 2 Ошибка записи результатов конструирования в "
                                      "файл %s") +
                         "\r\nDES30999\r\n \r\n");
}
