// The budgets of what loading makes, for one file and for all files of a kind together, checked
// from a file's header before any buffer is made. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Empty when `amount` is within `one`, the budget for one file, and within what the `loaded`
// files of its kind leave of `all`, the budget for all of them; else the reason, in the words
// of the kind ("image") and of the size the file claims ("64 x 64 pixels").
inline std::string BudgetError(std::string_view kind, std::string_view size, std::uint64_t amount, std::uint64_t one,
                               std::uint64_t all, std::uint64_t loaded)
{
    const std::string tooLarge = std::string(kind) + " too large";
    if (amount > one) return tooLarge + " (" + std::string(size) + ", more than " + std::to_string(one) + ")";
    const std::uint64_t left = loaded < all ? all - loaded : 0;
    if (amount > left) {
        return tooLarge + " beside the " + std::string(kind) + "s loaded (" + std::string(size) + ", more than the " +
               std::to_string(left) + " left of " + std::to_string(all) + " for all " + std::string(kind) +
               "s together)";
    }
    return {};
}

}  // namespace platform
