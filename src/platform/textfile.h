// Text files in the current directory (or the saves folder named on the
// command line) with CR LF line ends, as the old text-mode streams wrote
// them. Reads drop every carriage return.
#pragma once
#include <cstdio>

// Every name below is then taken inside dir; empty or null: the current
// directory again. Set once at start-up, before the game runs.
void text_set_folder(const char* dir);

struct text_in {
    std::FILE* file = nullptr;
};
struct text_out {
    std::FILE* file = nullptr;
    bool failed = false;
};

// Open for reading; false (and nothing to close) when the open failed.
bool text_open_read(text_in& in, const char* name);
// Next character with carriage returns dropped, or -1 at the end.
int text_getc(text_in& in);
// The next character without consuming it, or -1 at the end.
int text_peek(text_in& in);
// Reads at most max_chars characters into buf, stopping before a line end
// (which stays unread). buf always ends with a terminator; returns the count.
int text_read_field(text_in& in, char* buf, int max_chars);
// Skips up to max_chars characters, through the line end if reached.
void text_skip_line(text_in& in, int max_chars);
void text_close(text_in& in);

// Open for writing (create or truncate); false when the open failed.
bool text_open_write(text_out& out, const char* name);
// Writes the text; each '\n' in it goes out as "\r\n".
void text_write(text_out& out, const char* s);
// Flushes and closes; false if any write or the close failed.
bool text_close(text_out& out);

// Renames a finished file over name in one step; on failure removes tmp and
// returns false, so the old file stays as it was.
bool text_replace(const char* tmp, const char* name);
// Removes a file (a temporary one given up on).
void text_remove(const char* name);
