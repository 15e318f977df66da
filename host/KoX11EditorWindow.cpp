/*
 * Starts a private Xvfb server and drives a plug-in editor on it. KoXvfb spawns the server, learns
 * its display number through a pipe, sets DISPLAY and holds one connection so that the server
 * lives as long as the object. KoX11EditorWindow opens its own connection to DISPLAY on its first
 * open, creates a mapped top-level window of the host's editor size, and hands it to the host as
 * the editor's parent. Pixel reads, window counts and synthetic pointer and key input go through
 * the root window and the XTEST extension, each followed by XSync so that the server has acted
 * before the call returns. The error handler an editor window installs follows the flag that start
 * sets; an editor window opened before any start uses the flag's default, which ignores errors.
 */
#include "host/KoX11EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so that Xvfb inherits this process's environment.
extern char** environ;

namespace
{
// A bare X server answers some of the embedding's property requests with errors; a host
// must not die of them.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

// Whether the windows opened here ignore X protocol errors (see KoXvfb::start).
bool ignoreXErrors = true;

// Every synthetic input method checks this first, so a null display yields false instead of
// reaching XTest; the version and base numbers are not used.
bool hasTestExtension (Display* d)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return d != nullptr && XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor);
}
} // namespace

//==============================================================================
KoXvfb::~KoXvfb()
{
    // stop does nothing on an object that was never started, so destroying one is harmless.
    stop();
}

bool KoXvfb::start (XErrors errors)
{
    // Set before anything can fail, so even a failed start decides the handler that editor windows
    // install later.
    ignoreXErrors = errors == XErrors::ignore;

    // Xvfb chooses a free display number itself (it takes the number's lock file, which no
    // other server can then take) and writes it to the pipe once it accepts connections: the
    // display connected to below is the server started here, whatever else starts beside it.
    int readyPipe[2] = { -1, -1 };

    // O_CLOEXEC keeps both ends out of every other program this process starts; only the write end
    // is passed on to Xvfb below.
    if (::pipe2 (readyPipe, O_CLOEXEC) != 0)
    {
        error = "no pipe for Xvfb's display number";
        return false;
    }

    // -displayfd takes the descriptor's number as text: a write end of 5 gives the argument "5".
    const auto displayFd = std::to_string (readyPipe[1]);
    // -nolisten tcp leaves only local connections; -terminate makes the server exit when its last
    // client disconnects, which is why the connection held below keeps it alive.
    std::string arguments[] = { "Xvfb", "-displayfd", displayFd, "-screen", "0", "2560x1600x24",
                                "-nolisten", "tcp", "-terminate" };
    // posix_spawnp takes non-const char*, so the strings live in the array above and argv points
    // into their buffers, ending in the null that exec requires.
    char* argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                     arguments[4].data(), arguments[5].data(), arguments[6].data(), arguments[7].data(),
                     arguments[8].data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // Xvfb's output and errors go to /dev/null instead of mixing with the host's output.
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    // The write end stays open in Xvfb alone (a descriptor duplicated onto itself loses its
    // close-on-exec flag there).
    posix_spawn_file_actions_adddup2 (&actions, readyPipe[1], readyPipe[1]);
    // posix_spawnp searches PATH for "Xvfb" and returns an error number rather than setting errno.
    const int result = posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (readyPipe[1]);

    if (result != 0)
    {
        ::close (readyPipe[0]);
        // Reset so that stop neither signals nor waits on a process that never started.
        pid = -1;
        error = "Xvfb could not be started (is the package xvfb installed?)";
        return false;
    }

    // The number arrives as a line once the server listens; an Xvfb that fails closes the
    // pipe with nothing written. A loaded machine may take long to start one.
    std::string written;
    // The limit bounds the whole wait, however many reads it takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (written.find ('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp)
    {
        pollfd ready { readyPipe[0], POLLIN, 0 };

        // Polling in 100 ms steps lets the loop check the deadline while nothing arrives; a
        // timeout or an interrupted poll just retries.
        if (::poll (&ready, 1, 100) <= 0)
            continue;

        char chunk[32];
        // A read may return part of the line, so chunks accumulate until a newline; 0 means Xvfb
        // closed the pipe and -1 a read error, and both end the wait.
        const auto n = ::read (readyPipe[0], chunk, sizeof (chunk));

        if (n <= 0)
            break;

        written.append (chunk, (size_t) n);
    }

    ::close (readyPipe[0]);

    // Without a newline find gives npos and substr takes the whole text; the check below rejects
    // that case anyway.
    const auto digits = written.substr (0, written.find ('\n'));

    // Only a newline-ended, non-empty run of digits is accepted: "12\n" gives the display ":12",
    // while a timeout, an early exit or any other text fails and the spawned server is stopped.
    if (written.find ('\n') == std::string::npos || digits.empty()
        || digits.find_first_not_of ("0123456789") != std::string::npos)
    {
        error = "Xvfb did not report a display it listens on";
        stop();
        return false;
    }

    displayName = ":" + digits;

    // This connection is the server's first client and is kept; setenv overwrites any existing
    // DISPLAY, so XOpenDisplay (nullptr) in the editor windows and any child process reach this
    // server.
    if (auto* d = XOpenDisplay (displayName.c_str()))
    {
        connection = d;
        ::setenv ("DISPLAY", displayName.c_str(), 1);
        // Passing nullptr restores Xlib's default handler, which ends the process on a protocol
        // error.
        XSetErrorHandler (ignoreXErrors ? ignoreXError : nullptr);
        return true;
    }

    // stop also kills and reaps the Xvfb that started but refused the connection.
    error = "Xvfb did not accept connections on " + displayName;
    stop();
    return false;
}

