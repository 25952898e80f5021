// What each system gives the shared flags (program_flags.cpp): one source
// file per system (program_flags_posix.cpp, program_flags_win32.cpp), chosen
// by the build.
#pragma once
#include <string>

// The --saves line of the help, as the system names its folders.
extern const char saves_flag_help[];
// How to give --saves a default folder where none is found.
extern const char no_saves_folder_hint[];
// false with the reason when the system would change or refuse the name
// (Windows drops dots and spaces at a name's end).
bool folder_name_acceptable(const std::string& dir, std::string& why);
// Whether the game can make and remove files in dir ("": the current
// directory); false with the reason.
bool folder_writable(const std::string& dir, std::string& why);
