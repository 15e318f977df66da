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
 #include <shlobj.h>
 #include <tlhelp32.h>
 #define PSAPI_VERSION 2
 #include <psapi.h>
#else
 #include <csignal>
 #include <fcntl.h>
 #include <fstream>
 #include <linux/capability.h>
 #include <sys/inotify.h>
 #include <sys/resource.h>
 #include <sys/stat.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#if defined (_WIN32)
/** A UTF-8 path as the system's wide calls take it. */
inline std::wstring koWidePath (const std::string& path)
{
    return std::filesystem::u8path (path).wstring();
}
#endif

/** Whether the tests run as the Windows build, under wine, where a real window's clicks and
    popups take seconds each: some window tests run a smaller table there, and click the
    VST 2's editor only (see koClickedPluginFiles). */
#if defined (_WIN32)
constexpr bool koTestsUnderWine = true;
#else
constexpr bool koTestsUnderWine = false;
#endif

/** The environment variable that names the user's home, which the user's special folders
    follow: HOME on Linux; on Windows (the tests run under wine) WINEUSERNAME, the user name
    from which wine builds the user profile's path. */
#if defined (_WIN32)
constexpr const char* koHomeVariable = "WINEUSERNAME";
#else
constexpr const char* koHomeVariable = "HOME";
#endif

#if defined (_WIN32)
/** A folder the shell names (CSIDL_...), in UTF-8; empty when it names none. */
inline std::string koShellFolder (int which)
{
    wchar_t path[MAX_PATH] = {};

    if (SHGetFolderPathW (nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};

    return std::filesystem::path (path).u8string();
}
#endif

/** Makes a fresh folder, named prefix followed by characters no other process gets, and
    points the user's home at it (on Windows: a new user profile beside the others, with
    the folders of one). Returns it; empty, with the reason in error, when it cannot. */
inline std::string koMakeTestHome (const std::string& prefix, std::string& error)
{
#if defined (_WIN32)
    const auto profiles = std::filesystem::u8path (koShellFolder (CSIDL_PROFILE)).parent_path();
    auto home = KoPlatform::makeUniqueFolder ((profiles / std::filesystem::u8path (prefix)).u8string());

    if (home.empty())
    {
        error = "cannot create a user profile folder";
        return {};
    }

    // The folders of a user profile: the shell names only folders that exist.
    std::error_code ignored;
    std::filesystem::create_directories (std::filesystem::u8path (home) / "AppData" / "Roaming", ignored);
    std::filesystem::create_directories (std::filesystem::u8path (home) / "Documents", ignored);

    KoPlatform::setEnvironment (koHomeVariable, std::filesystem::u8path (home).filename().u8string());

    if (koShellFolder (CSIDL_APPDATA).rfind (home + "\\", 0) != 0)
    {
        std::filesystem::remove_all (std::filesystem::u8path (home), ignored);
        error = "the application-data folder does not follow a new user profile (the tests need wine on Windows)";
        return {};
    }
#else
    std::error_code ignored;
    auto base = std::filesystem::temp_directory_path (ignored);

    if (ignored)
        base = "/tmp";

    auto home = KoPlatform::makeUniqueFolder ((base / prefix).string());

    if (home.empty())
    {
        error = "cannot create a temporary folder";
        return {};
    }

    KoPlatform::setEnvironment (koHomeVariable, home);
#endif
    return home;
}

/** The user's application-data folder below a home made by koMakeTestHome (".config" on
    Linux, "AppData\Roaming" on Windows), and the documents folder. */
inline std::string koApplicationDataFolder (const std::string& home)
{
#if defined (_WIN32)
    return home + "\\AppData\\Roaming";
#else
    return home + "/.config";
#endif
}

inline std::string koDocumentsFolder (const std::string& home)
{
#if defined (_WIN32)
    return home + "\\Documents";
#else
    return home + "/Documents";
#endif
}

/** The resident memory (on Windows the working set) of this process, in kilobytes. */
inline long koResidentKilobytes()
{
#if defined (_WIN32)
    PROCESS_MEMORY_COUNTERS counters {};
    GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters));
    return (long) (counters.WorkingSetSize / 1024);
#else
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf (_SC_PAGESIZE) / 1024);
#endif
}

/** Whether a test program can put its own C allocator (malloc and the rest) in place of the
    system's: on Windows the C allocator lives in the system's C runtime DLL, which frees
    memory of its own through it. */
#if defined (_WIN32)
 #define KO_TEST_C_ALLOCATOR_REPLACEABLE 0
#else
 #define KO_TEST_C_ALLOCATOR_REPLACEABLE 1
#endif

