#include "host/KoWin32EditorWindow.h"
#include "platform/KoPlatform.h"

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

namespace
{
constexpr const wchar_t* windowClassName = L"KoVstHostEditorWindow";

void registerWindowClass()
{
    static const bool registered = []
    {
        WNDCLASSEXW wc {};
        wc.cbSize = sizeof (wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW (nullptr);
        wc.hCursor = LoadCursor (nullptr, IDC_ARROW);
        wc.lpszClassName = windowClassName;
        return RegisterClassExW (&wc) != 0;
    }();

    (void) registered;
}

HWND asWindow (void* w)  { return static_cast<HWND> (w); }

// Button presses this thread has taken from its queue (its windows are the editor's).
int pressesTaken = 0;

LRESULT CALLBACK countTakenPresses (int code, WPARAM removal, LPARAM message)
{
    if (code == HC_ACTION && removal == PM_REMOVE)
    {
        const auto kind = reinterpret_cast<const MSG*> (message)->message;

        if (kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_NCLBUTTONDOWN || kind == WM_NCRBUTTONDOWN)
            ++pressesTaken;
    }

    return CallNextHookEx (nullptr, code, removal, message);
}
} // namespace

KoWin32EditorWindow::KoWin32EditorWindow (KoPluginHost& h) : host (h) {}

KoWin32EditorWindow::~KoWin32EditorWindow()
{
    close();

    if (frame != nullptr)
        DestroyWindow (asWindow (frame));
}

bool KoWin32EditorWindow::open()
{
    if (window != nullptr || ! host.getEditorSize (width, height))
        return false;

    registerWindowClass();

    // The editor goes into a child window of a top-level window that lives as long as this
    // object: unless told otherwise (the tests' wine prefix is), wine waits two seconds for
    // the window manager each time a top-level window disappears, and there is none under
    // a bare Xvfb.
    if (frame == nullptr)
        frame = CreateWindowExW (0, windowClassName, L"kovardelo-host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height,
                                 nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);

    if (frame == nullptr)
        return false;

    SetWindowPos (asWindow (frame), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow (asWindow (frame), SW_SHOWNORMAL);

    window = CreateWindowExW (0, windowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                              asWindow (frame), nullptr, GetModuleHandleW (nullptr), nullptr);

    if (window == nullptr)
        return false;

    UpdateWindow (asWindow (frame));

    if (! host.openEditor (window))
    {
        DestroyWindow (asWindow (window));
        window = nullptr;
        return false;
    }

    KoPlatform::dispatchWindowMessages();
    return true;
}

void KoWin32EditorWindow::idle()
{
    host.idleEditor();
    KoPlatform::dispatchWindowMessages();
}

void KoWin32EditorWindow::invalidate()
{
    if (window != nullptr)
        RedrawWindow (asWindow (window), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void KoWin32EditorWindow::close()
{
    if (window == nullptr)
        return;

    host.closeEditor();
    DestroyWindow (asWindow (window));
    window = nullptr;
    KoPlatform::dispatchWindowMessages();
}

long KoWin32EditorWindow::readPixel (int x, int y)
{
    if (window == nullptr)
        return -1;

    // The screen at that point of our client area: the editor is a child window over it.
    POINT at { x, y };
    ClientToScreen (asWindow (window), &at);

    const HDC screen = GetDC (nullptr);
    const COLORREF colour = GetPixel (screen, at.x, at.y);
    ReleaseDC (nullptr, screen);

    if (colour == CLR_INVALID)
        return -1;

    return (long) ((GetRValue (colour) << 16) | (GetGValue (colour) << 8) | GetBValue (colour));
}

int KoWin32EditorWindow::countOtherWindows()
{
    struct Count
    {
        HWND own;
        int shown = 0;
    } count { asWindow (frame) };

    EnumWindows ([] (HWND w, LPARAM data) -> BOOL
    {
        auto& c = *reinterpret_cast<Count*> (data);
        DWORD process = 0;
        GetWindowThreadProcessId (w, &process);

        if (w != c.own && process == GetCurrentProcessId() && IsWindowVisible (w))
            ++c.shown;

        return TRUE;
    }, reinterpret_cast<LPARAM> (&count));

    return count.shown;
}

bool KoWin32EditorWindow::click (int x, int y, int button)
{
    if (window == nullptr)
        return false;

    POINT at { x, y };
    ClientToScreen (asWindow (window), &at);

    if (! SetCursorPos (at.x, at.y))
        return false;

    // The release goes out once the editor has taken the press from the queue: wine gives a
    // press message the buttons held when the message is taken, so a press taken after its
    // release (a busy machine) arrived without its button, and a right click acted as a left
    // one. The press is awaited for as long as the tests wait for anything.
    INPUT press {}, release {};
    press.type = release.type = INPUT_MOUSE;
    press.mi.dwFlags = button == 3 ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    release.mi.dwFlags = button == 3 ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;

    const auto hook = SetWindowsHookExW (WH_GETMESSAGE, countTakenPresses, nullptr, GetCurrentThreadId());
    const int before = pressesTaken;
    bool sent = SendInput (1, &press, sizeof (INPUT)) == 1;

    for (const auto end = GetTickCount64() + 30000; sent && hook != nullptr && pressesTaken == before && GetTickCount64() < end;)
    {
        idle();
        Sleep (1);
    }

    if (hook != nullptr)
        UnhookWindowsHookEx (hook);

    sent = SendInput (1, &release, sizeof (INPUT)) == 1 && sent;
    return sent;
}
