// Text files in the current directory (or the saves folder named on the
// command line) with CR LF line ends, as the old text-mode streams wrote
// them. Reads drop every carriage return.
#pragma once
#include <cstdio>
#ifdef _WIN32
#include <string>
// Windows: every name here is UTF-8; these convert for the system's calls.
std::wstring text_wide(const char* utf8);
std::string text_utf8(const wchar_t* wide);
#endif

// Every name below is then taken inside dir; empty or null: the current
// directory again. Set once at start-up, before the game runs.
void text_set_folder(const char* dir);

struct text_in {
    std::FILE* file = nullptr;
};
// Room for a file's name with its folder, and for the temporary beside it.
constexpr int text_path_size = 4096;

struct text_out {
    std::FILE* file = nullptr;
    bool failed = false;
    bool crlf = true;  // false: each '\n' goes out as it is (files of this program's own)
    char temporary[text_path_size] = "";  // while replacing: the fresh file being written
    char target[text_path_size] = "";     // while replacing: the name it will take
};

// Open for reading; false (and nothing to close) when the open failed. Never
// blocks, and anything but a regular file (a folder, a FIFO, a device) counts
// as a file that cannot be opened.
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

// Writes the text; each '\n' in it goes out as "\r\n" (unless crlf is off).
void text_write(text_out& out, const char* s);
// Flushes to the disk and closes; false if any write, the flush or the close failed.
bool text_close(text_out& out);

// Holds the folder's files for the deciding part of a save, against every
// other copy of the game that shares them (another process on the same
// folder, another tab of the page); false when they cannot be held. Pairs
// with text_unlock_folder; never held across a key wait.
// brief: for reads that would rather go unheld than wait (a fraction of a
// second at most).
bool text_lock_folder(bool brief = false);
void text_unlock_folder();

// Why the last open for replacing, commit or lock failed, in words a player
// can act on ("the folder cannot be written"); "" when nothing failed since
// text_clear_failure.
const char* text_failure();
void text_clear_failure();

// Replacing a file whole: the text goes to a new temporary file with a fresh
// name in the same folder, and text_commit puts it in name's place in one step.
bool text_open_replace(text_out& out, const char* name);
// Closes the temporary, renames it over the target and syncs the folder. On any
// failure the temporary is removed and the old file stays as it was: false.
bool text_commit(text_out& out);
