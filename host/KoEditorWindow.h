#pragma once

// The platform's editor window of the headless host (library ko_host_window), and the
// display it opens on: KoEditorWindow, an X11 window on Linux and a Win32 window on
// Windows, with the same operations; KoEditorDisplay, a private X server (Xvfb) on Linux
// and the desktop on Windows. The library names its header in KO_EDITOR_WINDOW_HEADER.

#include KO_EDITOR_WINDOW_HEADER
