#pragma once

// Opening a plug-in's editor the way a Linux host does: an X11 window of the size the
// plug-in asks for, the editor opened inside it, and idle calls that run the editor's
// messages (for a VST 2: effEditGetRect, effEditOpen, effEditIdle); plus a private X
// server (Xvfb) for doing it without a screen.

#include "host/KoPluginHost.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

/** A virtual X server of the process's own, on a display number it chooses itself, for as
    long as the object lives.
    start() sets DISPLAY for the process, and makes the process ignore X protocol errors:
    without a window manager, the server answers some window property requests with errors
    (windows opened in-process on it would otherwise end the process). With
    XErrors::endProcess, the process keeps Xlib's default error handler, which ends it on
    any protocol error, as in a host that installs no handler of its own. The server ends
    when its last client goes: this object holds a connection, so that a test program that
    crashes leaves no server behind. */
class KoXvfb
{
public:
    KoXvfb() = default;
    ~KoXvfb();

    enum class XErrors { ignore, endProcess };

    /** Starts Xvfb and waits for it to accept connections; false (with a reason in
        getError()) when it cannot. */
    bool start (XErrors errors = XErrors::ignore);
    void stop();

    /** Presses and releases each key in turn through the server's test extension, named
        as X names key symbols ("b", "Return", "Escape"): the window that has the keyboard
        focus gets them as a user's typing. False when the server lacks the extension or a
        name is no key of its keyboard. */
    bool pressKeys (const std::vector<std::string>& keyNames);

    const std::string& getError() const noexcept     { return error; }
    const std::string& getDisplayName() const noexcept { return displayName; }
    pid_t getPid() const noexcept                    { return pid; }

private:
    pid_t pid = -1;
    void* connection = nullptr;   // Display*, held while the server should run
    std::string displayName;
    std::string error;
};

/** The host side of one open editor. */
class KoX11EditorWindow
{
public:
    explicit KoX11EditorWindow (KoPluginHost& host);
    ~KoX11EditorWindow();

    /** The editor's size, a mapped window of that size, the editor opened in it. False when
        any step fails. */
    bool open();

    /** The host's editor idle, as a host does it about every 16 ms, and a round trip to the
        server. */
    void idle();

    /** Nothing to do: the framework's Linux window repaints whatever changes by itself
        (see KoWin32EditorWindow::invalidate). */
    void invalidate() {}

    /** The editor closed and the window destroyed. */
    void close();

    bool isOpen() const noexcept         { return window != 0; }
    int getWidth() const noexcept        { return width; }
    int getHeight() const noexcept       { return height; }

    /** The window's pixel at (x, y) as 0xRRGGBB; -1 when it cannot be read. */
    long readPixel (int x, int y);

    /** The screen over the window's area (x, y, w, h), row by row, as 0xRRGGBB: what the
        user sees there, popups over the editor included. Empty when it cannot be read. */
    std::vector<std::uint32_t> readArea (int x, int y, int w, int h);

    /** Windows shown on the screen besides this one: the popup menus, alerts and dialogs
        that the plug-in opened as windows of their own. */
    int countOtherWindows();

    /** Moves the pointer to (x, y) in the window and presses and releases a mouse button
        (1 left, 3 right) there, through the X server's test extension: the editor gets the
        click as it gets a user's. False when the server lacks the extension. */
    bool click (int x, int y, int button = 1);

    /** The two halves of click: the pointer moved to (x, y) and the button pressed there; and
        the button released wherever the pointer is, with or without a window open (the
        release of a drag whose window the host closed). */
    bool press (int x, int y, int button = 1);
    bool release (int button = 1);

    /** Moves the pointer to (x, y) in the window through the test extension, pressing nothing. */
    bool movePointer (int x, int y);

    /** Presses and releases the Return key through the test extension; the window that has
        the keyboard focus gets it. */
    bool pressReturn();

private:
    KoPluginHost& host;
    void* display = nullptr;     // Display*
    unsigned long window = 0;    // Window
    int width = 0, height = 0;
};

using KoEditorDisplay = KoXvfb;
using KoEditorWindow = KoX11EditorWindow;
