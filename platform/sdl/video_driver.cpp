/*
 * Decides whether SDL settled on a video driver that shows nothing although the user did not ask
 * for it. A driver on the fixed list counts unless the comma-separated request names it, compared
 * without regard to case.
 */
#include "video_driver.h"

#include <strings.h>

#include <cstring>

namespace platform {
namespace {

constexpr const char* kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

// Compared as SDL compares them: without regard to case.
bool Named(const char* driver, const char* requested)
{
    if (!requested) return false;
    for (const char* name = requested;; ++name) {
        const char* end = std::strchr(name, ',');
        const std::size_t length = end ? static_cast<std::size_t>(end - name) : std::strlen(name);
        if (length == std::strlen(driver) && strncasecmp(name, driver, length) == 0) return true;
        if (!end) return false;
        // The loop's increment then steps past the comma.
        name = end;
    }
}

}  // namespace

bool InvisibleDriverUnasked(const char* driver, const char* requested)
{
    if (!driver) return false;
    for (const char* invisible : kInvisibleDrivers) {
        if (strcasecmp(driver, invisible) == 0) return !Named(driver, requested);
    }
    return false;
}

}  // namespace platform
