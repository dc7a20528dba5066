/*
 * Checks the event list and the print lines against fixed tables, hand-traced cases and slow
 * models of the same rules. Entries go in one at a time with a record number and a key, and
 * SortByDate, consulted at each add, decides whether the key or the order of adding places them.
 * The list has a single read cursor: reading moves it on, and a new first entry takes it back to
 * the front. The models repeat the placement rule on a std::list, so both sides can be given the
 * same random adds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "../support/fake_ui.h"
#include "app/program.h"
#include "store/event_list.h"

namespace kiv {
namespace {

class EventListTest : public ::testing::Test {
protected:
    EventListTest() { kiv.platform.ui = &ui; }

    // Reads from the cursor, not from the first entry, and leaves the cursor past the end, so a
    // second call straight after yields nothing. -1 marks the end, so it cannot serve as a record
    // number here.
    std::vector<std::int32_t> Walk() {
        std::vector<std::int32_t> order;
        for (std::int32_t n; (n = NextListedEvent(kiv)) != -1;) order.push_back(n);
        return order;
    }

    // Declared before kiv, which is given a pointer to it: members are destroyed in reverse order,
    // so the pointer stays valid for as long as kiv exists.
    testing::FakeUi ui;
    Program kiv;
};

struct Add {
    std::int32_t record;
    std::int64_t key;
};

TEST_F(EventListTest, OrderOfTheAddedEntries) {
    struct Row {
        const char* name;
        bool sortByDate;
        std::vector<Add> adds;
        std::vector<std::int32_t> expected;
    };
    // Cut to 32 bits, 2147558400 would turn into -2147408896 and come out ahead of 2147472000, the
    // key 86400 lower that still fits below 2147483647. The row using both shows that keys are
    // compared at full width.
    const std::int64_t after2038 = 2147558400;  // 7 February 2038: past the 32-bit keys
    const std::vector<Row> rows = {
        {"empty list", true, {}, {}},
        {"one entry", true, {{5, 10}}, {5}},
        {"unsorted keeps the order added", false, {{7, 900}, {2, 100}, {9, 500}}, {7, 2, 9}},
        {"sorted by key", true, {{5, 500}, {3, 300}, {8, 800}}, {3, 5, 8}},
        {"equal keys come out 1, 4, 3, 2", true, {{1, 7}, {2, 7}, {3, 7}, {4, 7}}, {1, 4, 3, 2}},
        {"key equal to the first goes right after it", true, {{1, 500}, {2, 800}, {3, 500}}, {1, 3, 2}},
        {"smaller key becomes the first", true, {{1, 500}, {2, 800}, {3, 100}}, {3, 1, 2}},
        {"equal keys inside the list", true, {{1, 100}, {2, 900}, {3, 500}, {4, 500}, {5, 500}}, {1, 5, 4, 3, 2}},
        {"largest key goes to the end", true, {{1, 100}, {2, 200}, {3, 300}}, {1, 2, 3}},
        {"keys after 2038 sort last", true, {{1, after2038}, {2, 2147472000}}, {2, 1}},
        {"negative keys sort first", true, {{1, 0}, {2, -86400}}, {2, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kiv.settings.Options.SortByDate = row.sortByDate ? 1 : 0;
        ResetEventList(kiv);
        for (const Add& add : row.adds) ASSERT_EQ(AddToEventList(kiv, add.record, add.key), 1);
        EXPECT_EQ(Walk(), row.expected);
        EXPECT_EQ(NextListedEvent(kiv), -1);  // and stays past the end
        FreeEventList(kiv);
    }
}

TEST_F(EventListTest, FreeAndResetEmptyTheList) {
    AddToEventList(kiv, 1, 10);
    AddToEventList(kiv, 2, 20);
    FreeEventList(kiv);
    EXPECT_EQ(NextListedEvent(kiv), -1);
    AddToEventList(kiv, 3, 30);
    ResetEventList(kiv);
    EXPECT_EQ(NextListedEvent(kiv), -1);
    AddToEventList(kiv, 4, 40);
    EXPECT_EQ(Walk(), std::vector<std::int32_t>{4});
}

TEST_F(EventListTest, CursorStaysOnItsEntryWhileEntriesAreInserted) {
    kiv.settings.Options.SortByDate = 1;
    AddToEventList(kiv, 1, 100);
    AddToEventList(kiv, 2, 200);
    // The cursor marks the entry to be read next, so after this read it is on 2. Entry 3 then
    // lands between 1 and 2, behind the cursor, and is passed over until a new first entry sends
    // the cursor back.
    ASSERT_EQ(NextListedEvent(kiv), 1);
    AddToEventList(kiv, 3, 150);  // before the cursor entry 2
    EXPECT_EQ(NextListedEvent(kiv), 2);
    EXPECT_EQ(NextListedEvent(kiv), -1);
    AddToEventList(kiv, 4, 300);  // a cursor past the end stays there
    EXPECT_EQ(NextListedEvent(kiv), -1);
    AddToEventList(kiv, 5, 50);  // a new first entry takes the cursor
    EXPECT_EQ(Walk(), (std::vector<std::int32_t>{5, 1, 3, 2, 4}));
}

// The insertion walk exactly as the rule reads, on a linked list, to compare with.
struct ReferenceList {
    struct Entry {
        std::int32_t record;
        std::int64_t key;
    };
    std::list<Entry> entries;

    void Add(bool sortByDate, std::int32_t record, std::int64_t key) {
        if (entries.empty() || !sortByDate) {
            entries.push_back({record, key});
            return;
        }
        // Strictly smaller, so a key equal to the first does not displace it. With four keys of 7
        // the list grows as 1, then 1 2, then 1 3 2, then 1 4 3 2, because each tie goes in
        // straight after the first entry.
        if (key < entries.front().key) {
            entries.push_front({record, key});
            return;
        }
        // Needs no end test of its own: the list is not empty here, and the last entry has no
        // successor, so the condition below is met there at the latest.
        for (auto c = entries.begin();; ++c) {
            auto next = std::next(c);
            // Both neighbours are compared, because a list partly filled without sorting may run
            // downwards. For 600 in 500, 700, 100 the pair 500 and 700 matches; for 800 no pair
            // does, and it goes to the end.
            if (next == entries.end() || (c->key <= key && key <= next->key)) {
                entries.insert(next, {record, key});
                return;
            }
        }
    }
};

TEST_F(EventListTest, MatchesTheInsertionWalkOnRandomKeysAndModes) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        ReferenceList reference;
        ResetEventList(kiv);
        // Some lists switch SortByDate on half way, so the walk also meets unsorted keys.
        bool switchesMode = seed % 3 == 0;
        for (std::int32_t n = 1; n <= 300; ++n) {
            // Seeds divisible by 3 add 150 entries in plain order and then 150 by key; of the
            // rest, even seeds sort throughout and odd ones never do.
            bool sortByDate = switchesMode ? n > 150 : seed % 2 == 0;
            kiv.settings.Options.SortByDate = sortByDate ? 1 : 0;
            std::int64_t key = static_cast<std::int64_t>(random() % 40) * 86400;  // many ties
            reference.Add(sortByDate, n, key);
            ASSERT_EQ(AddToEventList(kiv, n, key), 1);
        }
        std::vector<std::int32_t> expected;
        for (const auto& e : reference.entries) expected.push_back(e.record);
        ASSERT_EQ(Walk(), expected);
    }
}

// The walk with the list's cursor: it stays on its entry, and a new first entry takes it.
struct ReferenceCursor {
    ReferenceList list;
    std::size_t cursor = 0;

    void Add(std::int32_t record, std::int64_t key) {
        bool newFirst = list.entries.empty() || key < list.entries.front().key;
        std::size_t before = list.entries.size();
        list.Add(true, record, key);
        std::size_t at = 0;
        for (auto e = list.entries.begin(); e->record != record; ++e) ++at;
        // The cursor is an index here but has to keep its place on an entry, so an insertion at or
        // before it shifts it by one. With the cursor at 1, an entry landing at 1 pushes the old
        // one to 2.
        if (newFirst) cursor = 0;
        else if (cursor < before && at <= cursor) ++cursor;
    }
    std::int32_t Next() {
        if (cursor >= list.entries.size()) return -1;
        return std::next(list.entries.begin(), static_cast<long>(cursor++))->record;
    }
};

// Long lists by date, each against the walk: keys from few (long runs of ties) to all
// different, and lists read part way and then added to.
TEST_F(EventListTest, LongListsMatchTheInsertionWalk) {
    struct Row {
        const char* name;
        std::uint32_t distinctKeys;
        int readAfter;  // two entries are read after this many adds; 0 never
    } rows[] = {
        {"one key", 1, 0},           {"a few keys", 3, 0},
        {"many ties", 50, 0},        {"all keys different", 1000000, 0},
        {"read part way", 20, 1200}, {"read after the first", 20, 1},
    };
    kiv.settings.Options.SortByDate = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::mt19937 random(row.distinctKeys * 7 + static_cast<std::uint32_t>(row.readAfter));
        ReferenceCursor reference;
        ResetEventList(kiv);
        std::vector<std::int32_t> read, expected;
        for (std::int32_t n = 1; n <= 3000; ++n) {
            // Negative keys too: dates before 1970.
            std::int64_t key = static_cast<std::int64_t>(random() % row.distinctKeys) * 86400 - 40 * 86400;
            reference.Add(n, key);
            ASSERT_EQ(AddToEventList(kiv, n, key), 1);
            // n counts from 1, so it never equals a readAfter of 0. In the row with 1, the second
            // read already finds the end and both sides record -1.
            for (int k = 0; n == row.readAfter && k < 2; ++k) {
                read.push_back(NextListedEvent(kiv));
                expected.push_back(reference.Next());
            }
        }
        for (std::int32_t n; (n = NextListedEvent(kiv)) != -1;) read.push_back(n);
        for (std::int32_t n; (n = reference.Next()) != -1;) expected.push_back(n);
        EXPECT_EQ(read, expected);
    }
}

TEST_F(EventListTest, UnsortedEntriesAreWalkedAsTheRuleSays) {
    kiv.settings.Options.SortByDate = 0;
    AddToEventList(kiv, 1, 500);
    AddToEventList(kiv, 2, 700);
    AddToEventList(kiv, 3, 100);
    kiv.settings.Options.SortByDate = 1;
    AddToEventList(kiv, 4, 600);  // the first pair with 500 <= 600 <= 700
    AddToEventList(kiv, 5, 50);   // below the first key
    EXPECT_EQ(Walk(), (std::vector<std::int32_t>{5, 1, 4, 2, 3}));
}

TEST_F(EventListTest, OutOfMemoryTellsTheUserAndLeavesTheListAsItWas) {
    kiv.settings.Options.SortByDate = 1;
    kiv.store.EventList.capacity = 2;
    ASSERT_EQ(AddToEventList(kiv, 1, 200), 1);
    ASSERT_EQ(AddToEventList(kiv, 2, 300), 1);
    // Key 100 is below the first key, so this add would have made a new first entry and taken the
    // cursor. The walk below shows that the refused add did neither.
    EXPECT_EQ(AddToEventList(kiv, 3, 100), 0);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    const testing::ShownMessageBox& box = ui.messageBoxes[0];
    EXPECT_EQ(box.owner, kNoWindow);
    EXPECT_EQ(box.text, "It Appears You Ran Out Of Memory");
    EXPECT_EQ(box.caption, "Date Kiv");
    EXPECT_EQ(box.icon, MbIcon::Exclamation);
    EXPECT_EQ(box.buttons, MbButtons::Ok);
    EXPECT_EQ(Walk(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(EventListTest, PrintLinesKeepTheOrderAndTheCount) {
    kiv.store.PrintLineCount = 0;
    ASSERT_EQ(AddPrintLine(kiv, 7, "first"), 1);
    ASSERT_EQ(AddPrintLine(kiv, 7, ""), 1);  // an empty line is a line too
    ASSERT_EQ(AddPrintLine(kiv, 7, "third"), 1);
    EXPECT_EQ(kiv.store.PrintLineCount, 3);
    std::string text;
    ASSERT_TRUE(TakeFirstPrintLine(kiv, text));
    EXPECT_EQ(text, "first");
    // Success is reported apart from the text, since an empty text can be a real line. Neither
    // taking nor freeing lines lowers the count.
    ASSERT_TRUE(TakeFirstPrintLine(kiv, text));
    EXPECT_EQ(text, "");
    FreePrintLines(kiv);
    EXPECT_FALSE(TakeFirstPrintLine(kiv, text));
    EXPECT_EQ(kiv.store.PrintLineCount, 3);  // only the print job resets the count
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(EventListTest, PrintLineOutOfMemoryIsOwnedByTheGivenWindow) {
    kiv.store.PrintLines.capacity = 1;
    ASSERT_EQ(AddPrintLine(kiv, 42, "one"), 1);
    EXPECT_EQ(AddPrintLine(kiv, 42, "two"), 0);
    // A refused line is not counted, so the count still matches the one line stored.
    EXPECT_EQ(kiv.store.PrintLineCount, 1);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].owner, 42u);
    EXPECT_EQ(ui.messageBoxes[0].text, "It Appears You Ran Out Of Memory");
    EXPECT_EQ(ui.messageBoxes[0].caption, "Date Kiv");
    EXPECT_EQ(ui.messageBoxes[0].icon, MbIcon::Exclamation);
    std::string text;
    ASSERT_TRUE(TakeFirstPrintLine(kiv, text));
    EXPECT_EQ(text, "one");
    EXPECT_FALSE(TakeFirstPrintLine(kiv, text));
}

}  // namespace
}  // namespace kiv
