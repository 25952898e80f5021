// Build-time converter for the Windows build: packs PNG icons (the page's
// icons, drawn from the game's own card face) into one .ico, each image kept
// as PNG, as Windows has read them since Vista.
// usage: png_to_ico OUT.ico IN.png...   (each at most 256 pixels square)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "png_to_ico: %s\n", message.c_str());
    std::exit(1);
}

std::vector<unsigned char> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t big_endian(const std::vector<unsigned char>& b, size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
        std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        fail("usage: png_to_ico OUT.ico IN.png...");
    std::vector<std::vector<unsigned char>> images;
    std::vector<unsigned> sides;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 2; i < argc; i++) {
        std::vector<unsigned char> png = read_all(argv[i]);
        // The signature, then the IHDR chunk: its width and height come first.
        if (png.size() < 24 || !std::equal(signature, signature + 8, png.begin()) ||
            std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
            fail(std::string(argv[i]) + " is not a PNG file");
        std::uint32_t w = big_endian(png, 16), h = big_endian(png, 20);
        if (w != h || w == 0 || w > 256)
            fail(std::string(argv[i]) + ": an icon is square and at most 256 pixels");
        sides.push_back(w);
        images.push_back(std::move(png));
    }
    std::vector<unsigned char> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); i++) {
        out.push_back(sides[i] == 256 ? 0 : static_cast<unsigned char>(sides[i]));
        out.push_back(sides[i] == 256 ? 0 : static_cast<unsigned char>(sides[i]));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& png : images)
        out.insert(out.end(), png.begin(), png.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file.flush())
        fail(std::string("cannot write ") + argv[1]);
    return 0;
}
