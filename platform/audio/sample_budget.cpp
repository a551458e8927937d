/*
 * Gives the reason a sound of this many samples cannot load: first against the budget for one
 * sound, then against what loaded sounds leave of the total.
 */
#include "sample_budget.h"

namespace platform {

std::string SampleBudgetError(std::uint64_t samples, const SampleAllowance& allowance)
{
    const std::string size = std::to_string(samples) + " samples";
    if (samples > kMaxSoundSamples) {
        return "sound too large (" + size + ", more than " + std::to_string(kMaxSoundSamples) + ")";
    }
    const std::uint64_t loaded = allowance.loadedSamples;
    // Without the comparison, loaded samples above the total would wrap the subtraction into a
    // huge allowance.
    const std::uint64_t left = loaded < kMaxLoadedSamples ? kMaxLoadedSamples - loaded : 0;
    if (samples > left) {
        return "sound too large beside the sounds loaded (" + size + ", more than the " + std::to_string(left) +
               " left of " + std::to_string(kMaxLoadedSamples) + " for all sounds together)";
    }
    return {};
}

}  // namespace platform