bool KoXvfb::pressKeys (const std::vector<std::string>& keyNames)
{
    auto* d = static_cast<Display*> (connection);

    if (! hasTestExtension (d))
        return false;

    // An unknown name, or one with no keycode on the server's keyboard, ends the call with false;
    // keys earlier in the list have already been sent by then.
    for (const auto& name : keyNames)
    {
        const auto symbol = XStringToKeysym (name.c_str());
        const auto key = symbol == NoSymbol ? 0 : XKeysymToKeycode (d, symbol);

        if (key == 0)
            return false;

        XTestFakeKeyEvent (d, key, True, CurrentTime);
        XTestFakeKeyEvent (d, key, False, CurrentTime);
    }

    // XSync waits until the server has processed every fake event, so the key presses have
    // happened on return.
    XSync (d, False);
    return true;
}

void KoXvfb::stop()
{
    if (connection != nullptr)
    {
        XCloseDisplay (static_cast<Display*> (connection));
        connection = nullptr;
    }

    // SIGTERM followed by a blocking waitpid reaps the child so none is left behind; pid -1 makes
    // a second stop harmless.
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }
}

//==============================================================================
KoX11EditorWindow::KoX11EditorWindow (KoPluginHost& h) : host (h) {}

KoX11EditorWindow::~KoX11EditorWindow()
{
    // The editor is closed while the connection still works; the connection itself goes last.
    close();
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

bool KoX11EditorWindow::open()
{
    // The connection is opened on the first open only and kept across close and reopen;
    // XOpenDisplay (nullptr) follows DISPLAY, which KoXvfb::start sets.
    if (display == nullptr)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        XSetErrorHandler (ignoreXErrors ? ignoreXError : nullptr);
    }

    auto* d = static_cast<Display*> (display);

    if (! host.getEditorSize (width, height))
        return false;

    // A top-level window at the root's origin with no border; the size comes from the host above.
    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
    XMapWindow (d, window);
    // The create and map requests are processed before the plug-in attaches its windows; the
    // parent is passed as the X window id cast to void*.
    XSync (d, False);

    if (! host.openEditor (reinterpret_cast<void*> (window)))
    {
        XDestroyWindow (d, window);
        // Reset so that isOpen stays false and a later open starts afresh.
        window = 0;
        return false;
    }
    return true;
}

void KoX11EditorWindow::idle()
{
    // The editor's own messages are run by the host's idle; XSync then flushes and completes this
    // connection's requests.
    host.idleEditor();

    if (display != nullptr)
        XSync (static_cast<Display*> (display), False);
}

