// Finds the sound cues in a file of raw mono 16-bit samples (SDL's disk audio
// writes what the window played): each by its whole waveform, in order.
// Usage: cue_scan FILE RATE VOLUME...   prints "NAME VOLUME" a line.
#include "access/cue_synth.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Turns the file into samples and builds a reference waveform for each cue at each volume given.
// The scan steps over zeros, lines each reference's first nonzero sample up with the one it
// stopped at, and after a match jumps past the whole waveform.
struct reference {
    cue c;
    int volume;
    std::vector<int16_t> pcm;
    size_t first = 0;  // its first sound
};

bool matches(const std::vector<int16_t>& out, size_t at, const reference& r)
{
    // A cue cut off by the end of the recording does not match.
    if (at + r.pcm.size() > out.size())
        return false;
    for (size_t i = 0; i < r.pcm.size(); i++)
        if (std::abs(out[at + i] - r.pcm[i]) > 1)
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: cue_scan FILE RATE VOLUME...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd last byte is dropped; pairs are read low byte first.
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); i++)
        out[i] = static_cast<int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    int rate = std::atoi(argv[2]);
    std::vector<reference> refs;
    for (int a = 3; a < argc; a++)
        for (int c = 0; c < cue_count; c++) {
            reference r {static_cast<cue>(c), std::atoi(argv[a]), {}, 0};
            r.pcm = cue_pcm16(r.c, rate, r.volume);
            while (r.first < r.pcm.size() && r.pcm[r.first] == 0)
                r.first++;
            refs.push_back(r);
        }
    size_t p = 0;
    while (p < out.size()) {
        if (out[p] == 0) {
            p++;
            continue;
        }
        const reference* found = nullptr;
        // The first match wins, in the order of the volumes given. The test on p keeps the
        // unsigned subtraction from wrapping.
        for (const reference& r : refs)
            if (p >= r.first && matches(out, p - r.first, r)) {
                found = &r;
                break;
            }
        if (!found) {
            std::printf("unknown %zu\n", p);
            // One report covers the samples up to the next zero.
            while (p < out.size() && out[p] != 0)
                p++;
            continue;
        }
        std::printf("%s %d\n", cue_name(found->c), found->volume);
        // With p 1003, first 3 and 500 samples, the cue began at 1000 and the scan resumes at
        // 1500.
        p = p - found->first + found->pcm.size();
    }
    return 0;
}
