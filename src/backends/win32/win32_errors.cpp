// Start-up errors where no console shows stderr (the game started from the
// Start menu or Explorer): what the checks write there is caught in a
// temporary file and shown in a message box as well.
#include "backends/win32/win32_window.h"
#include "platform/textfile.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

HANDLE caught = INVALID_HANDLE_VALUE;  // the temporary stderr goes to, while caught

// A handle someone reads: a console, a file or a pipe a script redirected.
bool readable(HANDLE h)
{
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// The C library marks a stderr that had no handle at start (-2) and never
// looks at its descriptor again: it is pointed back at descriptor 2.
bool stream_on_fd_2()
{
#ifdef _UCRT
    return _fileno(stderr) == 2;
#else
    if (_fileno(stderr) < 0)
        stderr->_file = 2;
    return _fileno(stderr) == 2;
#endif
}

}  // namespace

bool stderr_is_read() { return readable(GetStdHandle(STD_ERROR_HANDLE)); }

void catch_stderr()
{
    if (caught != INVALID_HANDLE_VALUE)
        return;
    wchar_t folder[MAX_PATH + 1], path[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"pkr", 0, path))
        return;
    // Gone when closed, whatever happens to the program.
    caught = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                         nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (caught == INVALID_HANDLE_VALUE)
        return;
    HANDLE dup = INVALID_HANDLE_VALUE;
    HANDLE self = GetCurrentProcess();
    int fd = -1;
    if (DuplicateHandle(self, caught, self, &dup, 0, FALSE, DUPLICATE_SAME_ACCESS))
        fd = _open_osfhandle(reinterpret_cast<intptr_t>(dup), _O_WRONLY | _O_BINARY);
    if (fd < 0 || _dup2(fd, 2) != 0 || !stream_on_fd_2()) {
        if (fd >= 0)
            _close(fd);
        else if (dup != INVALID_HANDLE_VALUE)
            CloseHandle(dup);
        CloseHandle(caught);
        caught = INVALID_HANDLE_VALUE;
        return;
    }
    _close(fd);
    std::clearerr(stderr);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

std::string caught_stderr()
{
    std::string text;
    if (caught == INVALID_HANDLE_VALUE)
        return text;
    std::fflush(stderr);
    LARGE_INTEGER start {};
    SetFilePointerEx(caught, start, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    // A message box shows a few lines: the first 16 KB are plenty.
    while (text.size() < 16384 && ReadFile(caught, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

void show_startup_error(const std::string& text)
{
    log_line(("message " + text.substr(0, text.find('\n'))).c_str());
    if (caught == INVALID_HANDLE_VALUE)
        return;  // a console or a script reads stderr
    std::wstring wide = text_wide(text.empty() ? "Poker could not start." : text.c_str());
    MessageBoxW(nullptr, wide.c_str(), L"Poker", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
