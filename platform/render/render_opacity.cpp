/*
 * For each row, finds the first and last texels with alpha below 255 by scanning in from both
 * ends; a row with none gets the empty run {width, -1}.
 */
#include "render.h"

namespace platform::render {

void BuildTranslucentRows(const std::uint32_t* argb, int width, int height, std::vector<TexelRun>& rows)
{
    rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + std::size_t(y) * width;
        int first = 0, last = width - 1;
        while (first < width && row[first] >> 24 == 0xFF) ++first;
        while (last > first && row[last] >> 24 == 0xFF) --last;
        rows[std::size_t(y)] = first < width ? TexelRun{first, last} : TexelRun{width, -1};
    }
}

}  // namespace platform::render