/** Whether another program can hold a file so that replacing it must wait until it lets go
    (Windows: see KoScopedUnreadableFile); elsewhere nothing holds a file. */
#if defined (_WIN32)
constexpr bool koFilesCanBeHeld = true;
#else
constexpr bool koFilesCanBeHeld = false;
#endif

/** Whether a test program can count the locks its threads take by putting its own
    pthread_mutex_lock in place of the C library's (see KoCountingLocks.h): Windows' locks are
    no pthread ones. */
#if defined (_WIN32)
 #define KO_TEST_PTHREAD_LOCKS_REPLACEABLE 0
#else
 #define KO_TEST_PTHREAD_LOCKS_REPLACEABLE 1
#endif

/** Whether a file is read-only as a user makes it so: Windows' read-only flag; elsewhere no
    write permission for its owner (which a root user's access check would pass over). */
inline bool koIsReadOnly (const std::string& path)
{
#if defined (_WIN32)
    const auto attributes = GetFileAttributesW (koWidePath (path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat info {};
    return ::stat (path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
#endif
}

/** The library inside a VST3 bundle, where a host looks for it on this system. */
inline std::string koVst3BundleLibrary (const std::string& bundlePath)
{
    const auto bundle = std::filesystem::u8path (bundlePath);
#if defined (_WIN32)
    return (bundle / "Contents" / "x86_64-win" / bundle.filename()).u8string();
#else
    return (bundle / "Contents" / "x86_64-linux" / bundle.stem()).u8string() + ".so";
#endif
}

/** A VST3 library's module entered, and left again, as a host on this system does: InitDll
    and ExitDll on Windows, ModuleEntry (given the library) and ModuleExit elsewhere. A
    library without them is left as it is. */
inline void koEnterVst3Module (void* library)
{
#if defined (_WIN32)
    if (auto* init = (bool (*)()) KoPlatform::findSymbol (library, "InitDll"))
        init();
#else
    if (auto* entry = (bool (*) (void*)) KoPlatform::findSymbol (library, "ModuleEntry"))
        entry (library);
#endif
}

inline void koExitVst3Module (void* library)
{
#if defined (_WIN32)
    if (auto* exit = (bool (*)()) KoPlatform::findSymbol (library, "ExitDll"))
        exit();
#else
    if (auto* exitModule = (bool (*)()) KoPlatform::findSymbol (library, "ModuleExit"))
        exitModule();
#endif
}

/** The file system's number for the file (its inode, or Windows' file index): it changes
    when a new file replaces the old under the same name. 0 when the file cannot be read. */
inline std::uint64_t koFileIdentity (const std::string& path)
{
#if defined (_WIN32)
    const HANDLE file = CreateFileW (koWidePath (path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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
    a reader holds the target open, sharing it with other readers but not with its deletion
    (the file still reads, but the replace is refused until the writer gives up). */
class KoScopedWriteFailure
{
public:
    explicit KoScopedWriteFailure (const std::string& target)
    {
#if defined (_WIN32)
        reader = CreateFileW (koWidePath (target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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

#if ! defined (_WIN32)
/** Takes a file's or folder's permissions down to mode while it lives, and holds the calling
    thread to permissions meanwhile: a root user, whom they do not stop, drops the
    capability to pass over them on this thread. */
class KoScopedPermissions
{
public:
    KoScopedPermissions (const std::string& path, mode_t newMode)
    {
        struct stat info {};

        if (::stat (path.c_str(), &info) == 0 && ::chmod (path.c_str(), newMode) == 0)
        {
            file = path;
            mode = info.st_mode & 07777;
        }

        capabilitiesDropped = ::syscall (SYS_capget, &header, capabilities) == 0;

        if (capabilitiesDropped)
        {
            __user_cap_data_struct fewer[2] = { capabilities[0], capabilities[1] };
            fewer[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            capabilitiesDropped = ::syscall (SYS_capset, &header, fewer) == 0;
        }
    }

    ~KoScopedPermissions()
    {
        if (capabilitiesDropped)
            ::syscall (SYS_capset, &header, capabilities);

        if (! file.empty())
            ::chmod (file.c_str(), mode);
    }

    KoScopedPermissions (const KoScopedPermissions&) = delete;
    KoScopedPermissions& operator= (const KoScopedPermissions&) = delete;

private:
    std::string file;
    mode_t mode = 0;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct capabilities[2] {};
    bool capabilitiesDropped = false;
};
#endif

/** Makes an existing file read-only while this object lives, as a user does: on Windows
    the file's read-only attribute, on Linux its permissions without any write permission.
    No rewrite may replace it meanwhile. isActive() says whether it was made read-only. */
class KoScopedReadOnlyTarget
{
public:
    explicit KoScopedReadOnlyTarget (const std::string& path)
#if ! defined (_WIN32)
        : permissions (path, 0444)
#endif
    {
#if defined (_WIN32)
        file = koWidePath (path);
        attributes = GetFileAttributesW (file.c_str());
        active = attributes != INVALID_FILE_ATTRIBUTES && SetFileAttributesW (file.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
#else
        struct stat status {};
        active = ::stat (path.c_str(), &status) == 0 && (status.st_mode & 0222) == 0;
#endif
    }

    ~KoScopedReadOnlyTarget()
    {
#if defined (_WIN32)
        if (active)
            SetFileAttributesW (file.c_str(), attributes);
#endif
    }

    bool isActive() const noexcept   { return active; }

    KoScopedReadOnlyTarget (const KoScopedReadOnlyTarget&) = delete;
    KoScopedReadOnlyTarget& operator= (const KoScopedReadOnlyTarget&) = delete;

private:
    bool active = false;
#if defined (_WIN32)
    std::wstring file;
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
#else
    KoScopedPermissions permissions;
#endif
};

/** Makes an existing file unreadable to the calling thread while it lives (on Windows to
    the whole process), as another program or a permission can. On Windows a handle opened
    without any sharing stands for a program (a backup, a virus scanner) that holds the file
    for a moment: it lets go after releaseAfterMs, or when this object goes if that comes
    first. On Linux the file's permissions are taken away
    until this object goes; a root user, whom permissions do not stop, drops the capability
    to pass over them on this thread meanwhile. isActive() says whether the file really
    cannot be opened for reading. */
class KoScopedUnreadableFile
{
public:
    KoScopedUnreadableFile (const std::string& path, int releaseAfterMs)
#if ! defined (_WIN32)
        : permissions (path, 0)
#endif
    {
#if defined (_WIN32)
        holder = CreateFileW (koWidePath (path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        active = ! opensForReading (path);

        if (holder != INVALID_HANDLE_VALUE)
            releaser = std::thread ([this, releaseAfterMs]
            {
                {
                    std::unique_lock<std::mutex> lock (releaseLock);
                    releaseNow.wait_for (lock, std::chrono::milliseconds (releaseAfterMs), [this] { return going; });
                }

                CloseHandle (holder);
            });
#else
        (void) releaseAfterMs;
        active = ! opensForReading (path);
#endif
    }

    ~KoScopedUnreadableFile()
    {
#if defined (_WIN32)
        {
            const std::lock_guard<std::mutex> lock (releaseLock);
            going = true;
        }

        releaseNow.notify_all();

        if (releaser.joinable())
            releaser.join();
#endif
    }

    bool isActive() const noexcept   { return active; }

    KoScopedUnreadableFile (const KoScopedUnreadableFile&) = delete;
    KoScopedUnreadableFile& operator= (const KoScopedUnreadableFile&) = delete;

private:
    static bool opensForReading (const std::string& path)
    {
#if defined (_WIN32)
        const HANDLE h = CreateFileW (koWidePath (path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

        if (h != INVALID_HANDLE_VALUE)
            CloseHandle (h);

        return h != INVALID_HANDLE_VALUE;
#else
        const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);

        if (fd >= 0)
            ::close (fd);

        return fd >= 0;
#endif
    }

    bool active = false;
#if defined (_WIN32)
    HANDLE holder = INVALID_HANDLE_VALUE;
    std::mutex releaseLock;
    std::condition_variable releaseNow;
    bool going = false;
    std::thread releaser;
#else
    KoScopedPermissions permissions;
#endif
};

#if defined (_WIN32)
namespace KoImportTable
{
    /** The slot of this program's import table through which it calls a DLL's function;
        nullptr when it calls no such function. */
    inline void** slot (const char* dll, const char* function)
    {
        auto* base = reinterpret_cast<BYTE*> (GetModuleHandleW (nullptr));
        auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*> (base + reinterpret_cast<IMAGE_DOS_HEADER*> (base)->e_lfanew);
        const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

        for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*> (base + imports.VirtualAddress); imports.Size != 0 && d->Name != 0; ++d)
        {
            if (lstrcmpiA (reinterpret_cast<const char*> (base + d->Name), dll) != 0)
                continue;

            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*> (base + (d->OriginalFirstThunk != 0 ? d->OriginalFirstThunk : d->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*> (base + d->FirstThunk);

            for (; names->u1.AddressOfData != 0; ++names, ++slots)
                if (! IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal)
                    && lstrcmpA (reinterpret_cast<const char*> (reinterpret_cast<IMAGE_IMPORT_BY_NAME*> (base + names->u1.AddressOfData)->Name), function) == 0)
                    return reinterpret_cast<void**> (&slots->u1.Function);
        }

        return nullptr;
    }

    /** Puts a function into a slot; returns the one the slot held. */
    inline void* exchange (void** slot, void* function)
    {
        DWORD protection = 0;
        VirtualProtect (slot, sizeof (void*), PAGE_READWRITE, &protection);
        void* previous = *slot;
        *slot = function;
        VirtualProtect (slot, sizeof (void*), protection, &protection);
        return previous;
    }
}
#endif

/** Counts, while it lives, the font data this program registers with the system's text
    drawing and gives back again: on Windows GDI's AddFontMemResourceEx and
    RemoveFontMemResourceEx, whose calls through the program's import table are counted and
    passed on. Other systems register no font data so: isActive() is false there. One at a
    time. */
class KoScopedFontRegistrations
{
public:
    KoScopedFontRegistrations()
    {
#if defined (_WIN32)
        addSlot = KoImportTable::slot ("gdi32.dll", "AddFontMemResourceEx");
        removeSlot = KoImportTable::slot ("gdi32.dll", "RemoveFontMemResourceEx");

        if (addSlot != nullptr && removeSlot != nullptr)
        {
            counts().registered = 0;
            counts().released = 0;
            counts().add = reinterpret_cast<AddFunction> (KoImportTable::exchange (addSlot, reinterpret_cast<void*> (&countedAdd)));
            counts().remove = reinterpret_cast<RemoveFunction> (KoImportTable::exchange (removeSlot, reinterpret_cast<void*> (&countedRemove)));
        }
#endif
    }

    ~KoScopedFontRegistrations()
    {
#if defined (_WIN32)
        if (isActive())
        {
            KoImportTable::exchange (addSlot, reinterpret_cast<void*> (counts().add));
            KoImportTable::exchange (removeSlot, reinterpret_cast<void*> (counts().remove));
        }
#endif
    }

    bool isActive() const noexcept
    {
#if defined (_WIN32)
        return addSlot != nullptr && removeSlot != nullptr;
#else
        return false;
#endif
    }

#if defined (_WIN32)
    int registered() const noexcept    { return counts().registered; }
    int released() const noexcept      { return counts().released; }
#else
    int registered() const noexcept    { return 0; }
    int released() const noexcept      { return 0; }
#endif

    KoScopedFontRegistrations (const KoScopedFontRegistrations&) = delete;
    KoScopedFontRegistrations& operator= (const KoScopedFontRegistrations&) = delete;

private:
#if defined (_WIN32)
    using AddFunction = HANDLE (WINAPI*) (PVOID, DWORD, PVOID, DWORD*);
    using RemoveFunction = BOOL (WINAPI*) (HANDLE);

    struct Counts
    {
        AddFunction add = nullptr;
        RemoveFunction remove = nullptr;
        std::atomic<int> registered { 0 }, released { 0 };
    };

    static Counts& counts()
    {
        static Counts c;
        return c;
    }

    static HANDLE WINAPI countedAdd (PVOID data, DWORD size, PVOID reserved, DWORD* fonts)
    {
        const HANDLE handle = counts().add (data, size, reserved, fonts);
        counts().registered += handle != nullptr ? 1 : 0;
        return handle;
    }

    static BOOL WINAPI countedRemove (HANDLE handle)
    {
        ++counts().released;
        return counts().remove (handle);
    }

    void** addSlot = nullptr;
    void** removeSlot = nullptr;
#endif
};

/** Makes the font files in a folder installed fonts of this process; call it before the
    framework first looks for installed fonts. On Linux they become the only ones (the
    framework's font path, JUCE_FONT_PATH, names the folder alone); on Windows they join the
    system's, for this process only. False when a file cannot be installed. */
inline bool koInstallFontsForProcess (const std::string& folder)
{
#if defined (_WIN32)
    bool all = true;

    for (const auto& entry : std::filesystem::directory_iterator (std::filesystem::u8path (folder)))
        all = AddFontResourceExW (entry.path().c_str(), FR_PRIVATE, nullptr) > 0 && all;

    return all;
#else
    KoPlatform::setEnvironment ("JUCE_FONT_PATH", folder);
    return true;
#endif
}

/** Counts, while it lives, how often the program opens an installed font: on Linux the
    files opened in a font folder (inotify), on Windows the fonts GDI makes
    (CreateFontIndirectW, whose calls through the program's import table are counted and
    passed on). isActive() is false where it cannot count. One at a time. */
class KoFontOpenCounter
{
public:
    explicit KoFontOpenCounter (const std::string& fontFolder)
    {
#if defined (_WIN32)
        (void) fontFolder;
        slot = KoImportTable::slot ("gdi32.dll", "CreateFontIndirectW");

        if (slot != nullptr)
        {
            opens() = 0;
            original() = reinterpret_cast<CreateFunction> (KoImportTable::exchange (slot, reinterpret_cast<void*> (&countedCreate)));
        }
#else
        watcher = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);

        if (watcher >= 0 && inotify_add_watch (watcher, fontFolder.c_str(), IN_OPEN) < 0)
        {
            ::close (watcher);
            watcher = -1;
        }
#endif
    }

    ~KoFontOpenCounter()
    {
#if defined (_WIN32)
        if (slot != nullptr)
            KoImportTable::exchange (slot, reinterpret_cast<void*> (original()));
#else
        if (watcher >= 0)
            ::close (watcher);
#endif
    }

    bool isActive() const noexcept
    {
#if defined (_WIN32)
        return slot != nullptr;
#else
        return watcher >= 0;
#endif
    }

    /** The opens so far. */
    int count()
    {
#if defined (_WIN32)
        return opens();
#else
        // The system queues an open's event before the open returns: every open made before
        // this call is read here.
        alignas (inotify_event) char events[4096];

        for (ssize_t size; watcher >= 0 && (size = ::read (watcher, events, sizeof (events))) > 0;)
            for (ssize_t at = 0; at < size; at += (ssize_t) sizeof (inotify_event) + (ssize_t) reinterpret_cast<inotify_event*> (events + at)->len)
                fileOpens += (reinterpret_cast<inotify_event*> (events + at)->mask & IN_ISDIR) == 0 ? 1 : 0;

        return fileOpens;
#endif
    }

    KoFontOpenCounter (const KoFontOpenCounter&) = delete;
    KoFontOpenCounter& operator= (const KoFontOpenCounter&) = delete;

private:
#if defined (_WIN32)
    using CreateFunction = HFONT (WINAPI*) (const LOGFONTW*);

    static std::atomic<int>& opens()            { static std::atomic<int> n { 0 }; return n; }
    static CreateFunction& original()           { static CreateFunction f = nullptr; return f; }

    static HFONT WINAPI countedCreate (const LOGFONTW* font)
    {
        ++opens();
        return original() (font);
    }

    void** slot = nullptr;
#else
    int watcher = -1;
    int fileOpens = 0;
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

/** Starts this process's peak resident memory afresh from what it holds now; false where
    the system keeps one peak for a process's whole life (Windows). */
inline bool koRestartPeakResident()
{
#if defined (_WIN32)
    return false;
#else
    std::ofstream clear ("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return ! clear.fail();
#endif
}

/** The peak resident memory (on Windows the peak working set) of this process since
    koRestartPeakResident, in kilobytes. */
inline long koPeakResidentKilobytes()
{
#if defined (_WIN32)
    PROCESS_MEMORY_COUNTERS counters {};
    GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters));
    return (long) (counters.PeakWorkingSetSize / 1024);
#else
    std::ifstream status ("/proc/self/status");
    std::string word;
    long kilobytes = 0;

    while (status >> word)
        if (word == "VmHWM:" && status >> kilobytes)
            break;

    return kilobytes;
#endif
}

/** Makes a named pipe (a FIFO) at the path; false where files cannot be one (Windows). */
inline bool koMakeNamedPipe (const std::string& path)
{
#if defined (_WIN32)
    (void) path;
    return false;
#else
    return ::mkfifo (path.c_str(), 0644) == 0;
#endif
}

/** A device of the system that a link can name (reading it never ends); empty where links
    to devices cannot be made (Windows). */
inline std::string koEndlessDevice()
{
#if defined (_WIN32)
    return {};
#else
    return "/dev/zero";
#endif
}

/** Makes a file this long without writing the bytes past its end: a sparse file, which takes
    next to no room on the disk (on Windows marked sparse, and lengthened by setting its end:
    the C runtime's way writes every zero). */
inline bool koLengthenSparse (const std::string& path, std::uint64_t size)
{
#if defined (_WIN32)
    const HANDLE file = CreateFileW (koWidePath (path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return false;

    DWORD returned = 0;
    DeviceIoControl (file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end {};
    end.QuadPart = (LONGLONG) size;
    const bool ok = SetFilePointerEx (file, end, nullptr, FILE_BEGIN) && SetEndOfFile (file);
    CloseHandle (file);
    return ok;
#else
    return ::truncate (path.c_str(), (off_t) size) == 0;
#endif
}
