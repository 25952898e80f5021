// Build-time converter: turns a PSF console font and two Hershey .jhf faces into
// the C++ tables the fonts module draws from (font_data.h and font_data.cpp).
//
// usage: fontconv <font.psf> <sans.jhf> <european.jhf> <output-dir>
// The PSF file must already be decompressed (the build runs gzip first).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the converter adjusted is worth reading only when asked for
// (FONTCONV_VERBOSE=1): a build that went well says nothing.
bool verbose()
{
    const char* v = std::getenv("FONTCONV_VERBOSE");
    return v && *v && *v != '0';
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "fontconv: %s\n", message.c_str());
    std::exit(1);
}

std::vector<unsigned char> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- The bitmap font ----

// Unicode code points of the PC code page 437 upper half (bytes 128..255), so
// those bytes show the glyphs a DOS screen showed.
const std::uint16_t cp437_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct bitmap_font {
    std::vector<std::vector<unsigned char>> glyphs;  // 8 rows each
    std::map<std::uint32_t, int> by_code_point;      // first glyph that maps a code point
};

std::uint32_t read_le32(const std::vector<unsigned char>& d, size_t at)
{
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | std::uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence of a PSF2 table; returns false at a malformed byte.
bool next_utf8(const std::vector<unsigned char>& d, size_t& at, std::uint32_t& cp)
{
    unsigned char b = d[at];
    int extra = b < 0x80     ? 0
        : (b & 0xE0) == 0xC0 ? 1
        : (b & 0xF0) == 0xE0 ? 2
        : (b & 0xF8) == 0xF0 ? 3
                             : -1;
    if (extra < 0 || at + extra >= d.size())
        return false;
    cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        cp = cp << 6 | (d[at + i] & 0x3F);
    at += extra + 1;
    return true;
}

bitmap_font parse_psf(const std::string& path)
{
    std::vector<unsigned char> d = read_all(path);
    bitmap_font font;
    size_t glyph_count = 0, glyph_bytes = 0, header = 0, height = 0, width = 0;
    bool has_table = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        glyph_count = (d[2] & 1) ? 512 : 256;
        has_table = (d[2] & 2) != 0;
        glyph_bytes = height = d[3];
        width = 8;
        header = 4;
    } else if (d.size() >= 32 && read_le32(d, 0) == 0x864ab572) {
        psf2 = true;
        header = read_le32(d, 8);
        has_table = (read_le32(d, 12) & 1) != 0;
        glyph_count = read_le32(d, 16);
        glyph_bytes = read_le32(d, 20);
        height = read_le32(d, 24);
        width = read_le32(d, 28);
    } else {
        fail(path + " is not a PSF font");
    }
    if (width != 8 || height != 8 || glyph_bytes != 8)
        fail(path + " is not an 8x8 font");
    size_t table = header + glyph_count * glyph_bytes;
    if (table > d.size())
        fail(path + " is truncated");
    for (size_t g = 0; g < glyph_count; ++g)
        font.glyphs.emplace_back(d.begin() + header + g * 8, d.begin() + header + g * 8 + 8);
    if (!has_table) {
        // No table: the glyph index is the code point for the first 256.
        for (size_t g = 0; g < glyph_count && g < 256; ++g)
            font.by_code_point.emplace(g, int(g));
        return font;
    }
    size_t at = table;
    for (size_t g = 0; g < glyph_count && at < d.size(); ++g) {
        bool in_sequence = false;  // code points after a sequence marker combine; skip them
        while (at < d.size()) {
            std::uint32_t cp;
            if (psf2) {
                if (d[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (d[at] == 0xFE) {
                    ++at;
                    in_sequence = true;
                    continue;
                }
                if (!next_utf8(d, at, cp))
                    fail(path + ": bad unicode table");
            } else {
                if (at + 1 >= d.size())
                    fail(path + ": bad unicode table");
                cp = d[at] | d[at + 1] << 8;
                at += 2;
                if (cp == 0xFFFF)
                    break;
                if (cp == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
            }
            if (!in_sequence)
                font.by_code_point.emplace(cp, int(g));
        }
    }
    return font;
}

// ---- The Hershey faces ----

struct point {
    int x, y;
    bool pen_up;
};

struct stroke_glyph {
    int left = 0, right = 0;    // Hershey bounds, relative to the centre line
    std::vector<point> points;  // pen_up marks the start of a new stroke
};

struct stroke_font {
    std::string name;
    std::vector<stroke_glyph> glyphs;  // ASCII 32..126
    int top = 0, baseline = 0;         // ink top and bottom of 'H'
};

stroke_font parse_jhf(const std::string& path)
{
    std::vector<unsigned char> raw = read_all(path);
    std::string text(raw.begin(), raw.end());
    stroke_font font;
    font.name = path.substr(path.find_last_of('/') + 1);
    std::istringstream lines(text);
    std::string line;
    std::vector<stroke_glyph> all;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.size() < 10)
            fail(path + ": short glyph record");
        int pairs = std::atoi(line.substr(5, 3).c_str());
        // Long records may wrap onto following lines.
        std::string more;
        while (int(line.size()) < 8 + 2 * pairs && std::getline(lines, more)) {
            if (!more.empty() && more.back() == '\r')
                more.pop_back();
            line += more;
        }
        if (int(line.size()) < 8 + 2 * pairs)
            fail(path + ": truncated glyph record");
        stroke_glyph g;
        g.left = line[8] - 'R';
        g.right = line[9] - 'R';
        bool pen_up = true;
        for (int i = 1; i < pairs; ++i) {
            char cx = line[8 + 2 * i], cy = line[9 + 2 * i];
            if (cx == ' ' && cy == 'R') {
                pen_up = true;
                continue;
            }
            g.points.push_back({cx - 'R', cy - 'R', pen_up});
            pen_up = false;
        }
        all.push_back(g);
    }
    if (all.size() < 95)
        fail(path + ": fewer than 95 glyphs");
    all.resize(95);
    font.glyphs = all;

    const stroke_glyph& h = font.glyphs['H' - 32];
    if (h.points.empty())
        fail(path + ": no 'H' to measure the cap height from");
    font.top = font.baseline = h.points[0].y;
    for (const point& p : h.points) {
        font.top = std::min(font.top, p.y);
        font.baseline = std::max(font.baseline, p.y);
    }

    // The drawing code relies on all ink lying in [left, right) of each glyph, so
    // that text never spills out of its measured width. Repair the few records
    // that break it (some touch their right bound; one triplex 'J' has none).
    for (size_t c = 0; c < font.glyphs.size(); ++c) {
        stroke_glyph& g = font.glyphs[c];
        if (g.points.empty())
            continue;
        int lo = g.points[0].x, hi = lo;
        for (const point& p : g.points) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        int old_left = g.left, old_right = g.right;
        if (g.right <= g.left) {
            g.left = lo - 2;
            g.right = hi + 3;
        }
        if (lo < g.left)
            g.left = lo;
        if (hi >= g.right)
            g.right = hi + 1;
        if ((g.left != old_left || g.right != old_right) && verbose())
            std::printf("fontconv: %s '%c': bounds %d..%d widened to %d..%d\n", font.name.c_str(),
                        char(c + 32), old_left, old_right, g.left, g.right);
    }
    return font;
}

// ---- Output ----

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out)
        fail("cannot write " + path);
}

