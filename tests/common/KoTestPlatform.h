#pragma once

// What the tests do differently on Linux and Windows, each in one place.

#include "platform/KoPlatform.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <tlhelp32.h>
#else
 #include <csignal>
 #include <sys/resource.h>
 #include <sys/stat.h>
#endif

/** The file system's number for the file (its inode, or Windows' file index): it changes
    when a new file replaces the old under the same name. 0 when the file cannot be read. */
inline std::uint64_t koFileIdentity (const std::string& path)
{
#if defined (_WIN32)
    const HANDLE file = CreateFileA (path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle (file, &info);

    if (file != INVALID_HANDLE_VALUE)
        CloseHandle (file);

    return ok ? ((std::uint64_t) info.nFileIndexHigh << 32) | info.nFileIndexLow : 0;
#else
    struct stat info {};
    return ::stat (path.c_str(), &info) == 0 ? (std::uint64_t) info.st_ino : 0;
#endif
}

/** The id of a process other than this one that is running. */
inline int koOtherLiveProcessId()
{
#if defined (_WIN32)
    const HANDLE snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry {};
    entry.dwSize = sizeof (entry);
    int found = 0;

    for (bool more = Process32First (snapshot, &entry); more && found == 0; more = Process32Next (snapshot, &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId())
            found = (int) entry.th32ProcessID;

    CloseHandle (snapshot);
    return found;
#else
    return 1;
#endif
}

/** Makes every rewrite of the target file fail while it lives. On Linux a file-size limit
    of 64 bytes stands in for a full disk (the temporary file cannot be written); on Windows
    a reader holds the target open without sharing it (the replace is refused until the
    writer gives up). */
class KoScopedWriteFailure
{
public:
    explicit KoScopedWriteFailure (const std::string& target)
    {
#if defined (_WIN32)
        reader = CreateFileA (target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        active = reader != INVALID_HANDLE_VALUE;
#else
        (void) target;
        oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        active = getrlimit (RLIMIT_FSIZE, &old) == 0;
        rlimit small = old;
        small.rlim_cur = 64;
        active = active && setrlimit (RLIMIT_FSIZE, &small) == 0;
#endif
    }

    ~KoScopedWriteFailure()
    {
#if defined (_WIN32)
        if (active)
            CloseHandle (reader);
#else
        setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, oldHandler);
#endif
    }

    bool isActive() const noexcept   { return active; }

    KoScopedWriteFailure (const KoScopedWriteFailure&) = delete;
    KoScopedWriteFailure& operator= (const KoScopedWriteFailure&) = delete;

private:
    bool active = false;
#if defined (_WIN32)
    HANDLE reader = INVALID_HANDLE_VALUE;
#else
    rlimit old {};
    void (*oldHandler) (int) = SIG_DFL;
#endif
};

/** Puts a locale with decimal commas in force for the whole process (built into the
    scratch folder where the system needs that); false when the system cannot have one. */
inline bool koUseDecimalCommaLocale (const std::string& scratchFolder)
{
#if defined (_WIN32)
    (void) scratchFolder;
    return std::setlocale (LC_ALL, "German_Germany.1252") != nullptr;
#else
    const auto command = "localedef -i de_DE -f UTF-8 '" + scratchFolder + "/de_DE.UTF-8' >/dev/null 2>&1";

    if (std::system (command.c_str()) != 0)
        return false;

    // Built, so it must take: the caller's check of a formatted number shows whether it did.
    KoPlatform::setEnvironment ("LOCPATH", scratchFolder);
    std::setlocale (LC_ALL, "de_DE.UTF-8");
    return true;
#endif
}
