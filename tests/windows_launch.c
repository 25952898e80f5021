/* Starts a Windows program as Explorer or a Start-menu entry does: no console
   to attach to and no standard handles. Waits for it and exits with its exit
   status. Usage: windows_launch.exe PROGRAM [ARGUMENTS...] */
#include <windows.h>

#include <stdio.h>

int wmain(void)
{
    /* The command line after this program's own name, as it was given. */
    wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        line++;
        while (*line && *line != L'"')
            line++;
        if (*line)
            line++;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            line++;
    }
    while (*line == L' ' || *line == L'\t')
        line++;
    if (!*line) {
        fprintf(stderr, "usage: windows_launch PROGRAM [ARGUMENTS...]\n");
        return 125;
    }
    FreeConsole();
    STARTUPINFOW si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 126;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 127;
    GetExitCodeProcess(pi.hProcess, &status);
    return (int)status;
}
