// Shared by the save-game tests: drawn texts as plain records.
#pragma once
#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct drawn {
    int x, y, colour, size;
    std::string text;
};

// The "text" lines of a transcript, unquoted.
inline std::vector<drawn> texts_of(const std::string& transcript)
{
    std::vector<drawn> out;
    for (const event& e : read_transcript(transcript))
        if (e.kind == event::text)
            out.push_back({e.x, e.y, e.colour, e.size, e.str});
    return out;
}
