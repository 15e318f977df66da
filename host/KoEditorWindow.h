#pragma once

// The platform's editor window of the headless host (library ko_host_window): an X11
// window on Linux, a Win32 window on Windows, with the same operations.

#if defined (_WIN32)
 #include "host/KoWin32EditorWindow.h"
using KoEditorWindow = KoWin32EditorWindow;
#else
 #include "host/KoX11EditorWindow.h"
using KoEditorWindow = KoX11EditorWindow;
#endif
