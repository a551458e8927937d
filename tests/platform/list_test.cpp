/*
 * Checks TList, which keeps pointers to records in the fixture's array in the order they were
 * appended, and its ForEach passes, which keep running correctly while records are removed.
 * Removing the record in hand carries on with the next, removing one not yet reached skips it, and
 * a nested pass keeps its own place. Removing a record that is absent, null or already gone
 * changes nothing, and appending to a second list during a pass keeps every append. The fixture
 * appends records 1 to 5 before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/list.h"

using platform::TList;

namespace {

struct Record {
    int id;
};

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Record& r : records) list.Append(&r);
    }

    // Collects the ids in list order through one full pass.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        list.ForEach([&](Record& r) { ids.push_back(r.id); });
        return ids;
    }

    Record records[5] = {{1}, {2}, {3}, {4}, {5}};
    TList<Record> list;
};

TEST_F(ListTest, RemovingTheCurrentRecordGoesOnWithTheNext)
{
    std::vector<int> visited;
    list.ForEach([&](Record& r) {
        visited.push_back(r.id);
        if (r.id == 2 || r.id == 3) list.Remove(&r);
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(list.Count(), 3u);
}

TEST_F(ListTest, RemovingALaterRecordDuringAPassSkipsIt)
{
    std::vector<int> visited;
    list.ForEach([&](Record& r) {
        visited.push_back(r.id);
        // Record 4 is removed before the pass reaches it, so it is never visited.
        if (r.id == 1) list.Remove(&records[3]);
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(list.Count(), 4u);
}

TEST_F(ListTest, NestedPassesKeepTheirOwnPositionsThroughRemovals)
{
    std::vector<int> outer;
    std::vector<std::vector<int>> inner;
    list.ForEach([&](Record& a) {
        outer.push_back(a.id);
        inner.emplace_back();
        list.ForEach([&](Record& b) {
            inner.back().push_back(b.id);
            // The outer pass's current record, and a record the outer pass has not reached.
            if (a.id == 2 && (b.id == 2 || b.id == 4)) list.Remove(&b);
        });
    });
    // The outer pass skips 4, which the inner pass removed while the outer pass was on 2. The
    // inner pass for 2 still visits all five records; the pass for 3 sees only 1, 3 and 5.
    EXPECT_EQ(outer, (std::vector<int>{1, 2, 3, 5}));
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_EQ(inner[0], (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(inner[1], (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(inner[2], (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5}));
    // Removing the outer pass's current record still leaves record 1 at the head of the list.
    EXPECT_EQ(list.First(), &records[0]);
}

TEST_F(ListTest, RemovingAnAbsentRecordChangesNothing)
{
    Record stranger{9};
    list.Remove(&stranger);
    list.Remove(nullptr);
    list.Remove(&records[0]);
    list.Remove(&records[0]);  // already gone
    // Only the first removal of record 1 counts, which leaves four records.
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 5}));

    list.ForEach([&](Record&) { list.Remove(&stranger); });
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.First(), &records[1]);
}

TEST_F(ListTest, AppendingToAnotherListDuringAPass)
{
    TList<Record> other;
    std::vector<Record> spawned(200);
    int next = 0;
    std::vector<int> visited;
    list.ForEach([&](Record& r) {
        visited.push_back(r.id);
        // Enough appends to make the other list grow its storage several times.
        for (int i = 0; i < 40; ++i) {
            spawned[next].id = 100 + next;
            other.Append(&spawned[next++]);
        }
        // Record 100 leaves on the first pass and later passes find it absent, so 200 appends
        // leave 199 records, with ids 101 to 299.
        other.Remove(&spawned[0]);
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(other.Count(), 199u);
    std::vector<int> ids;
    other.ForEach([&](Record& r) { ids.push_back(r.id); });
    ASSERT_EQ(ids.size(), 199u);
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids.back(), 299);
}

}  // namespace
