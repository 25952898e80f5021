// What each system gives the shared text-file code: one source file per
// system (textfile_posix.cpp, textfile_flock.cpp, textfile_web.cpp,
// textfile_win32.cpp), chosen by the build. Not seen outside the platform.
#pragma once
#include "platform/textfile.h"

#include <cstdint>
#include <cstdio>
#include <string>

// True when a name is a place of its own rather than one inside the folder.
bool sys_is_own_place(const char* name);
// The folder's name without separators at its end (a root stays one).
void sys_trim_folder(std::string& folder);
// Mixed into the temporaries' names, so two copies never draw the same.
std::uint64_t sys_process_bits();

// A regular file opened for reading; null for anything else. Never blocks.
std::FILE* sys_open_read(const char* path);
// A new file opened exclusively for writing, never through a link: false
// with sys_name_taken() saying whether the name was already there.
bool sys_open_new(text_out& out, const char* path);
bool sys_name_taken();
// The file's bytes on the disk before it may take an old file's place.
bool sys_sync(std::FILE* file);
// Puts from in to's place in one step, the entry on the disk.
bool sys_replace(const char* from, const char* to);
void sys_remove(const char* path);

// One try at holding the folder (empty: the current directory) against the
// other copies of the game. busy: held by another, try again; failed: it
// cannot be held, and text_note_failure has said why.
enum class sys_lock { held, busy, failed };
sys_lock sys_try_lock(const std::string& folder);
void sys_unlock();

// What the player is told of a failure; the shared code keeps the last.
void text_note_failure(const char* why);
// The words for a failed file call's error number.
const char* text_words_for_errno(int error);
