// Tests of the growing product lists: numbering, merge search, limits and taking a registration
// back.
#include <gtest/gtest.h>

#include <chrono>

#include "core/messages.h"
#include "design/products.h"
#include "platform/cp1251.h"
#include "tests/support/packed_value.h"

namespace {

// The zero start matters: fields not set here, such as dim2, are the same in any two bars made
// with the same arguments.
Det StraightBar(float d, float length) {
    Det r{};
    r.type = 3;
    r.diameter = d;
    r.length = length;
    return r;
}

// Gives the equality test used for merging. Count and position are left out because the stored
// record holds a running total and its own number. The wanted bar is captured by value, so the
// returned function does not depend on the caller's object.
auto SameBar(const Det& want) {
    return [want](const Det& have) {
        return have.type == want.type && have.diameter == want.diameter &&
               have.length == want.length;
    };
}

// The returned value is the index in the list, while the position counts on from the first number:
// index 0 has position 3 here. Registering the same bar with 4 and then 6 leaves one record with a
// count of 10.
TEST(ProductListTest, NumbersFromFirstAndMergesEqualProducts) {
    ResetProductLists(5, 1, 3, 1);
    Det a = StraightBar(12, 3000);
    EXPECT_EQ(RegisterProduct(gDet, a, 4, SameBar(a)), 0);
    Det b = StraightBar(12, 3500);
    EXPECT_EQ(RegisterProduct(gDet, b, 2, SameBar(b)), 1);
    EXPECT_EQ(RegisterProduct(gDet, a, 6, SameBar(a)), 0);
    ASSERT_EQ(gDet.Count(), 2);
    EXPECT_EQ(gDet[0].position, 3);
    EXPECT_EQ(FieldValue(gDet[1].position), 4);
    EXPECT_EQ(gDet[0].count, 10);
    EXPECT_EQ(FieldValue(gDet[1].count), 2);
    // -0 and +0 are the same number for the merge.
    Det z = StraightBar(12, 3000);
    // The two zeros differ in their bits, and SameBar does not look at dim2, so this checks that
    // the lookup before it treats them as equal.
    z.dim2 = -0.0f;
    EXPECT_EQ(RegisterProduct(gDet, z, 1, SameBar(z)), 0);
}

TEST(ProductListTest, CountBeyondSixteenBitsIsRefusedNotWrapped) {
    ResetProductLists(1, 1, 1, 1);
    Det a = StraightBar(10, 1000);
    ASSERT_EQ(RegisterProduct(gDet, a, 32000, SameBar(a)), 0);
    EXPECT_FALSE(gProductListsFull);
    ClearEngineMessages();
    // 32000 + 800 = 32800 does not fit a signed 16-bit count. The addition is refused whole, so
    // the stored 32000 stays as it was.
    EXPECT_EQ(RegisterProduct(gDet, a, 800, SameBar(a)), -1);
    EXPECT_TRUE(gProductListsFull);
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10466);
    EXPECT_EQ(gMsgError, 1);
    EXPECT_EQ(Cp1251ToUtf8(gMsgTexts[0]), "ОШИБКА. Количество деталей позиции 1 больше 32767.");
    EXPECT_EQ(gDet[0].count, 32000);
    ResetProductLists(1, 1, 1, 1);
    // The limit also holds for a new product: 40000 is refused before any record is appended.
    EXPECT_EQ(RegisterProduct(gDet, a, 40000, SameBar(a)), -1);
    EXPECT_EQ(gDet.Count(), 0);
}