void KoX11EditorWindow::close()
{
    if (window == 0)
        return;

    // The editor closes before its parent window is destroyed, so the plug-in can take down its
    // windows while the parent still exists.
    host.closeEditor();
    auto* d = static_cast<Display*> (display);
    XDestroyWindow (d, window);
    XSync (d, False);
    window = 0;
}

long KoX11EditorWindow::readPixel (int x, int y)
{
    // A single-pixel readArea; an empty result, from a closed window or a failed read, gives -1.
    const auto pixels = readArea (x, y, 1, 1);
    return pixels.empty() ? -1 : (long) pixels[0];
}

std::vector<std::uint32_t> KoX11EditorWindow::readArea (int x, int y, int w, int h)
{
    // A closed window, or a zero or negative size, gives an empty vector.
    if (window == 0 || w <= 0 || h <= 0)
        return {};

    auto* d = static_cast<Display*> (display);
    Window child = 0;
    int rx = 0, ry = 0;

    // The editor is a child window of ours: read the screen where our window is.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rx, &ry, &child);
    // Reading the root rather than the window returns whatever is visible there, popups over the
    // editor included; rx and ry are the window's point in root coordinates.
    XImage* image = XGetImage (d, DefaultRootWindow (d), rx, ry, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    // Row-major order: pixel (column, row) ends up at index row * w + column.
    pixels.reserve ((size_t) (w * h));

    for (int row = 0; row < h; ++row)
    {
        // A 24-bit screen's pixels as 32-bit words, read straight; others through Xlib.
        const auto* line = reinterpret_cast<const std::uint32_t*> (image->data + row * image->bytes_per_line);
        // The direct path applies only to 32-bit pixels in LSB-first order, read as words;
        // anything else goes through XGetPixel, and either value is masked to its low 24 bits.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;

        for (int column = 0; column < w; ++column)
            pixels.push_back ((direct ? line[column] : (std::uint32_t) XGetPixel (image, column, row)) & 0xffffff);
    }

    XDestroyImage (image);
    return pixels;
}

int KoX11EditorWindow::countOtherWindows()
{
    auto* d = static_cast<Display*> (display);

    if (d == nullptr)
        return 0;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;

    // Only direct children of the root count: top-level windows of every client on the server, not
    // just this process, minus this object's window; IsViewable means mapped with all ancestors
    // mapped.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return 0;

    int shown = 0;

    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        if (children[i] != window && XGetWindowAttributes (d, children[i], &attributes) != 0
             && attributes.map_state == IsViewable)
            ++shown;
    }

    if (children != nullptr)
        XFree (children);

    return shown;
}

bool KoX11EditorWindow::click (int x, int y, int button)
{
    // The release is sent only after a successful press, so a failed press leaves no button event
    // behind.
    return press (x, y, button) && release (button);
}

bool KoX11EditorWindow::press (int x, int y, int button)
{
    if (! movePointer (x, y))
        return false;

    auto* d = static_cast<Display*> (display);
    XTestFakeButtonEvent (d, (unsigned) button, True, CurrentTime);
    XSync (d, False);
    return true;
}

bool KoX11EditorWindow::release (int button)
{
    auto* d = static_cast<Display*> (display);

    // Unlike press and movePointer, no open window is needed, so a drag can be ended after close.
    if (d == nullptr || ! hasTestExtension (d))
        return false;

    XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
    XSync (d, False);
    return true;
}

bool KoX11EditorWindow::movePointer (int x, int y)
{
    auto* d = static_cast<Display*> (display);

    // A null display also fails here, since hasTestExtension returns false for it.
    if (window == 0 || ! hasTestExtension (d))
        return false;

    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rx, &ry, &child);
    // Screen -1 means the current screen; the coordinates are absolute root coordinates.
    XTestFakeMotionEvent (d, -1, rx, ry, CurrentTime);
    XSync (d, False);
    return true;
}

bool KoX11EditorWindow::pressReturn()
{
    auto* d = static_cast<Display*> (display);

    if (! hasTestExtension (d))
        return false;

    const auto key = XKeysymToKeycode (d, XK_Return);
    XTestFakeKeyEvent (d, key, True, CurrentTime);
    XTestFakeKeyEvent (d, key, False, CurrentTime);
    XSync (d, False);
    return true;
}
