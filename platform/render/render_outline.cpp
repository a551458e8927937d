#include <algorithm>
#include <limits>

#include "render.h"

namespace platform::render {

// The texels with alpha of a row lie between its first and last such texel, so those two
// decide every extent of the row.
void BuildOutline(const std::uint32_t* argb, int width, int height, Outline& outline)
{
    outline = Outline{};
    std::fill(std::begin(outline.least), std::end(outline.least), std::numeric_limits<std::int64_t>::max());
    std::fill(std::begin(outline.greatest), std::end(outline.greatest), std::numeric_limits<std::int64_t>::min());
    bool any = false;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + std::size_t(y) * width;
        int first = 0, last = width - 1;
        while (first < width && row[first] >> 24 == 0) ++first;
        if (first == width) continue;
        while (row[last] >> 24 == 0) --last;
        any = true;
        for (int x : {first, last}) {
            for (int i = 0; i < kOutlineAxisCount; ++i) {
                std::int64_t extent =
                    std::int64_t(kOutlineAxes[i].a) * (2 * x + 1) + std::int64_t(kOutlineAxes[i].b) * (2 * y + 1);
                outline.least[i] = std::min(outline.least[i], extent);
                outline.greatest[i] = std::max(outline.greatest[i], extent);
            }
        }
    }
    outline.known = true;
    outline.empty = !any;
}

}  // namespace platform::render
