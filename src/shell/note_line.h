// The note line: one line of text outside the picture for a few seconds, for
// the game's notices (a save that failed) and the window's own words ("Scan
// lines need a larger window").
#pragma once
#include <string>

constexpr long note_shown_ms = 4000;

class note_line {
public:
    // Shows text from now_ms on (replacing any note).
    void show(const std::string& text, long now_ms);
    // The text to show at now_ms; empty when none.
    const std::string& text_at(long now_ms);
    // The note changed (shown or run out) since the last drawn().
    bool stale(long now_ms);
    void drawn(long now_ms);

private:
    std::string text_, empty_;
    long since = 0, drawn_at = -1;
    bool drawn_with_text = false;
};
