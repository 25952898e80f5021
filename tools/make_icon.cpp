// poker-make-icon: draws the ace of spades with the game's own card-face code
// and writes it as a square RGBA PNG icon. Usage: poker-make-icon OUT.png [SIZE]
#include "backends/headless/headless.h"
#include "backends/headless/png.h"
#include "platform/picture.h"
#include "screens/screens.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int icon_size = 128;

// Where the card is drawn on the screen, and the box cut out around it: the
// card itself plus a one-pixel grey edge, so the white card still shows on a
// light desktop.
constexpr int card_x = 100, card_y = 100;
constexpr int crop_left = card_x - 1, crop_top = card_y - 1;
constexpr int crop_width = 86 + 2, crop_height = 161 + 2;

struct rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

void draw_ace_of_spades()
{
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setcolor(DARKGRAY);
    line(crop_left, crop_top, crop_left + crop_width - 1, crop_top);
    line(crop_left, crop_top + crop_height - 1, crop_left + crop_width - 1,
         crop_top + crop_height - 1);
    line(crop_left, crop_top, crop_left, crop_top + crop_height - 1);
    line(crop_left + crop_width - 1, crop_top, crop_left + crop_width - 1,
         crop_top + crop_height - 1);
    draw_card_xy(2, 1, card_x, card_y, 1);
}

// Box filter: each icon pixel averages the screen pixels it covers, weighted
// by the covered area; outside the cut-out box is transparent. Colours are
// averaged premultiplied, so the card's edge fades out instead of darkening.
std::vector<unsigned char> scale_to_icon()
{
    const unsigned char* fb = framebuffer();
    double scale = std::min(static_cast<double>(icon_size) / crop_width,
                            static_cast<double>(icon_size) / crop_height);
    double off_x = (icon_size - crop_width * scale) / 2;
    double off_y = (icon_size - crop_height * scale) / 2;

    std::vector<unsigned char> out;
    out.reserve(icon_size * icon_size * 4);
    for (int oy = 0; oy < icon_size; oy++) {
        double sy0 = (oy - off_y) / scale, sy1 = (oy + 1 - off_y) / scale;
        for (int ox = 0; ox < icon_size; ox++) {
            double sx0 = (ox - off_x) / scale, sx1 = (ox + 1 - off_x) / scale;
            rgba sum;
            for (int sy = std::max(0, static_cast<int>(sy0)); sy < crop_height && sy < sy1; sy++) {
                double h = std::min<double>(sy + 1, sy1) - std::max<double>(sy, sy0);
                if (h <= 0)
                    continue;
                for (int sx = std::max(0, static_cast<int>(sx0)); sx < crop_width && sx < sx1;
                     sx++) {
                    double w = std::min<double>(sx + 1, sx1) - std::max<double>(sx, sx0);
                    if (w <= 0)
                        continue;
                    unsigned int rgb =
                        palette_rgb[fb[(crop_top + sy) * SCREEN_WIDTH + crop_left + sx] & 15];
                    double area = w * h;
                    sum.r += area * (rgb >> 16 & 0xFF);
                    sum.g += area * (rgb >> 8 & 0xFF);
                    sum.b += area * (rgb & 0xFF);
                    sum.a += area;
                }
            }
            double pixel_area = 1 / (scale * scale);
            double alpha = std::min(1.0, sum.a / pixel_area);
            auto channel = [&](double v) {
                return static_cast<unsigned char>(sum.a > 0 ? std::min(255.0, v / sum.a + 0.5) : 0);
            };
            out.push_back(channel(sum.r));
            out.push_back(channel(sum.g));
            out.push_back(channel(sum.b));
            out.push_back(static_cast<unsigned char>(alpha * 255 + 0.5));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    if (argc == 3)
        icon_size = static_cast<int>(std::strtol(argv[2], &end, 10));
    if (argc < 2 || argc > 3 || (end && *end) || icon_size < 8 || icon_size > 1024) {
        std::fprintf(stderr, "usage: poker-make-icon OUT.png [SIZE 8..1024]\n");
        return 2;
    }
    headless_options options;
    options.seed = 0;
    options.program = draw_ace_of_spades;
    if (run_headless(options).status != 0)
        return 1;
    // What was drawn stays readable after the run ends.
    if (!write_png(argv[1], icon_size, icon_size, 4, scale_to_icon().data())) {
        std::fprintf(stderr, "poker-make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
