// Tests of the design message lists: raising, draining, overflow and the stored list.
#include "core/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"

namespace {

struct Record {
    int16_t id;
    std::string text;
};

// The engine's message list is global, so it is cleared before each test, while the DESINPUT and
// the written records belong to the fixture. The writer only collects into a vector, which lets a
// test compare what was sent out with what stayed in the design list.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        des = std::make_unique<DESINPUT>();
        ResetDesMessages(*des);
        ClearEngineMessages();
        // The text is copied into a std::string, so a record stays valid when the buffer behind
        // the pointer is reused for the next message.
        write = [this](int16_t id, const char* text) { file.push_back({id, text}); };
    }
    std::unique_ptr<DESINPUT> des;
    std::vector<Record> file;
    MessageWriter write;
};

std::string Utf8(const char* cp1251) { return Cp1251ToUtf8(cp1251); }

TEST(MessageFormat, ATextNeverReadsPastTheArgumentsGivenAndTakesEachAsItsConversionPrintsIt) {
    const std::string note =
        "При конструировании сеток на опоре между узлами %1 и %2 для рабочей\n арматуры выбран "
        "максимально допустимый диаметр сортамента %3 (%4 мм).";
    // Builds the wanted text by putting the four values in place of the two-character marks. The
    // marks must all be present in the note, because replace throws when find returns npos.
    auto expect = [&note](const char* a, const char* b, const char* c, const char* d) {
        std::string s = note;
        for (const auto& [mark, value] : {std::pair{"%1", a}, {"%2", b}, {"%3", c}, {"%4", d}}) {
            s.replace(s.find(mark), 2, value);
        }
        return s;
    };
    char out[kMsgTextSize];
    struct Case {
        const char* what;
        std::function<void()> format;
        std::string text;
    };
    // In the mixed case 7.9 is cut to 7 and 70000 is reduced to 16 bits, 70000 - 65536 = 4464,
    // while the %s and %g places print the numbers 12 and 5 as they are. Arguments that were not
    // given leave their place empty.
    const std::vector<Case> cases = {
        {"all given", [&] { FormatMessage(out, 10074, 3, 4, "A-III", 32.0f); },
         expect("3", "4", "A-III", "32")},
        {"none given", [&] { FormatMessage(out, 10074); }, expect("", "", "", "")},
        {"two of four", [&] { FormatMessage(out, 10074, 3, 4); }, expect("3", "4", "", "")},
        {"a real for %hd, a whole number for %g, a number for %s",
         [&] { FormatMessage(out, 10074, 7.9, 70000, 12, 5); }, expect("7", "4464", "12", "5")},
        {"a text for %hd, nan and a huge real",
         [&] { FormatMessage(out, 10074, "x", std::nan(""), "A-I", 1e300); },
         expect("0", "0", "A-I", "1e+300")},
    };
    // All cases write into the same buffer, so each must be formatted immediately before its
    // comparison.
    for (const Case& c : cases) {
        c.format();
        EXPECT_EQ(Utf8(out), c.text) << c.what;
    }
    // The flags and widths of a conversion stay: "Kм%-hd (%-hd)".
    FormatMessage(out, 2832, 4, 12);
    EXPECT_EQ(Utf8(out), "отсутствуют данные по армированию колонны Kм4 (12)");
    FormatMessage(out, 2832);
    EXPECT_EQ(Utf8(out), "отсутствуют данные по армированию колонны Kм ()");
    // A missing string gives an empty text whatever the arguments.
    FormatMessage(out, 32000, 5);
    EXPECT_STREQ(out, "");
}

TEST_F(MessagesTest, RaiseFormatsTheStringAndStopsAtTheLimit) {
    EXPECT_TRUE(RaiseMessage(2810, false, 7, 3, 9));
    EXPECT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgError, 0);
    EXPECT_EQ(gMsgIds[0], 2810);
    EXPECT_EQ(Utf8(gMsgTexts[0]), "отсутствуют данные по армированию балки Бм7 (3-9)");
    // The second argument marks an error: the first message leaves gMsgError at 0 and this one
    // sets it to 1.
    EXPECT_TRUE(RaiseMessage(10048, true, 1, 2, 3, 30.0));
    EXPECT_EQ(gMsgError, 1);
    EXPECT_NE(Utf8(gMsgTexts[1]).find("не менее 30 мм."), std::string::npos);
    // Setting the count by hand puts the list one short of its limit. The next message is accepted
    // as number 1000, and the one after it is refused with the count unchanged.
    gMsgCount = 999;
    EXPECT_TRUE(RaiseMessage(2810, false, 1, 1, 1));
    EXPECT_EQ(gMsgCount, 1000);
    EXPECT_FALSE(RaiseMessage(2810, false, 1, 1, 1));
    EXPECT_EQ(gMsgCount, 1000);
}

TEST_F(MessagesTest, Exactly999AreStoredWithoutOverflow) {
    for (int i = 0; i < 999; ++i) AppendDesMessage(*des, 2810, "x", write);
    EXPECT_EQ(des->msgCount, 999);
    EXPECT_EQ(file.size(), 999u);
    for (const Record& r : file) EXPECT_EQ(r.id, 2810);
}

