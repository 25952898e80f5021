// The note line's text and its few seconds.
#include "shell/note_line.h"

// Keeps one note with its start time, drops it lazily when a query finds it expired, and compares
// it with what drawn() last recorded to tell whether the line has changed.
void note_line::show(const std::string& text, long now_ms)
{
    text_ = text;
    since = now_ms;
}

const std::string& note_line::text_at(long now_ms)
{
    if (!text_.empty() && now_ms - since >= note_shown_ms)
        text_.clear();
    return text_.empty() ? empty_ : text_;
}

bool note_line::stale(long now_ms)
{
    bool with_text = !text_at(now_ms).empty();
    return with_text != drawn_with_text || (with_text && drawn_at != since);
}

void note_line::drawn(long now_ms)
{
    drawn_with_text = !text_at(now_ms).empty();
    drawn_at = since;
}
