// Runs a Windows program for the wine runner (wine-run.sh), waits for it and ends with the
// exit code that Windows recorded for it: the one it passed to ExitProcess or returned from
// main, or the code of the exception that ended it. The code is also written, in decimal, to
// the file that KO_WINE_EXIT_CODE_FILE names, before this program ends: the wineserver kills
// a process whose Unix side is still exiting about a second after its last thread ended, and
// wine's status then says SIGKILL whatever the program returned; the file still holds it.
//
//   KO_WINE_EXIT_CODE_FILE=<file> wine wine-launcher.exe <program> [arguments...]
//
// The program's command line is this one's after its own name, as wine wrote it. The program
// runs in a job that ends it when this process ends, however that comes (the runner ending it
// on a stack overflow, or CTest on a timeout); the processes it starts itself (wine's desktop
// and services, which other programs share) stay out of the job.

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
const wchar_t* const exitCodeVariable = L"KO_WINE_EXIT_CODE_FILE";

// This process's command line after its own name, which is read as Windows reads a program's
// name: up to the closing quote when it starts with one, else up to the first blank.
std::wstring programCommandLine()
{
    const wchar_t* rest = GetCommandLineW();

    if (*rest == L'"')
    {
        for (++rest; *rest != 0 && *rest != L'"'; ++rest) {}
        if (*rest == L'"') ++rest;
    }
    else
    {
        for (; *rest != 0 && *rest != L' ' && *rest != L'\t'; ++rest) {}
    }

    for (; *rest == L' ' || *rest == L'\t'; ++rest) {}
    return rest;
}

std::wstring environmentVariable (const wchar_t* name)
{
    std::wstring value (GetEnvironmentVariableW (name, nullptr, 0), L'\0');
    value.resize (GetEnvironmentVariableW (name, value.data(), (DWORD) value.size()));
    return value;
}

bool writeExitCode (const std::wstring& file, DWORD code)
{
    const HANDLE handle = CreateFileW (file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    char text[16];
    const int length = std::snprintf (text, sizeof (text), "%lu\n", (unsigned long) code);
    DWORD written = 0;
    const bool ok = WriteFile (handle, text, (DWORD) length, &written, nullptr) && written == (DWORD) length;
    return CloseHandle (handle) && ok;
}
} // namespace

int main()
{
    const std::wstring exitCodeFile = environmentVariable (exitCodeVariable);
    std::wstring commandLine = programCommandLine();

    if (exitCodeFile.empty() || commandLine.empty())
    {
        std::fprintf (stderr, "usage: KO_WINE_EXIT_CODE_FILE=<file> wine-launcher <program> [arguments...]\n");
        return 2;
    }

    SetEnvironmentVariableW (exitCodeVariable, nullptr);

    const HANDLE job = CreateJobObjectW (nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;

    if (job == nullptr || ! SetInformationJobObject (job, JobObjectExtendedLimitInformation, &limits, sizeof (limits)))
    {
        std::fprintf (stderr, "wine-launcher: no job for the program (error %lu)\n", GetLastError());
        return 125;
    }

    // Started suspended, so that it is in the job before it can start anything.
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION program {};

    if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &program))
    {
        std::fprintf (stderr, "wine-launcher: cannot start %ls (error %lu)\n", commandLine.c_str(), GetLastError());
        return 127;
    }

    if (! AssignProcessToJobObject (job, program.hProcess))
    {
        std::fprintf (stderr, "wine-launcher: cannot put the program in its job (error %lu)\n", GetLastError());
        TerminateProcess (program.hProcess, 125);
        return 125;
    }

    ResumeThread (program.hThread);
    WaitForSingleObject (program.hProcess, INFINITE);

    DWORD code = 0;
    GetExitCodeProcess (program.hProcess, &code);

    if (! writeExitCode (exitCodeFile, code))
        std::fprintf (stderr, "wine-launcher: cannot write the exit code %lu to %ls (error %lu)\n", code, exitCodeFile.c_str(), GetLastError());

    return (int) code;
}
