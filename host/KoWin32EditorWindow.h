#pragma once

// Opening a plug-in's editor the way a Windows host does: a window of the size the plug-in
// asks for, the editor opened inside it, and idle calls with the thread's window messages
// dispatched between them (the framework runs its messages, timers and painting on the
// host's thread there); for a VST 2: effEditGetRect, effEditOpen, effEditIdle.

#include "host/KoPluginHost.h"

#include <string>

/** The display the editor's windows open on: the desktop, there already (under wine, the X
    server the tests' script starts). The operations of KoXvfb. */
class KoWin32Display
{
public:
    bool start()                                     { return true; }
    const std::string& getError() const noexcept     { return error; }

private:
    std::string error;
};

/** The host side of one open editor. */
class KoWin32EditorWindow
{
public:
    explicit KoWin32EditorWindow (KoPluginHost& host);
    ~KoWin32EditorWindow();

    /** The editor's size, a shown window of that size, the editor opened in it. False when
        any step fails. The window is a child of a top-level window kept until this object
        goes. */
    bool open();

    /** The host's editor idle, as a host does it about every 16 ms, then every pending
        window message of this thread. */
    void idle();

    /** Marks the whole window, the editor's child windows included, for repainting. The
        framework repaints on the display's vertical blank, which wine never signals: under
        wine the editor only shows later states when the host asks for a repaint. */
    void invalidate();

    /** The editor closed and the window destroyed. */
    void close();

    bool isOpen() const noexcept         { return window != nullptr; }
    int getWidth() const noexcept        { return width; }
    int getHeight() const noexcept       { return height; }

    /** The client area's pixel at (x, y) as 0xRRGGBB; -1 when it cannot be read. */
    long readPixel (int x, int y);

    /** Visible top-level windows of this process besides the host's own: the popup menus,
        alerts and dialogs that the plug-in opened as windows of their own. */
    int countOtherWindows();

    /** Moves the pointer to (x, y) in the window and presses and releases a mouse button
        (1 left, 3 right) there through the system's input queue, as a user's click comes;
        the release once the editor has taken the press (the window idles meanwhile).
        False when the input was not taken. */
    bool click (int x, int y, int button = 1);

private:
    KoPluginHost& host;
    void* frame = nullptr;       // HWND, top-level
    void* window = nullptr;      // HWND, the editor's parent
    int width = 0, height = 0;
};

using KoEditorDisplay = KoWin32Display;
using KoEditorWindow = KoWin32EditorWindow;
