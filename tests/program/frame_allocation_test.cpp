// The battle's frames allocate nothing but the records they create: a battle fought a second
// time in the same process, with every container already grown to the first one's size,
// makes no other allocation in any frame.
#include <gtest/gtest.h>

#include "harness/allocation_counter.h"
#include "harness/battle_run.h"
#include "game/records.h"

namespace {

// Allocations in the frames beyond one for each record created.
class FrameAllocations : public battle_run::Observer {
public:
    void FrameStart(int, const BattleLoopState&) override
    {
        recordsBefore_ = RecordsCreated();
        allocationsBefore_ = allocation_counter::count;
        allocation_counter::counting = true;
    }
    void FrameEnd(int frame, const BattleLoopState&) override
    {
        allocation_counter::counting = false;
        const long records = static_cast<long>(RecordsCreated() - recordsBefore_);
        const long other = allocation_counter::count - allocationsBefore_ - records;
        if (other != 0 && firstFrame == 0) firstFrame = frame;
        beyondRecords += other;
    }

    long beyondRecords = 0;
    int firstFrame = 0;  // the first frame with an allocation beyond its records

private:
    std::int64_t recordsBefore_ = 0;
    long allocationsBefore_ = 0;
};

TEST(FrameAllocationTest, FramesAllocateOnlyTheirRecordsOnceContainersHaveGrown)
{
    const battle_run::Setup battle{20, 5, true, 600};
    FrameAllocations first;
    ASSERT_EQ(battle_run::RunBattle(battle, first), 0);
    FrameAllocations second;
    ASSERT_EQ(battle_run::RunBattle(battle, second), 0);
    EXPECT_EQ(second.beyondRecords, 0) << "from frame " << second.firstFrame << " on";
}

}  // namespace
