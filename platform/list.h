// TList: an ordered list of records, held by pointer and compared by identity.
//
// Passes visit records in insertion order. During a pass the record just delivered may be
// removed; passes nest, also over one list, each keeping its own position. Removed slots are
// left as holes while any pass runs and compacted when the outermost pass ends.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

template <class T>
class TList {
public:
    void Append(T* record)
    {
        slots_.push_back(record);
        ++count_;
    }

    // Removes the entry holding this very record; nothing when it is absent.
    // Returns whether it was there.
    bool Remove(const T* record)
    {
        auto it = std::find(slots_.begin(), slots_.end(), record);
        if (it == slots_.end() || record == nullptr) return false;
        --count_;
        if (passes_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            slots_.erase(it);
        }
        return true;
    }

    bool Contains(const T* record) const
    {
        return record && std::find(slots_.begin(), slots_.end(), record) != slots_.end();
    }

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // The first record, or null.
    T* First() const
    {
        for (T* r : slots_)
            if (r) return r;
        return nullptr;
    }

    // Calls visit(T&) for every record in order.
    template <class Visit>
    void ForEach(Visit&& visit)
    {
        Pass pass{*this};
        // Indexing (not iterators): the vector may grow when a pass appends elsewhere.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (T* r = slots_[i]) visit(*r);
        }
    }

    // ForEach, with look(T&) called for the record `distance` places ahead of each one visited
    // (for a prefetch: look must change nothing).
    template <class Visit, class Look>
    void ForEachLookingAhead(std::size_t distance, Look&& look, Visit&& visit)
    {
        Pass pass{*this};
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (i + distance < slots_.size()) {
                if (const T* ahead = slots_[i + distance]) look(*ahead);
            }
            if (T* r = slots_[i]) visit(*r);
        }
    }

    // Removes every record (the records themselves are the owner's to free).
    void Clear()
    {
        if (passes_ > 0) {
            std::fill(slots_.begin(), slots_.end(), nullptr);
            holes_ = true;
        } else {
            slots_.clear();
        }
        count_ = 0;
    }

private:
    // Counts a pass while it runs; the outermost one compacts the holes as it ends.
    class Pass {
    public:
        explicit Pass(TList& list) : list_(list) { ++list_.passes_; }
        ~Pass()
        {
            if (--list_.passes_ == 0 && list_.holes_) list_.Compact();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        TList& list_;
    };

    void Compact()
    {
        slots_.erase(std::remove(slots_.begin(), slots_.end(), nullptr), slots_.end());
        holes_ = false;
    }

    std::vector<T*> slots_;
    std::size_t count_ = 0;
    int passes_ = 0;
    bool holes_ = false;
};

}  // namespace platform
