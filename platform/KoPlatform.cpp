#include "platform/KoPlatform.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>

#if defined (_WIN32)
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <shellapi.h>
 #include <cstdlib>
#else
 #include <cerrno>
 #include <climits>
 #include <cstdlib>
 #include <cstring>
 #include <dlfcn.h>
 #include <fcntl.h>
 #include <signal.h>
 #include <spawn.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <sys/wait.h>
 #include <unistd.h>

extern char** environ;
#endif

namespace KoPlatform
{
namespace
{
    void sleepMs (int ms)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (ms));
    }

    // Calls attempt() until it says done or it says not to retry or the time is up, giving
    // up the processor after each of the first quickTries tries and sleeping pauseMs after
    // each later one; the result of the last try.
    template <typename Attempt>
    bool retryFor (int timeoutMs, int pauseMs, int quickTries, Attempt&& attempt)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        for (int tries = 1;; ++tries)
        {
            bool retry = false;

            if (attempt (retry))
                return true;

            if (! retry || std::chrono::steady_clock::now() >= deadline)
                return false;

            if (tries <= quickTries)
                std::this_thread::yield();
            else
                sleepMs (pauseMs);
        }
    }
}

#if defined (_WIN32)
namespace
{
    std::wstring wide (const std::string& text)
    {
        if (text.empty())
            return {};

        const int length = MultiByteToWideChar (CP_UTF8, 0, text.data(), (int) text.size(), nullptr, 0);
        std::wstring result ((size_t) length, L'\0');
        MultiByteToWideChar (CP_UTF8, 0, text.data(), (int) text.size(), result.data(), length);
        return result;
    }

    std::string utf8 (const std::wstring& text)
    {
        if (text.empty())
            return {};

        const int length = WideCharToMultiByte (CP_UTF8, 0, text.data(), (int) text.size(), nullptr, 0, nullptr, nullptr);
        std::string result ((size_t) length, '\0');
        WideCharToMultiByte (CP_UTF8, 0, text.data(), (int) text.size(), result.data(), length, nullptr, nullptr);
        return result;
    }

    std::string systemErrorText (DWORD code)
    {
        wchar_t* text = nullptr;
        FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                        nullptr, code, 0, reinterpret_cast<wchar_t*> (&text), 0, nullptr);
        std::wstring message = text != nullptr ? text : L"";
        LocalFree (text);

        while (! message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
            message.pop_back();

        return message.empty() ? "error " + std::to_string ((unsigned long) code) : utf8 (message);
    }

    HANDLE asHandle (std::intptr_t h)   { return reinterpret_cast<HANDLE> (h); }

    // Characters for unique names.
    std::string randomSuffix()
    {
        static std::mt19937 generator { std::random_device{}() ^ (unsigned) currentProcessId() };
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::uniform_int_distribution<int> pick (0, (int) sizeof (letters) - 2);
        std::string suffix (8, 'x');

        for (auto& c : suffix)
            c = letters[pick (generator)];

        return suffix;
    }
}