// Of 1005 messages the first 999 are kept. The six that follow share slot 999, which lies outside
// msgCount, yet each still sends its own overflow record to the writer, so the file holds 999 + 6
// records.
TEST_F(MessagesTest, AppendingPastTheLimitWritesOneOverflowRecordPerMessage) {
    for (int i = 0; i < 1005; ++i) AppendDesMessage(*des, 2810, "x", write);
    EXPECT_EQ(des->msgCount, 999);
    EXPECT_EQ(des->msgIds[998], 2810);
    EXPECT_EQ(des->msgIds[999], MSG_OVERFLOW);
    EXPECT_EQ(Utf8(des->msgTexts[999]), "Количество сообщений больше 100 для группы 1.\n");
    ASSERT_EQ(file.size(), 1005u);
    for (int i = 999; i < 1005; ++i) EXPECT_EQ(file[i].id, MSG_OVERFLOW);
}

TEST_F(MessagesTest, StoredListOf1000ReplacesTheLastByTheOverflowMessage) {
    // A list stored with all 1000 slots in use loses its last text: "m999" is replaced both in the
    // list and in what is written, and "m998" is the last to survive.
    des->msgCount = 1000;
    for (int i = 0; i < 1000; ++i) {
        des->msgIds[i] = 2831;
        std::snprintf(des->msgTexts[i], kMsgTextSize, "m%d", i);
    }
    WriteStoredMessages(*des, write);
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(file[998].text, "m998");
    EXPECT_EQ(file[999].id, MSG_OVERFLOW);
    EXPECT_EQ(des->msgIds[999], MSG_OVERFLOW);
    EXPECT_EQ(Utf8(file[999].text.c_str()), "Количество сообщений больше 100 для группы 1.\n");
}

// The engine flag can only move the state from 0 to 1. States 1 and 2 stay as they are whatever
// the flag says.
TEST_F(MessagesTest, ErrorStateFollowsTheEngineFlagAndMissingData) {
    // state, engine error flag -> next state
    const int16_t table[][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {2, 1, 2}};
    for (const auto& row : table) EXPECT_EQ(NextErrorState(row[0], row[1]), row[2]);

    int16_t e = 0;
    RaiseMessage(10074, false, 3, 4, "A-III", 32.0f);  // a note only
    // Draining moves the message from the engine list to the design list, so one count falls to 0
    // as the other rises to 1.
    DrainEngineMessages(*des, e, write);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(des->status, 0);
    EXPECT_EQ(gMsgCount, 0);
    EXPECT_EQ(des->msgCount, 1);

    RaiseMissingData(*des, e, write, 2832, 4, 12);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(des->status, 2);
    EXPECT_EQ(Utf8(des->msgTexts[1]), "отсутствуют данные по армированию колонны Kм4 (12)");

    // Missing data turns state 0 into 2 but does not replace a state of 1 that is already set.
    int16_t e1 = 1;
    RaiseMissingData(*des, e1, write, 2810, 1, 2, 3);
    EXPECT_EQ(e1, 1);
}

TEST_F(MessagesTest, AfterDesignMessagesLeaveStatusAndStateAlone) {
    RaiseMessage(10049, false, 3, 1, 2, 3, 4);
    AppendAfterDesignMessages(*des, gMsgCount, write);
    EXPECT_EQ(des->status, 0);
    EXPECT_EQ(des->msgCount, 1);
    EXPECT_EQ(gMsgCount, 0);
    EXPECT_EQ(file.size(), 1u);
}

// A message counts as a repeat only when both number and text agree, so four calls leave three
// entries: 2806 "a", 2806 "b" and 2807 "a".
TEST_F(MessagesTest, SameEndNodeErrorIsStoredOnce) {
    StoreUniqueInputMessage(*des, 2806, "a");
    StoreUniqueInputMessage(*des, 2806, "a");
    StoreUniqueInputMessage(*des, 2806, "b");
    StoreUniqueInputMessage(*des, 2807, "a");
    EXPECT_EQ(des->status, 1);
    EXPECT_EQ(des->msgCount, 3);
    EXPECT_EQ(des->msgIds[2], 0 + 2807);
    EXPECT_EQ(des->msgIds[3], 0);
}

TEST_F(MessagesTest, CheckMessagesAreCopiedUpTo999AndTheRestDropped) {
    std::vector<int16_t> ids(1000, 2900);
    auto texts = std::make_unique<char[][kMsgTextSize]>(1000);
    for (int i = 0; i < 1000; ++i) std::snprintf(texts[i], kMsgTextSize, "t%d", i);
    // This entry takes slot 0, so the copied texts start at slot 1 and t997 lands in slot 998. The
    // last two are dropped, and unlike in appending, no overflow message is put in slot 999.
    StoreUniqueInputMessage(*des, 2806, "end");
    CopyCheckMessages(*des, ids.data(), texts.get(), 1000, true);
    EXPECT_EQ(des->msgCount, 999);
    EXPECT_EQ(std::string(des->msgTexts[998]), "t997");
    EXPECT_EQ(des->msgIds[999], 0);
    EXPECT_EQ(des->status, 1);
}

}  // namespace
