#pragma once

// The few operating-system calls that differ between Linux and Windows, each with the same
// behaviour on both: the plug-in's file reads, whole-file writes and folder lock, the
// writer-alive check, opening a folder or a web page for the user, the host's library
// loading, and the tests' temporary folders and environment.
// Paths are UTF-8. Nothing here is called on the audio thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace KoPlatform
{
    // Whether the framework makes a typeface from font data in memory through the system's
    // GDI, as a Windows build without DirectWrite (mingw's) does: GDI finds the face by its
    // family name and sizes it by the font's Windows line metrics. Elsewhere FreeType reads
    // the data as it is.
#if defined (_WIN32)
    constexpr bool typefacesFromMemoryThroughGdi = true;
#else
    constexpr bool typefacesFromMemoryThroughGdi = false;
#endif

    // The framework's VST3 hosting on Windows loads a bundle's module only by the module's
    // own path, which lies in the bundle's "Contents/<this folder>"; elsewhere it takes the
    // bundle. Null where the bundle is taken.
#if defined (_WIN32)
    constexpr const char* vst3ModuleFolderToHost = "x86_64-win";
#else
    constexpr const char* vst3ModuleFolderToHost = nullptr;
#endif

    // An exclusive lock on a lock file (created when missing), waiting up to timeoutMs for
    // it; isLocked() says whether it was had. Locks taken through separate objects exclude
    // each other within one process as well as between processes; the lock ends with the
    // object or the process.
    class FileLock
    {
    public:
        FileLock (const std::string& path, int timeoutMs);
        ~FileLock();

        bool isLocked() const noexcept;

        FileLock (const FileLock&) = delete;
        FileLock& operator= (const FileLock&) = delete;

    private:
        std::intptr_t handle;
    };

    enum class NewFileResult { written, alreadyExists, failed };

    // Creates the file, failing when the name exists, writes the bytes, flushes them to the
    // disk and closes it. On failure after creating it, the file is removed again.
    NewFileResult writeNewFile (const std::string& path, const void* data, std::size_t size);

    // What became of a replace: replaced; busy, for a passing cause that outlasted the
    // retries (another program has the target open without sharing its deletion); or
    // refused, for a cause that no retry passes (a read-only target, no permission, any
    // other error).
    enum class ReplaceResult { replaced, busy, refused };

    // Puts source in the place of target in one step (target may exist; it is never removed
    // first), so a reader opens either the old file or the new one. Windows refuses while
    // another open handle holds the target (a reader, a backup or scanning program): the
    // replace is retried for up to retryMs then. A lasting refusal is not retried. A target
    // that is read-only (Windows' flag; on Linux no write permission) is refused on both
    // systems. Unless it was replaced, source is still there.
    ReplaceResult replaceFile (const std::string& source, const std::string& target, int retryMs);

    enum class ReadResult { missing, unreadable, read };

    // Reads at most maxBytes from the start of the file a path names (its links followed)
    // into bytes. Only a regular file is read: anything else there (a folder, a pipe, a
    // device, a loop of links) is unreadable and is never read, nor opened in a way that
    // could wait (a pipe without a writer). Unreadable too: a file there that cannot be
    // opened or read (no permission, another program holds it without sharing, an input
    // error). Missing: nothing there, or a link to nothing.
    ReadResult readFileStart (const std::string& path, std::size_t maxBytes, std::string& bytes);

    // Whether a file is read-only: Windows' flag; on Linux no write permission for anyone,
    // or none for this process.
    bool isReadOnly (const std::string& path);

    // The file a path names once its symbolic links (on Windows its links and junctions) are
    // followed, so that a rewrite can go to the file a link points to and leave the link in
    // place; the path itself when it is no link, or when the link cannot be followed.
    std::string resolveLinks (const std::string& path);

    // When the file was last written, in milliseconds since 1970 (UTC) rounded up, to the
    // file system's own precision (the framework's file times keep whole seconds on Linux);
    // 0 when there is no such file. For a symbolic link, the time of the file it points to.
    std::int64_t modificationTimeMs (const std::string& path);

    // The system's text for the error of the last call of this thread that failed.
    std::string lastErrorText();

    bool removeFile (const std::string& path);

    // Opens a folder in the file manager or a web address in the browser, as the desktop
    // opens them, without waiting for it; the path or address is handed over as it is, never
    // read by a shell. A failure stays silent.
    void openExternally (const std::string& pathOrUrl);

    int currentProcessId();

    // True only when no process with this id runs any more.
    bool processIsGone (int processId);

    // A shared library (a .so or a .dll), its symbols and their release. On failure
    // loadLibrary returns null and puts the system's reason into error.
    void* loadLibrary (const std::string& path, std::string& error);
    void* findSymbol (void* library, const char* name);
    void freeLibrary (void* library);

    // On Windows, dispatches every pending window message of the calling thread, as a
    // host's message loop does: a plug-in's framework runs its timers and asynchronous
    // calls through the messages of the thread that loaded it. Elsewhere it does nothing
    // (the framework's Linux plug-ins run a message thread of their own).
    void dispatchWindowMessages();

    // On Linux, before the framework connects its window system to the X server: has the
    // server create the window-manager protocol atoms of the inter-client conventions
    // (WM_PROTOCOLS and the protocols and state the framework's windows use), as Xlib's own
    // XSetWMProtocols does. A server without a window manager has none of them, and the
    // framework's window system, which looks them up once without creating them, would
    // otherwise name atom 0 in its requests (a BadAtom error, which ends a host that keeps
    // Xlib's default error handler). Atoms live as long as the server.
    // Each format's entry point calls this before the framework starts its message thread,
    // never the library's loading: a host loads libraries under a lock of its loader that
    // X requests would hold up. Works once per process and only on a local display (see
    // isLocalDisplay): a display over the network may not answer for minutes. Does nothing
    // elsewhere.
    void prepareWindowSystem();

    // Whether an X display name (DISPLAY's form) names a server on this machine reached
    // through its socket: ":N", ":N.M", "unix:N" or "unix:N.M", where /tmp/.X11-unix/XN is
    // a socket. Always false on Windows.
    bool isLocalDisplay (const std::string& display);

    // An environment variable of this process; empty when it is not set.
    std::string getEnvironment (const char* name);

    // Sets (or, with an empty value, removes) an environment variable of this process.
    void setEnvironment (const char* name, const std::string& value);

    // Creates a new folder named prefix plus characters chosen so that no other process
    // gets the same folder; empty when it fails.
    std::string makeUniqueFolder (const std::string& prefix);
}
