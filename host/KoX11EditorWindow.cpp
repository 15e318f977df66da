#include "host/KoX11EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A bare X server answers some of the embedding's property requests with errors; a host
// must not die of them.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

// Whether the windows opened here ignore X protocol errors (see KoXvfb::start).
bool ignoreXErrors = true;

bool hasTestExtension (Display* d)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return d != nullptr && XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor);
}
} // namespace

//==============================================================================
KoXvfb::~KoXvfb()
{
    stop();
}

namespace
{
// The program a name stands for, looked up along PATH as a shell does; empty when none.
std::string findProgram (const std::string& name)
{
    const char* path = std::getenv ("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";

    for (std::size_t start = 0; start <= folders.size();)
    {
        const auto end = std::min (folders.find (':', start), folders.size());
        const auto folder = folders.substr (start, end - start);
        const auto candidate = (folder.empty() ? std::string (".") : folder) + "/" + name;

        if (::access (candidate.c_str(), X_OK) == 0)
            return candidate;

        start = end + 1;
    }

    return {};
}
} // namespace

bool KoXvfb::start (XErrors errors, Clients clients)
{
    ignoreXErrors = errors == XErrors::ignore;

    const auto program = findProgram ("Xvfb");

    if (program.empty())
    {
        error = "Xvfb could not be started (is the package xvfb installed?)";
        return false;
    }

    // Xvfb chooses a free display number itself (it takes the number's lock file, which no
    // other server can then take) and writes it to the pipe once it accepts connections: the
    // display connected to below is the server started here, whatever else starts beside it.
    int readyPipe[2] = { -1, -1 };

    if (::pipe2 (readyPipe, O_CLOEXEC) != 0)
    {
        error = "no pipe for Xvfb's display number";
        return false;
    }

    // A server that resets when its clients go must not end with its last client; one held
    // by a connection here ends with it, should this process die without stopping it.
    const auto displayFd = std::to_string (readyPipe[1]);
    std::vector<std::string> arguments { "Xvfb", "-displayfd", displayFd, "-screen", "0", "2560x1600x24",
                                         "-nolisten", "tcp" };

    if (clients == Clients::held)
        arguments.push_back ("-terminate");

    std::vector<char*> argv;

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    const auto parent = ::getpid();
    pid = ::fork();

    if (pid == 0)
    {
        // Only calls that are safe in the child of a process with threads, until exec. With
        // no connection held, the server is ended when the thread that started it ends.
        if (clients == Clients::none)
        {
            ::prctl (PR_SET_PDEATHSIG, SIGTERM);

            if (::getppid() != parent)
                ::_exit (127);
        }

        const int devNull = ::open ("/dev/null", O_WRONLY);
        ::dup2 (devNull, 1);
        ::dup2 (devNull, 2);
        ::fcntl (readyPipe[1], F_SETFD, 0);   // the write end stays open in Xvfb alone
        ::execv (program.c_str(), argv.data());
        ::_exit (127);
    }

    ::close (readyPipe[1]);

    if (pid < 0)
    {
        ::close (readyPipe[0]);
        pid = -1;
        error = "Xvfb could not be started";
        return false;
    }

    // The number arrives as a line once the server listens; an Xvfb that fails closes the
    // pipe with nothing written. A loaded machine may take long to start one.
    std::string written;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);