FileLock::FileLock (const std::string& path, int timeoutMs)
    : handle (reinterpret_cast<std::intptr_t> (INVALID_HANDLE_VALUE))
{
    // Every open of the file is a handle of its own, and a byte-range lock through one
    // handle excludes the others, in this process as in any other.
    const HANDLE file = CreateFileW (wide (path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return;

    const bool locked = retryFor (timeoutMs, 2, 0, [file] (bool& retry)
    {
        OVERLAPPED at {};

        if (LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return true;

        retry = GetLastError() == ERROR_LOCK_VIOLATION;
        return false;
    });

    if (locked)
        handle = reinterpret_cast<std::intptr_t> (file);
    else
        CloseHandle (file);
}

FileLock::~FileLock()
{
    if (isLocked())
    {
        OVERLAPPED at {};
        UnlockFileEx (asHandle (handle), 0, 1, 0, &at);
        CloseHandle (asHandle (handle));
    }
}

bool FileLock::isLocked() const noexcept
{
    return asHandle (handle) != INVALID_HANDLE_VALUE;
}

NewFileResult writeNewFile (const std::string& path, const void* data, std::size_t size)
{
    const auto name = wide (path);
    const HANDLE file = CreateFileW (name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? NewFileResult::alreadyExists
                                                                                              : NewFileResult::failed;

    auto* bytes = static_cast<const char*> (data);
    bool ok = true;

    while (ok && size > 0)
    {
        DWORD written = 0;
        const auto chunk = (DWORD) std::min<std::size_t> (size, 1u << 30);
        ok = WriteFile (file, bytes, chunk, &written, nullptr) && written > 0;
        bytes += written;
        size -= written;
    }

    ok = ok && FlushFileBuffers (file);
    ok = CloseHandle (file) && ok;

    if (! ok)
        DeleteFileW (name.c_str());

    return ok ? NewFileResult::written : NewFileResult::failed;
}

namespace
{
    // Whether a replace refused with ERROR_ACCESS_DENIED may pass when tried again. Windows
    // gives that error for a target that another handle holds without sharing its deletion,
    // which passes, but also for one whose permissions deny us its deletion, which does not.
    // Opening the target for deletion tells them apart: a sharing violation is a holder, a
    // refusal the permissions.
    bool accessDeniedMayPass (const std::wstring& target)
    {
        const HANDLE file = CreateFileW (target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (file == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_SHARING_VIOLATION;

        CloseHandle (file);
        return true;   // free now: the holder has let go
    }
}

ReadResult readFileStart (const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();

    // Shared as the framework's file streams share a file they read.
    const HANDLE file = CreateFileW (wide (path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);

    // A folder is refused here (it opens only with FILE_FLAG_BACKUP_SEMANTICS).
    if (file == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::missing : ReadResult::unreadable;
    }

    // A pipe or a device is no file on a disk.
    bool ok = GetFileType (file) == FILE_TYPE_DISK;
    char buffer[16384];

    while (ok && bytes.size() < maxBytes)
    {
        DWORD got = 0;
        ok = ReadFile (file, buffer, (DWORD) std::min (sizeof (buffer), maxBytes - bytes.size()), &got, nullptr) != 0;

        if (! ok || got == 0)
            break;

        bytes.append (buffer, got);
    }

    CloseHandle (file);

    if (! ok)
        bytes.clear();

    return ok ? ReadResult::read : ReadResult::unreadable;
}

bool isReadOnly (const std::string& path)
{
    const auto attributes = GetFileAttributesW (wide (path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

ReplaceResult replaceFile (const std::string& source, const std::string& target, int retryMs)
{
    const auto from = wide (source), to = wide (target);

    // Windows refuses to replace a read-only file (with ERROR_ACCESS_DENIED); wine replaces
    // it. Told first, it is refused alike on both, and at once.
    if (isReadOnly (target))
        return ReplaceResult::refused;

    bool lasting = false;

    // A reader that has the target open (without sharing delete access, as the
    // framework's file streams open files) makes the replace fail for as long as it reads,
    // which for our files is well under a millisecond: the first tries only yield.
    const bool replaced = retryFor (retryMs, 1, 100, [&] (bool& retry)
    {
        if (MoveFileExW (from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;

        const auto error = GetLastError();
        retry = error == ERROR_SHARING_VIOLATION || (error == ERROR_ACCESS_DENIED && accessDeniedMayPass (to));
        lasting = ! retry;
        return false;
    });

    return replaced ? ReplaceResult::replaced : lasting ? ReplaceResult::refused : ReplaceResult::busy;
}

bool removeFile (const std::string& path)
{
    return DeleteFileW (wide (path).c_str()) != 0;
}

std::string lastErrorText()
{
    return systemErrorText (GetLastError());
}

std::int64_t modificationTimeMs (const std::string& path)
{
    // Asked by name, Windows gives a symbolic link's own time. The handle of a file opened
    // by name is that of the file at the end of the links; opened for its attributes only,
    // no other program's sharing refuses it.
    const HANDLE file = CreateFileW (wide (path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return 0;

    BY_HANDLE_FILE_INFORMATION data {};
    const bool known = GetFileInformationByHandle (file, &data) != 0;
    CloseHandle (file);

    if (! known)
        return 0;

    // 100-nanosecond steps since 1601.
    const auto steps = ((std::int64_t) data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    constexpr std::int64_t stepsTo1970 = 116444736000000000LL;
    return (steps - stepsTo1970 + 9999) / 10000;
}

std::string resolveLinks (const std::string& path)
{
    const auto name = wide (path);
    const auto attributes = GetFileAttributesW (name.c_str());

    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;

    // Opened without any access, the handle is that of the file at the end of the links.
    const HANDLE file = CreateFileW (name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return path;

    std::wstring target (MAX_PATH, L'\0');
    auto length = GetFinalPathNameByHandleW (file, target.data(), (DWORD) target.size(), FILE_NAME_NORMALIZED);

    if (length >= target.size())
    {
        target.resize (length + 1);
        length = GetFinalPathNameByHandleW (file, target.data(), (DWORD) target.size(), FILE_NAME_NORMALIZED);
    }

    CloseHandle (file);

    if (length == 0 || length >= target.size())
        return path;

    target.resize (length);

    // "\\?\C:\..." and "\\?\UNC\server\..." as ordinary paths.
    if (target.rfind (L"\\\\?\\UNC\\", 0) == 0)
        target = L"\\\\" + target.substr (8);
    else if (target.rfind (L"\\\\?\\", 0) == 0)
        target = target.substr (4);

    return utf8 (target);
}

void openExternally (const std::string& pathOrUrl)
{
    // The shell opens the folder in the file manager and the address in the browser; it is
    // given the path or address as the document, no command line is built from it.
    ShellExecuteW (nullptr, nullptr, wide (pathOrUrl).c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

int currentProcessId()
{
    return (int) GetCurrentProcessId();
}

bool processIsGone (int processId)
{
    const HANDLE process = OpenProcess (SYNCHRONIZE, FALSE, (DWORD) processId);

    if (process == nullptr)
        return GetLastError() == ERROR_INVALID_PARAMETER;

    const bool exited = WaitForSingleObject (process, 0) == WAIT_OBJECT_0;
    CloseHandle (process);
    return exited;
}

void* loadLibrary (const std::string& path, std::string& error)
{
    // A bare file name would be searched for along the system's paths; a host means the file.
    // LoadLibrary asks for backslashes in a path, not forward slashes.
    auto file = path.find_first_of ("/\\") == std::string::npos ? ".\\" + path : path;
    std::replace (file.begin(), file.end(), '/', '\\');
    const HMODULE library = LoadLibraryW (wide (file).c_str());

    if (library == nullptr)
        error = lastErrorText();

    return reinterpret_cast<void*> (library);
}

void* findSymbol (void* library, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name));
}

void freeLibrary (void* library)
{
    FreeLibrary (static_cast<HMODULE> (library));
}

void dispatchWindowMessages()
{
    MSG message;

    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

bool isLocalDisplay (const std::string&)
{
    return false;
}

void prepareWindowSystem()
{
}

std::string getEnvironment (const char* name)
{
    const auto key = wide (name);
    const auto length = GetEnvironmentVariableW (key.c_str(), nullptr, 0);

    if (length == 0)
        return {};

    std::wstring value (length, L'\0');
    value.resize (GetEnvironmentVariableW (key.c_str(), value.data(), length));
    return utf8 (value);
}

void setEnvironment (const char* name, const std::string& value)
{
    // Both the system's copy (other libraries, child processes) and the C runtime's
    // (getenv) of the environment.
    SetEnvironmentVariableW (wide (name).c_str(), value.empty() ? nullptr : wide (value).c_str());
    _wputenv ((wide (name) + L"=" + wide (value)).c_str());
}

std::string makeUniqueFolder (const std::string& prefix)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto path = prefix + randomSuffix();

        if (CreateDirectoryW (wide (path).c_str(), nullptr))
            return path;

        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }

    return {};
}

#else

FileLock::FileLock (const std::string& path, int timeoutMs)
    : handle (-1)
{
    // flock() locks belong to the open file description, so two opens in one process
    // exclude each other as two processes do.
    const int fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    if (fd < 0)
        return;

    const bool locked = retryFor (timeoutMs, 2, 0, [fd] (bool& retry)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            return true;

        retry = errno == EWOULDBLOCK || errno == EINTR;
        return false;
    });

    if (locked)
        handle = fd;
    else
        ::close (fd);
}

FileLock::~FileLock()
{
    if (isLocked())
    {
        ::flock ((int) handle, LOCK_UN);
        ::close ((int) handle);
    }
}

bool FileLock::isLocked() const noexcept
{
    return handle >= 0;
}

NewFileResult writeNewFile (const std::string& path, const void* data, std::size_t size)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (fd < 0)
        return errno == EEXIST ? NewFileResult::alreadyExists : NewFileResult::failed;

    auto* bytes = static_cast<const char*> (data);
    bool ok = true;

    while (ok && size > 0)
    {
        const auto written = ::write (fd, bytes, size);

        if (written < 0)
        {
            ok = errno == EINTR;
            continue;
        }

        bytes += written;
        size -= (std::size_t) written;
    }

    ok = ok && ::fsync (fd) == 0;
    ok = ::close (fd) == 0 && ok;

    if (! ok)
        ::unlink (path.c_str());

    return ok ? NewFileResult::written : NewFileResult::failed;
}

ReadResult readFileStart (const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();

    // Told before anything is opened: opening a pipe waits for a writer, opening a device
    // may set it going.
    struct stat status {};

    if (::stat (path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::unreadable;

    if (! S_ISREG (status.st_mode))
        return ReadResult::unreadable;

    // Without waiting, should a pipe have taken the file's place since.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return errno == ENOENT ? ReadResult::missing : ReadResult::unreadable;

    bool ok = ::fstat (fd, &status) == 0 && S_ISREG (status.st_mode);
    char buffer[16384];

    while (ok && bytes.size() < maxBytes)
    {
        const auto got = ::read (fd, buffer, std::min (sizeof (buffer), maxBytes - bytes.size()));

        if (got < 0)
            ok = errno == EINTR;
        else if (got == 0)
            break;
        else
            bytes.append (buffer, (std::size_t) got);
    }

    ::close (fd);

    if (! ok)
        bytes.clear();

    return ok ? ReadResult::read : ReadResult::unreadable;
}

bool isReadOnly (const std::string& path)
{
    struct stat status {};

    return ::stat (path.c_str(), &status) == 0 && S_ISREG (status.st_mode)
        && ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::faccessat (AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0);
}

ReplaceResult replaceFile (const std::string& source, const std::string& target, int)
{
    // rename() replaces a file whatever its permissions, so a read-only target is refused
    // here, as Windows refuses one with its read-only flag.
    if (isReadOnly (target))
    {
        errno = EACCES;
        return ReplaceResult::refused;
    }

    // rename() replaces the target in one step, whoever has it open: nothing passes by waiting.
    return ::rename (source.c_str(), target.c_str()) == 0 ? ReplaceResult::replaced : ReplaceResult::refused;
}

std::string lastErrorText()
{
    return std::strerror (errno);
}

std::int64_t modificationTimeMs (const std::string& path)
{
    struct stat status {};

    if (::stat (path.c_str(), &status) != 0)
        return 0;

    return (std::int64_t) status.st_mtim.tv_sec * 1000 + (status.st_mtim.tv_nsec + 999999) / 1000000;
}

std::string resolveLinks (const std::string& path)
{
    // Follows the links one by one (a relative link is relative to its own folder), as the
    // system does, up to the system's own limit of links in a row.
    std::string current = path;

    for (int links = 0; links < 40; ++links)
    {
        struct stat status {};

        if (::lstat (current.c_str(), &status) != 0 || ! S_ISLNK (status.st_mode))
            return current;

        std::string target ((size_t) PATH_MAX, '\0');
        const auto length = ::readlink (current.c_str(), target.data(), target.size());

        if (length <= 0 || (size_t) length >= target.size())
            return path;

        target.resize ((size_t) length);

        if (target.front() != '/')
        {
            const auto slash = current.rfind ('/');
            target = (slash == std::string::npos ? std::string() : current.substr (0, slash + 1)) + target;
        }

        current = target;
    }

    return path;
}

bool removeFile (const std::string& path)
{
    return ::unlink (path.c_str()) == 0;
}

void openExternally (const std::string& pathOrUrl)
{
    // The desktop's opener gets the path or address as its one argument; no shell reads it.
    // "setsid -f" starts it in a process of its own and returns at once, so the opener is
    // never a child of the host: nothing is left to wait for, however long it runs. Its
    // output goes nowhere.
    std::string arguments[] = { "setsid", "-f", "xdg-open", pathOrUrl };
    char* argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    const bool started = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy (&actions);

    if (started)
        while (::waitpid (pid, nullptr, 0) < 0 && errno == EINTR) {}
}

int currentProcessId()
{
    return (int) ::getpid();
}

bool processIsGone (int processId)
{
    return ::kill ((pid_t) processId, 0) != 0 && errno == ESRCH;
}

void* loadLibrary (const std::string& path, std::string& error)
{
    // dlopen() searches the library path for a bare file name; a host means the file.
    const auto file = path.find ('/') == std::string::npos ? "./" + path : path;
    void* library = ::dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        // dlerror() usually starts with the path itself.
        const char* text = ::dlerror();
        error = text != nullptr ? text : "";
        error = error.rfind (file + ": ", 0) == 0 ? error.substr (file.size() + 2) : error;
    }

    return library;
}

void* findSymbol (void* library, const char* name)
{
    ::dlerror();
    return ::dlsym (library, name);
}

void freeLibrary (void* library)
{
    ::dlclose (library);
}

void dispatchWindowMessages()
{
}

namespace
{
void createWindowManagerAtoms()
{
    // Xlib is loaded as the framework loads it, so nothing here links it; it stays loaded
    // for the framework's windows.
    using OpenDisplay  = void* (*) (const char*);
    using InternAtoms  = int (*) (void*, char**, int, int, unsigned long*);
    using CloseDisplay = int (*) (void*);

    auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (xlib == nullptr)
        return;

    const auto openDisplay  = reinterpret_cast<OpenDisplay>  (::dlsym (xlib, "XOpenDisplay"));
    const auto internAtoms  = reinterpret_cast<InternAtoms>  (::dlsym (xlib, "XInternAtoms"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (xlib, "XCloseDisplay"));

    if (openDisplay != nullptr && internAtoms != nullptr && closeDisplay != nullptr)
    {
        if (auto* display = openDisplay (nullptr))
        {
            char names[][17] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE" };
            char* list[std::size (names)];
            unsigned long atoms[std::size (names)] = {};

            for (std::size_t i = 0; i < std::size (names); ++i)
                list[i] = names[i];

            // Created when missing (only_if_exists False); the reply makes the request
            // complete before the connection closes.
            internAtoms (display, list, (int) std::size (names), 0, atoms);
            closeDisplay (display);
        }
    }
}
} // namespace

bool isLocalDisplay (const std::string& display)
{
    // ":N", ":N.M", "unix:N" or "unix:N.M": the server's socket is /tmp/.X11-unix/XN.
    auto number = display;

    if (number.rfind ("unix:", 0) == 0)
        number.erase (0, 5);
    else if (number.rfind (":", 0) == 0)
        number.erase (0, 1);
    else
        return false;

    number = number.substr (0, number.find ('.'));

    if (number.empty() || number.find_first_not_of ("0123456789") != std::string::npos)
        return false;

    struct stat info {};
    return ::stat (("/tmp/.X11-unix/X" + number).c_str(), &info) == 0 && S_ISSOCK (info.st_mode);
}

void prepareWindowSystem()
{
    static std::once_flag prepared;
    std::call_once (prepared, []
    {
        // A display over the network may not answer for minutes, and this runs while a host
        // waits for the plug-in's entry point: only a local server is asked.
        if (isLocalDisplay (getEnvironment ("DISPLAY")))
            createWindowManagerAtoms();
    });
}

std::string getEnvironment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? value : "";
}

void setEnvironment (const char* name, const std::string& value)
{
    if (value.empty())
        ::unsetenv (name);
    else
        ::setenv (name, value.c_str(), 1);
}

std::string makeUniqueFolder (const std::string& prefix)
{
    std::string pattern = prefix + "XXXXXX";
    return ::mkdtemp (pattern.data()) != nullptr ? pattern : std::string();
}

#endif
}
