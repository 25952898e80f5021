// What a backend presents again: the parts of the screen that differ from what
// it shows. A flashing banner changes a strip; the broke screen changes a word
// somewhere and the middle line, far apart, and the box around both would be
// most of the screen.
#pragma once
#include "platform/graphics.h"

#include <cstdint>
#include <cstring>

// Rows first..last (inclusive), columns left..right - 1.
struct screen_band {
    int first, last, left, right;
};

namespace band_detail {
inline bool same8(const unsigned char* a, const unsigned char* b)
{
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
}
inline bool row_differs(const unsigned char* now, const unsigned char* shown, int y)
{
    return std::memcmp(now + y * SCREEN_WIDTH, shown + y * SCREEN_WIDTH, SCREEN_WIDTH) != 0;
}
}  // namespace band_detail

// Compares rows top..bottom of `now` with `shown` (both SCREEN_WIDTH x
// SCREEN_HEIGHT) and calls send(band) for each part that differs: rows that
// differ, in bands that run on until `gap` rows in a row are the same, each
// cut to the columns that differ, in steps of eight pixels (one
// 64-bit compare a step: a call to memcmp a step cost more than the rest).
// Each part is copied into `shown` before it is sent.
template <class Send>
void for_each_changed_band(const unsigned char* now, unsigned char* shown, int top, int bottom,
                           int gap, Send&& send)
{
    using band_detail::row_differs;
    using band_detail::same8;
    constexpr int step = 8;
    int y = top < 0 ? 0 : top;
    if (bottom >= SCREEN_HEIGHT)
        bottom = SCREEN_HEIGHT - 1;
    while (y <= bottom) {
        while (y <= bottom && !row_differs(now, shown, y))
            y++;
        if (y > bottom)
            break;
        int first = y, last = y;
        for (y++; y <= bottom && y - last <= gap; y++)
            if (row_differs(now, shown, y))
                last = y;
        int left = SCREEN_WIDTH, right = 0;
        for (int r = first; r <= last; r++) {
            const unsigned char* a = now + r * SCREEN_WIDTH;
            const unsigned char* b = shown + r * SCREEN_WIDTH;
            int x = 0;
            while (x < left && same8(a + x, b + x))
                x += step;
            if (x < left)
                left = x;
            int end = SCREEN_WIDTH;
            while (end > right && end > x && same8(a + end - step, b + end - step))
                end -= step;
            if (end > right)
                right = end;
        }
        if (left >= right)
            continue;  // rows whose pixels all match after all
        for (int r = first; r <= last; r++)
            std::memcpy(shown + r * SCREEN_WIDTH + left, now + r * SCREEN_WIDTH + left,
                        static_cast<size_t>(right - left));
        send(screen_band {first, last, left, right});
    }
}