std::string emit_stroke_font(const stroke_font& f, const std::string& var)
{
    std::ostringstream o;
    std::vector<int> coords;  // x, y pairs; x == pen_up_marker starts a stroke
    std::vector<std::string> glyph_rows;
    for (size_t c = 0; c < f.glyphs.size(); ++c) {
        const stroke_glyph& g = f.glyphs[c];
        size_t first = coords.size() / 2;
        for (const point& p : g.points) {
            if (p.pen_up) {
                coords.push_back(-128);
                coords.push_back(0);
            }
            coords.push_back(p.x - g.left);
            coords.push_back(p.y - f.top);
        }
        size_t count = coords.size() / 2 - first;
        if (count > 255 || g.right - g.left > 255)
            fail(f.name + ": glyph too large");
        std::ostringstream row;
        row << "{" << first << ", " << count << ", " << (g.right - g.left) << "}, // '"
            << (c + 32 == '\\' ? std::string("backslash") : std::string(1, char(c + 32))) << "'";
        glyph_rows.push_back(row.str());
    }
    for (int v : coords)
        if (v < -128 || v > 127)
            fail(f.name + ": coordinate out of range");
    if (coords.size() / 2 > 65535)
        fail(f.name + ": too many points");

    o << "// " << f.name << "\n";
    o << "const std::int8_t " << var << "_points[] = {";
    for (size_t i = 0; i < coords.size(); ++i)
        o << (i % 24 == 0 ? "\n    " : " ") << coords[i] << ",";
    o << "\n};\n\n";
    o << "const stroke_glyph " << var << "_glyphs[95] = {\n";
    for (const std::string& r : glyph_rows)
        o << "    " << r << "\n";
    o << "};\n\n";
    o << "const stroke_font " << var << " = {" << (f.baseline - f.top) << ", " << var << "_glyphs, "
      << var << "_points};\n\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        fail("usage: fontconv <font.psf> <sans.jhf> <european.jhf> <output-dir>");
    bitmap_font bitmap = parse_psf(argv[1]);
    stroke_font sans = parse_jhf(argv[2]);
    stroke_font european = parse_jhf(argv[3]);
    std::string dir = argv[4];

    // Bytes 32..126 are ASCII, 128..255 code page 437; the control bytes stay blank.
    std::vector<std::vector<unsigned char>> cells(256, std::vector<unsigned char>(8, 0));
    int missing = 0;
    for (int b = 32; b < 256; ++b) {
        if (b == 127)
            continue;
        std::uint32_t cp = b < 128 ? std::uint32_t(b) : cp437_high[b - 128];
        auto it = bitmap.by_code_point.find(cp);
        if (it == bitmap.by_code_point.end()) {
            if (b < 127)
                fail(std::string(argv[1]) + " lacks ASCII " + std::to_string(b));
            ++missing;
            continue;
        }
        cells[b] = bitmap.glyphs[it->second];
    }
    if (missing && verbose())
        std::printf("fontconv: %d code page 437 glyphs missing, drawn blank\n", missing);

    std::string header =
        "// Generated by tools/fontconv.cpp from Debian's font packages; do not edit.\n"
        "// Declares the glyph tables the fonts module draws and measures from.\n"
        "#pragma once\n"
        "#include <cstdint>\n\n"
        "namespace font_data {\n\n"
        "// Rows of the 8x8 font, top row first, most significant bit leftmost.\n"
        "extern const std::uint8_t bitmap_glyphs[256][8];\n\n"
        "// Marks a pen lift in a stroke table; the next point starts a new stroke.\n"
        "constexpr int pen_up_marker = -128;\n\n"
        "struct stroke_glyph {\n"
        "    std::uint16_t first;  // index of its first point\n"
        "    std::uint8_t count;   // points, pen lifts included\n"
        "    std::uint8_t advance; // in font units\n"
        "};\n\n"
        "// Points are (x, y) font units from the glyph's left edge and the cap top; y grows\n"
        "// downwards, so capitals span y = 0..cap_height and descenders go below it.\n"
        "struct stroke_font {\n"
        "    int cap_height;\n"
        "    const stroke_glyph* glyphs; // ASCII 32..126\n"
        "    const std::int8_t* points;  // x, y pairs\n"
        "};\n\n"
        "extern const stroke_font sans_serif;\n"
        "extern const stroke_font european;\n\n"
        "} // namespace font_data\n";

    std::ostringstream src;
    src << "// Generated by tools/fontconv.cpp from Debian's font packages; do not edit.\n"
           "// Glyph data: see NOTICE for the credits of the console font and the Hershey fonts.\n"
           "#include \"font_data.h\"\n\n"
           "namespace font_data {\n\n"
           "const std::uint8_t bitmap_glyphs[256][8] = {\n";
    for (int b = 0; b < 256; ++b) {
        src << "    {";
        for (int r = 0; r < 8; ++r)
            src << (r ? ", " : "") << int(cells[b][r]);
        src << "}, // " << b << "\n";
    }
    src << "};\n\n";
    src << emit_stroke_font(sans, "sans_serif");
    src << emit_stroke_font(european, "european");
    src << "} // namespace font_data\n";

    write_file(dir + "/font_data.h", header);
    write_file(dir + "/font_data.cpp", src.str());
    return 0;
}
