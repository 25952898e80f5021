// The flags both programs share: --saves [DIR], --help and --version. Each
// program's main hands them every argument; what is left is its own.
#pragma once
#include <string>

struct program_info {
    const char* name;            // "poker" or "poker-headless"
    const char* usage;           // the usage line(s), without "usage: " and without a final newline
    const char* help;            // what the program's own flags do, printed after the shared ones
    const char* keys = nullptr;  // printed last by --help: the window's own keys
};

enum class flag_result {
    not_mine,   // not a shared flag: the caller reads it
    taken,      // read (with its value, if it had one); i points at its last word
    exit_ok,    // --help or --version was answered: exit 0
    exit_error  // a message went to stderr: exit 2
};

// Reads argv[i] if it is a shared flag. --saves may take the next word as its
// folder (when that word is not a flag), so i may move on by one.
flag_result take_shared_flag(const program_info& info, int argc, char** argv, int& i);

// After every flag is read: false (with the reason on stderr; exit 2) when
// the saves folder, the current directory without --saves, cannot be written.
bool saves_folder_ready(const program_info& info);

// Prints "NAME: why" and the usage to stderr; returns 2, the exit status.
int usage_error(const program_info& info, const std::string& why);

// Where --saves with no folder keeps the games: $XDG_DATA_HOME/poker, by
// default ~/.local/share/poker. Empty when neither variable gives a folder.
std::string default_saves_folder();

// $XDG_CONFIG_HOME/poker (default ~/.config/poker), where the window keeps
// its size; empty when neither variable gives a folder. Not created here.
std::string config_folder();

// Creates dir and its missing parents (mode 0755 less the umask); false with
// the reason when it cannot, or when the path is there but is no folder.
bool make_folders(const std::string& dir, std::string& why);
