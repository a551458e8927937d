// The battle's frames allocate nothing but the records they create: a battle fought a second
// time in the same process, with every container already grown to the first one's size,
// makes no other allocation in any frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "bench/battle_run.h"
#include "game/records.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The library's nothrow forms (std::stable_sort's buffer) must pair with the frees above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Allocations in the frames beyond one for each record created.
class AllocationCounter : public battle_run::Observer {
public:
    void FrameStart(int, const BattleLocals&) override
    {
        recordsBefore_ = RecordsCreated();
        allocationsBefore_ = allocations;
        counting = true;
    }
    void FrameEnd(int frame, const BattleLocals&) override
    {
        counting = false;
        const long other = (allocations - allocationsBefore_) - static_cast<long>(RecordsCreated() - recordsBefore_);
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
    AllocationCounter first;
    ASSERT_EQ(battle_run::RunBattle(battle, first), 0);
    AllocationCounter second;
    ASSERT_EQ(battle_run::RunBattle(battle, second), 0);
    EXPECT_EQ(second.beyondRecords, 0) << "from frame " << second.firstFrame << " on";
}

}  // namespace
