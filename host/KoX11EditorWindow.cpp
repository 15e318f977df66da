#include "host/KoX11EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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

bool KoXvfb::start()
{
    int number = 90 + (int) (::getpid() % 400);
    while (socketExists (number) || ::access (("/tmp/.X" + std::to_string (number) + "-lock").c_str(), F_OK) == 0)
        ++number;

    displayName = ":" + std::to_string (number);
    std::string arguments[] = { "Xvfb", displayName, "-screen", "0", "2560x1600x24", "-nolisten", "tcp" };
    char* argv[] = { arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                     arguments[4].data(), arguments[5].data(), arguments[6].data(), nullptr };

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
            XCloseDisplay (d);
            ::setenv ("DISPLAY", displayName.c_str(), 1);
            XSetErrorHandler (ignoreXError);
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
        XSetErrorHandler (ignoreXError);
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
    if (window == 0)
        return -1;

    auto* d = static_cast<Display*> (display);
    Window root = 0, child = 0;
    int rx = 0, ry = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry (d, window, &root, &rx, &ry, &w, &h, &border, &depth);

    // The editor is a child window of ours: read the screen where our window is.
    XTranslateCoordinates (d, window, root, x, y, &rx, &ry, &child);
    XImage* image = XGetImage (d, root, rx, ry, 1, 1, AllPlanes, ZPixmap);

    if (image == nullptr)
        return -1;

    const long pixel = (long) (XGetPixel (image, 0, 0) & 0xffffff);
    XDestroyImage (image);
    return pixel;
}

bool KoX11EditorWindow::click (int x, int y, int button)
{
    if (window == 0)
        return false;

    auto* d = static_cast<Display*> (display);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
        return false;

    Window child = 0;
    int rx = 0, ry = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent (d, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent (d, (unsigned) button, True, CurrentTime);
    XTestFakeButtonEvent (d, (unsigned) button, False, CurrentTime);
    XSync (d, False);
    return true;
}
