// The block allocator: list upkeep, frees of unknown blocks, zero-filling and running out of
// memory.
#include "core/memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <vector>

#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"

namespace {

// Counts nodes from first up to, but not including, last: the closing node holds no block. An
// empty list has a null first and gives 0.
int ListedBlocks(const MEMORY& m) {
    int n = 0;
    for (MEMORY::Node* node = m.first; node && node != m.last; node = node->next) ++n;
    return n;
}

bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

TEST(Memory, ListClosesWithEmptyNodeAndEmptiesAfterLastFree) {
    ScriptedUi ui;
    MEMORY m;
    EXPECT_EQ(m.first, nullptr);
    void* a = m.Alloc(10);
    void* b = m.Alloc(20);
    void* c = m.Alloc(30);
    // Three blocks make four nodes, the fourth being the empty closing one. ASSERT stops the test
    // here, because the lines below follow first and last without a null check.
    ASSERT_EQ(ListedBlocks(m), 3);
    EXPECT_EQ(m.first->block, a);
    EXPECT_EQ(m.first->size, 10u);
    EXPECT_EQ(m.last->block, nullptr);
    EXPECT_EQ(m.last->next, nullptr);
    EXPECT_EQ(m.first->prev, nullptr);

    // The order of the frees matters: b sits between two blocks, so a and c must be joined; a is
    // then the head, so first must move on; c is the last block, so the closing node has to go as
    // well.
    m.Free(b);
    EXPECT_EQ(ListedBlocks(m), 2);
    EXPECT_EQ(m.first->next->block, c);
    EXPECT_EQ(m.first->next->prev, m.first);
    m.Free(a);
    EXPECT_EQ(m.first->block, c);
    EXPECT_EQ(m.first->prev, nullptr);
    m.Free(c);
    EXPECT_EQ(m.first, nullptr);
    EXPECT_EQ(m.last, nullptr);
    EXPECT_TRUE(ui.boxes.empty());

    // A stack variable's address was never handed out by m, so the search must end without a
    // match. The expected text is printed with the same %p, as the address differs from run to
    // run.
    int local = 0;
    m.Free(&local);
    ASSERT_EQ(ui.boxes.size(), 1u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "==== not allocate %p", static_cast<void*>(&local));
    EXPECT_EQ(ui.boxes[0].text, expected);
    EXPECT_EQ(ui.boxes[0].caption, Utf8ToCp1251("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(ui.boxes[0].owner, nullptr);
}

TEST(Memory, FreeTwiceOrOfAnotherListShowsTheBoxAndFreesNothing) {
    ScriptedUi ui;
    MEMORY m;
    MEMORY other;
    void* a = m.Alloc(8);
    // Keeps the list from being empty after a is freed, so the second free of a has to search a
    // real block and pass it by.
    void* keep = m.Alloc(8);
    void* foreign = other.Alloc(8);
    m.Free(a);
    m.Free(a);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ListedBlocks(m), 1);
    EXPECT_EQ(m.first->block, keep);

    // The block is live but belongs to the other list, so m must report it and leave it allocated.
    // The write below would touch freed memory if m had released it.
    m.Free(foreign);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ListedBlocks(other), 1);
    EXPECT_EQ(other.first->block, foreign);
    std::memset(foreign, 0x55, 8);  // still owned by `other`
    // Freeing null is silent: the box count stays at 2.
    m.Free(nullptr);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST(Memory, BlocksComeZeroedAndArraysMultiply) {
    MEMORY m;
    auto* first = static_cast<unsigned char*>(m.Alloc(64));
    // Dirties the memory before giving it back, so that if the heap hands the same bytes out
    // again, the zero check sees whether Alloc cleared them.
    std::memset(first, 0xFF, 64);
    m.Free(first);
    void* again = m.Alloc(64);
    EXPECT_TRUE(AllZero(again, 64));
    // 20 items of 16 bytes make one block of 320 bytes, listed second, after the 64-byte one.
    void* cuts = m.AllocArray(20, 16);
    EXPECT_TRUE(AllZero(cuts, 320));
    EXPECT_EQ(m.first->next->size, 320u);
    // A request for zero bytes still yields an address and a node of its own, hence three listed
    // blocks.
    void* empty = m.Alloc(0);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(ListedBlocks(m), 3);
    m.ReleaseAll();
    EXPECT_EQ(m.first, nullptr);
    EXPECT_EQ(m.last, nullptr);
}

TEST(Memory, NoMemoryNamesTheOwnerAndEndsWithCodeOne) {
    ScriptedUi ui;
    MEMORY m("Class FILEWORK");
    // The scripted ending arrives as an exception, so FAIL is reached only if NoMemory comes back
    // to its caller.
    try {
        m.NoMemory(123456);
        FAIL() << "NoMemory returned";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.exitCode, 1);
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Not memory. Size :\n123456\nClass FILEWORK");
    EXPECT_EQ(ui.boxes[0].caption, Utf8ToCp1251("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);

    // Without an owner name the text stops right after the number, with no trailing line break.
    MEMORY unnamed;
    EXPECT_THROW(unnamed.NoMemory(7), ProgramEnded);
    EXPECT_EQ(ui.boxes[1].text, "Not memory. Size :\n7");
}

TEST(MemoryDeathTest, ExhaustedHeapEndsTheProgramWithCodeOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the address limit";
#endif
    // The threadsafe style runs the test program afresh for the child instead of only forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process, so the lowered limit never touches the other tests. 256u << 20 is
    // 268435456 bytes, well under the 1000000000 asked for, so the allocation cannot succeed.
    auto exhaust = [] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 256u << 20;
        setrlimit(RLIMIT_AS, &limit);
        MEMORY m("Class FILEPRINT");
        m.Alloc(1000000000u);
    };
    EXPECT_EXIT(exhaust(), testing::ExitedWithCode(1),
                "Not memory. Size :\n1000000000\nClass FILEPRINT");
}

}  // namespace

namespace {

// Blocks freed in a scrambled order leave the others listed in the order they were taken; the
// list emptied by its last free, or released whole, takes and frees blocks again, and a block of
// before the release is unknown to it.
TEST(Memory, BlocksFreedInAnyOrderKeepTheRestInOrder) {
    ScriptedUi ui;
    MEMORY m;
    // The second round starts from the list that the first round's last free emptied.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) blocks.push_back(m.Alloc(static_cast<std::uint32_t>(i)));
        std::vector<void*> left = blocks;
        for (int step = 0; step < 200; ++step) {
            // A repeatable scramble: step 0 takes index 0 of 200, step 1 takes 7919 % 199 = 158,
            // step 2 takes 15838 % 198 = 196. The size is 200 - step, so the divisor never reaches
            // 0.
            const size_t pick = (static_cast<size_t>(step) * 7919u) % left.size();
            m.Free(left[pick]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
            std::vector<void*> listed;
            for (MEMORY::Node* n = m.first; n && n != m.last; n = n->next)
                listed.push_back(n->block);
            ASSERT_EQ(listed, left) << step;
        }
        EXPECT_EQ(m.first, nullptr);
        EXPECT_TRUE(ui.boxes.empty());
    }
    void* kept = m.Alloc(16);
    m.Alloc(16);
    m.ReleaseAll();
    EXPECT_EQ(m.first, nullptr);
    // The address went with ReleaseAll, so the list no longer knows it and one box appears; the
    // next pair of calls must add none.
    m.Free(kept);
    EXPECT_EQ(ui.boxes.size(), 1u);
    void* again = m.Alloc(16);
    m.Free(again);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(m.first, nullptr);
}

}  // namespace
