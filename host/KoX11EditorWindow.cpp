#include "host/KoX11EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

bool socketExists (int number)
{
    struct stat st {};
    return ::stat (("/tmp/.X11-unix/X" + std::to_string (number)).c_str(), &st) == 0;
}
} // namespace

//==============================================================================
KoXvfb::~KoXvfb()
{
    stop();
}

bool KoXvfb::start (XErrors errors)
{
    ignoreXErrors = errors == XErrors::ignore;

    int number = 90 + (int) (::getpid() % 400);
    while (socketExists (number) || ::access (("/tmp/.X" + std::to_string (number) + "-lock").c_str(), F_OK) == 0)
        ++number;

    displayName = ":" + std::to_string (number);
    std::string arguments[] = { "Xvfb", displayName, "-screen", "0", "2560x1600x24", "-nolisten", "tcp", "-terminate" };
    char* argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                     arguments[4].data(), arguments[5].data(), arguments[6].data(), arguments[7].data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    const int result = posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
    {
        pid = -1;
        error = "Xvfb could not be started (is the package xvfb installed?)";
        return false;
    }

    for (int i = 0; i < 500; ++i)
    {
        if (auto* d = XOpenDisplay (displayName.c_str()))
        {
            connection = d;
            ::setenv ("DISPLAY", displayName.c_str(), 1);
            XSetErrorHandler (ignoreXErrors ? ignoreXError : nullptr);
            return true;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    error = "Xvfb did not accept connections on " + displayName;
    stop();
    return false;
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

    if (! host.getEditorSize (width, height))
        return false;

    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned) width, (unsigned) height, 0, 0, 0);
    XMapWindow (d, window);
    XSync (d, False);

    if (! host.openEditor (reinterpret_cast<void*> (window)))
    {
        XDestroyWindow (d, window);
        window = 0;
        return false;
    }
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
    if (window == 0)
        return;

    host.closeEditor();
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
