// A minimal PNG writer: one IDAT compressed with zlib.
#include "backends/headless/png.h"
#include "platform/picture.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace {

// Appends the low 32 bits of x with the highest byte first, the order PNG uses for lengths, sizes
// and checksums: 640 becomes 00 00 02 80.
void put32(std::vector<unsigned char>& v, unsigned long x)
{
    v.push_back(static_cast<unsigned char>(x >> 24));
    v.push_back(static_cast<unsigned char>(x >> 16));
    v.push_back(static_cast<unsigned char>(x >> 8));
    v.push_back(static_cast<unsigned char>(x));
}

// The length field counts the data alone, while the checksum covers the four type letters as well,
// hence the + 4 below.
void chunk(std::vector<unsigned char>& out, const char* type,
           const std::vector<unsigned char>& data)
{
    put32(out, data.size());
    // An index, not a pointer: the inserts that follow may move the vector's storage.
    size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    unsigned long crc = crc32(0, out.data() + type_at, static_cast<uInt>(data.size() + 4));
    put32(out, crc);
}

}  // namespace

bool write_png(const char* path, int width, int height, int channels, const unsigned char* pixels)
{
    size_t row = static_cast<size_t>(width) * channels;
    std::vector<unsigned char> raw;
    // Each row carries one extra byte in front for its filter type: 640x480 in RGB takes 1921 *
    // 480 = 922080 bytes.
    raw.reserve((row + 1) * height);
    for (int y = 0; y < height; y++) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels + y * row, pixels + (y + 1) * row);
    }
    // packed_size goes in as the room available, here zlib's worst case, and comes out as the
    // bytes really used, to which the buffer is then cut.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        return false;
    packed.resize(packed_size);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<unsigned long>(width));
    put32(ihdr, static_cast<unsigned long>(height));
    unsigned char colour_type = channels == 4 ? 6 : 2;  // RGBA or RGB
    // Eight bits a channel, the colour type, then the standard compression and filter methods and
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, colour_type, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});

    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close comes first in the expression so that it happens even after a short write; it can
    // also fail itself, when buffered bytes are flushed.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool write_framebuffer_png(const char* path)
{
    const unsigned char* fb = framebuffer();
    std::vector<unsigned char> rgb;
    rgb.reserve(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++) {
        // The mask keeps the index within the palette's 16 colours, whatever the upper bits of the
        // byte hold.
        unsigned int c = palette_rgb[fb[i] & 15];
        rgb.push_back(static_cast<unsigned char>(c >> 16));
        rgb.push_back(static_cast<unsigned char>(c >> 8));
        rgb.push_back(static_cast<unsigned char>(c));
    }
    return write_png(path, SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data());
}