TEST(ProductListTest, NumberPastItsFieldEndsTheList) {
    ResetProductLists(32766, 1, 1, 1);
    Kar k{};
    for (int i = 0; i < 2; ++i) {
        k.cageLength = 1000.0f + i;
        // A comparison that never agrees forces an append on each call, which uses up the numbers
        // 32766 and 32767. A third record would need 32768.
        EXPECT_EQ(RegisterProduct(gKar, k, 1, [](const Kar&) { return false; }), i);
    }
    EXPECT_EQ(gKar[1].mark, 32767);
    k.cageLength = 5;
    ClearEngineMessages();
    EXPECT_EQ(RegisterProduct(gKar, k, 1, [](const Kar&) { return false; }), -1);
    EXPECT_TRUE(gProductListsFull);
    ASSERT_EQ(gMsgCount, 1);
    EXPECT_EQ(gMsgIds[0], 10461);
    EXPECT_EQ(gKar.Count(), 2);
}

TEST(ProductListTest, UndoTakesBackAppendsAndMerges) {
    ResetProductLists(1, 1, 1, 1);
    Det a = StraightBar(12, 3000);
    RegisterProduct(gDet, a, 4, SameBar(a));
    ProductUndo undo;
    // Only registrations that are given the undo object are taken back. The first 4 were made
    // without it, so the rollback brings the count from 9 to 4 and drops the second bar.
    RegisterProduct(gDet, a, 5, SameBar(a), &undo);
    Det b = StraightBar(16, 3000);
    RegisterProduct(gDet, b, 1, SameBar(b), &undo);
    ASSERT_EQ(gDet.Count(), 2);
    undo.Rollback();
    ASSERT_EQ(gDet.Count(), 1);
    EXPECT_EQ(gDet[0].count, 4);
    // The index forgets the dropped record: the same bar is new again and takes the next number.
    EXPECT_EQ(RegisterProduct(gDet, b, 1, SameBar(b)), 1);
    EXPECT_EQ(FieldValue(gDet[1].position), 2);
}

TEST(ProductListTest, LoadedListsKeepTheirNumbersAndAreSearchable) {
    ResetProductLists(1, 1, 1, 1);
    Det stored[2] = {StraightBar(10, 900), StraightBar(12, 900)};
    stored[0].position = 7;
    stored[1].position = 8;
    // The last argument is the number of the first loaded record, so the next new product gets 7 +
    // 2 = 9.
    gDet.Load(stored, 2, 7);
    EXPECT_EQ(gDet.Count(), 2);
    EXPECT_EQ(FieldValue(gDet[1].position), 8);
    EXPECT_EQ(gDet.Find(ProductKey(stored[1]), SameBar(stored[1])), 1);
    EXPECT_EQ(RegisterProduct(gDet, StraightBar(14, 900), 1, SameBar(StraightBar(14, 900))), 2);
    EXPECT_EQ(gDet[2].position, 9);
}

TEST(ProductListTest, ElementListKeepsFirstUseAndStopsAtHundred) {
    int16_t elements[kProductElementSlots] = {};
    AddProductElement(elements, 7);
    AddProductElement(elements, 3);
    AddProductElement(elements, 7);
    EXPECT_EQ(elements[0], 7);
    EXPECT_EQ(elements[1], 3);
    EXPECT_EQ(elements[2], 0);
    // Slots 0 and 1 are taken by 7 and 3, so slot 99 receives 100 + 97 = 197 and the later numbers
    // are dropped.
    for (int n = 100; n < 300; ++n) AddProductElement(elements, static_cast<int16_t>(n));
    EXPECT_EQ(elements[99], 197);
}

TEST(ProductListTest, ManyDistinctProductsRegisterQuickly) {
    ResetProductLists(1, 1, 1, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) {
        // The lengths repeat after 10000 calls: the first half only appends and the second half
        // only merges, leaving a count of 2 in the record checked below. A linear search would
        // show in the time.
        Det a = StraightBar(12, 1000.0f + static_cast<float>(i % 10000));
        ASSERT_GE(RegisterProduct(gDet, a, 1, SameBar(a)), 0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(gDet.Count(), 10000);
    EXPECT_EQ(FieldValue(gDet[9999].count), 2);
    EXPECT_LT(seconds, 0.5);
}

}  // namespace