    while (written.find ('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp)
    {
        pollfd ready { readyPipe[0], POLLIN, 0 };

        if (::poll (&ready, 1, 100) <= 0)
            continue;

        char chunk[32];
        const auto n = ::read (readyPipe[0], chunk, sizeof (chunk));

        if (n <= 0)
            break;

        written.append (chunk, (size_t) n);
    }

    ::close (readyPipe[0]);

    const auto digits = written.substr (0, written.find ('\n'));

    if (written.find ('\n') == std::string::npos || digits.empty()
        || digits.find_first_not_of ("0123456789") != std::string::npos)
    {
        error = "Xvfb did not report a display it listens on";
        stop();
        return false;
    }

    displayName = ":" + digits;

    if (clients == Clients::held && (connection = XOpenDisplay (displayName.c_str())) == nullptr)
    {
        error = "Xvfb did not accept connections on " + displayName;
        stop();
        return false;
    }

    ::setenv ("DISPLAY", displayName.c_str(), 1);
    XSetErrorHandler (ignoreXErrors ? ignoreXError : nullptr);
    return true;
}

bool KoXvfb::pressKeys (const std::vector<std::string>& keyNames)
{
    auto* d = static_cast<Display*> (connection);

    if (! hasTestExtension (d))
        return false;

    for (const auto& name : keyNames)
    {
        const auto symbol = XStringToKeysym (name.c_str());
        const auto key = symbol == NoSymbol ? 0 : XKeysymToKeycode (d, symbol);

        if (key == 0)
            return false;

        XTestFakeKeyEvent (d, key, True, CurrentTime);
        XTestFakeKeyEvent (d, key, False, CurrentTime);
    }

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
    close();
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

bool KoX11EditorWindow::open()
{
    if (display == nullptr)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        XSetErrorHandler (ignoreXErrors ? ignoreXError : nullptr);
    }

    auto* d = static_cast<Display*> (display);
    const bool sizeKnown = host.getEditorSize (width, height);

    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, sizeKnown ? (unsigned) width : 1u,
                                  sizeKnown ? (unsigned) height : 1u, 0, 0, 0);
    XMapWindow (d, window);
    XSync (d, False);

    editorOpen = host.openEditor (reinterpret_cast<void*> (window));

    if (editorOpen && ! sizeKnown)
    {
        editorOpen = host.getEditorSize (width, height);

        if (editorOpen)
            XResizeWindow (d, window, (unsigned) width, (unsigned) height);
        else
            host.closeEditor();
    }

    if (! editorOpen)
    {
        XDestroyWindow (d, window);
        XSync (d, False);
        window = 0;
        return false;
    }

    XSync (d, False);
    return true;
}

void KoX11EditorWindow::idle()
{
    host.idleEditor();

    if (display != nullptr)
        XSync (static_cast<Display*> (display), False);
}

void KoX11EditorWindow::close()
{
    if (editorOpen)
    {
        host.closeEditor();
        editorOpen = false;
    }

    destroyWindow();
}

void KoX11EditorWindow::hide()
{
    if (window != 0)
    {
        XUnmapWindow (static_cast<Display*> (display), window);
        XSync (static_cast<Display*> (display), False);
    }
}

void KoX11EditorWindow::show()
{
    if (window != 0)
    {
        XMapWindow (static_cast<Display*> (display), window);
        XSync (static_cast<Display*> (display), False);
    }
}

void KoX11EditorWindow::destroyWindow()
{
    if (window == 0)
        return;

    auto* d = static_cast<Display*> (display);
    XDestroyWindow (d, window);
    XSync (d, False);
    window = 0;
}

long KoX11EditorWindow::readPixel (int x, int y)
{
    const auto pixels = readArea (x, y, 1, 1);
    return pixels.empty() ? -1 : (long) pixels[0];
}

std::vector<std::uint32_t> KoX11EditorWindow::readArea (int x, int y, int w, int h)
{
    if (window == 0 || w <= 0 || h <= 0)
        return {};

    auto* d = static_cast<Display*> (display);
    Window child = 0;
    int rx = 0, ry = 0;

    // The editor is a child window of ours: read the screen where our window is.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rx, &ry, &child);
    XImage* image = XGetImage (d, DefaultRootWindow (d), rx, ry, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) (w * h));

    for (int row = 0; row < h; ++row)
    {
        // A 24-bit screen's pixels as 32-bit words, read straight; others through Xlib.
        const auto* line = reinterpret_cast<const std::uint32_t*> (image->data + row * image->bytes_per_line);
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

    if (d == nullptr || ! hasTestExtension (d))
        return false;

    XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
    XSync (d, False);
    return true;
}

bool KoX11EditorWindow::movePointer (int x, int y)
{
    auto* d = static_cast<Display*> (display);

    if (window == 0 || ! hasTestExtension (d))
        return false;

    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rx, &ry, &child);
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
