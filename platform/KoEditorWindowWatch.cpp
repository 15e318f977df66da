#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_LINUX || JUCE_BSD
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1   // the framework's X11 window system, declared
#endif

#include "platform/KoEditorWindowWatch.h"
#include "platform/KoEditorWindowSafePoint.h"

#include <utility>

#if JUCE_LINUX || JUCE_BSD

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/native/x11/juce_linux_ScopedWindowAssociation.h>

#include <X11/Xproto.h>
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
using WireToEvent = Bool (*) (::Display*, XEvent*, xEvent*);

constexpr unsigned int mouseButtonMasks = Button1Mask | Button2Mask | Button3Mask;

unsigned int maskOfButton (unsigned int button) noexcept
{
    return button >= Button1 && button <= Button3 ? (unsigned int) Button1Mask << (button - Button1) : 0u;
}

unsigned int lowestButtonIn (unsigned int mask) noexcept
{
    for (unsigned int button = Button1; button <= Button3; ++button)
        if ((mask & maskOfButton (button)) != 0)
            return button;

    return 0;
}

// The functions of Xlib and XCB the framework does not load, from the libraries it loads
// (nothing here links them). Without XCB's, the host's windows are not watched.
struct XFunctions
{
    XFunctions()
    {
        const auto open = [] (const char* name) { return ::dlopen (name, RTLD_LAZY | RTLD_LOCAL); };
        const auto find = [] (void* library, auto& function, const char* name)
        {
            function = library != nullptr ? reinterpret_cast<std::decay_t<decltype (function)>> (::dlsym (library, name)) : nullptr;
        };

        auto* xlib = open ("libX11.so.6");
        auto* xlibXcb = open ("libX11-xcb.so.1");
        auto* xcb = open ("libxcb.so.1");

        find (xlib, setWireToEvent, "XESetWireToEvent");
        find (xlib, checkIfEvent, "XCheckIfEvent");
        find (xlibXcb, getXcbConnection, "XGetXCBConnection");
        find (xcb, queryTree, "xcb_query_tree");
        find (xcb, queryTreeReply, "xcb_query_tree_reply");
        find (xcb, changeWindowAttributesChecked, "xcb_change_window_attributes_checked");
        find (xcb, requestCheck, "xcb_request_check");
    }

    bool canWatchHostWindows() const noexcept
    {
        return getXcbConnection != nullptr && queryTree != nullptr && queryTreeReply != nullptr
            && changeWindowAttributesChecked != nullptr && requestCheck != nullptr;
    }

    WireToEvent (*setWireToEvent) (::Display*, int, WireToEvent) = nullptr;
    Bool (*checkIfEvent) (::Display*, XEvent*, Bool (*) (::Display*, XEvent*, XPointer), XPointer) = nullptr;
    xcb_connection_t* (*getXcbConnection) (::Display*) = nullptr;
    xcb_query_tree_cookie_t (*queryTree) (xcb_connection_t*, xcb_window_t) = nullptr;
    xcb_query_tree_reply_t* (*queryTreeReply) (xcb_connection_t*, xcb_query_tree_cookie_t, xcb_generic_error_t**) = nullptr;
    xcb_void_cookie_t (*changeWindowAttributesChecked) (xcb_connection_t*, xcb_window_t, uint32_t, const void*) = nullptr;
    xcb_generic_error_t* (*requestCheck) (xcb_connection_t*, xcb_void_cookie_t) = nullptr;
};

const XFunctions& xFunctions()
{
    static const XFunctions functions;
    return functions;
}

// The event types looked at: the pointer's, and the window structure's.
constexpr int hookedTypes[] = { ButtonPress, ButtonRelease, MotionNotify, EnterNotify, LeaveNotify, DestroyNotify,
                                UnmapNotify, MapNotify, ReparentNotify, ConfigureNotify, GravityNotify, CirculateNotify };
} // namespace

//==============================================================================
struct KoEditorWindowWatch::Watch
{
    juce::Component* editor = nullptr;
    std::function<void (juce::ComponentPeer&)> endDrags;
    ::Window window = 0;
    std::vector<::Window> ancestors;   // the host's windows it lies in, selected for their structure's events
    bool destroyed = false, letGo = false, ancestorsChanged = false;
    bool dragCut = false;   // a drag on the editor lost its release: ended at the next safe point
};

namespace
{
using Watch = KoEditorWindowWatch::Watch;

// The framework's display now, or null; never made here.
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// What the watches share on one of the framework's displays: a hook that sees every event of
// the types above as Xlib reads it from the connection, before the framework takes it from
// the queue (XESetWireToEvent), so that what it does to an event comes in the order of the
// events, whenever the framework or anyone else reads them. It knows which mouse buttons the
// framework was told are down, and where. The hook runs inside Xlib with the display locked:
// it changes events and notes what it saw, and calls nothing of Xlib's; what follows from a
// destroyed window is done at the next safe point, or soon after on the message thread.
//
// The framework closes its display when its last instance goes, and may open another later;
// an editor a host never deleted may outlive it. A hook whose display is no longer the
// framework's makes no request and calls nothing of Xlib's, and goes with its last watch.
//
// X requests here go through XCB on the framework's connection with their errors taken by
// XCB (a host's window may go at any time); Xlib's error handler, which may end the host,
// never sees them.
class DisplayHook final : private juce::AsyncUpdater
{
public:
    explicit DisplayHook (::Display* d) : display (d)   { install(); }

    ~DisplayHook() override
    {
        if (isCurrent())
            for (auto type : hookedTypes)
                xFunctions().setWireToEvent (display, type, previous[type]);
    }

    // The hook on the display (again: a display the framework opened anew where a closed one
    // was has Xlib's own handlers).
    void install()
    {
        for (auto type : hookedTypes)
            if (const auto old = xFunctions().setWireToEvent (display, type, onWire); old != onWire)
                previous[type] = old;
    }

    ::Display* getDisplay() const noexcept   { return display; }
    bool isCurrent() const                   { return display == frameworkDisplay(); }
    bool isEmpty() const noexcept            { return watches.empty(); }
    bool has (const Watch& watch) const      { return std::find (watches.begin(), watches.end(), &watch) != watches.end(); }

    void add (Watch& watch)
    {
        watches.push_back (&watch);
        selectAncestors (watch);
    }

    void remove (Watch& watch)
    {
        deselectAncestors (watch);
        watches.erase (std::remove (watches.begin(), watches.end(), &watch), watches.end());
    }

    // A safe point: what has arrived on the connection is read, windows found destroyed are
    // let go of, moved windows' ancestors watched anew; then the framework handles the
    // events read here (the socket they came from no longer wakes it).
    void service()
    {
        bool read = false;

        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            auto* x = juce::X11Symbols::getInstance();

            // Xlib reads the connection only for an empty queue (one attempt, usually), or
            // when asked to look for an event that is not there.
            if (x->xEventsQueued (display, QueuedAlready) == 0)
            {
                read = x->xEventsQueued (display, QueuedAfterReading) > 0;
            }
            else if (xFunctions().checkIfEvent != nullptr)
            {
                XEvent none;
                xFunctions().checkIfEvent (display, &none, [] (::Display*, XEvent*, XPointer) { return False; }, nullptr);
                read = true;
            }
        }

        cancelPendingUpdate();
        handleAsyncUpdate();

        if (read)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
    }

    void flush()
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xFlush (display);
    }

    // What the server has sent until now is read (a round trip): the hook sees it. The
    // framework handles it later.
    void catchUp()
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            juce::X11Symbols::getInstance()->xSync (display, False);
        }

        const auto fd = ConnectionNumber (display);
        juce::MessageManager::callAsync ([fd] { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd); });
    }

    void letGoOfDestroyedWindow (Watch& watch);

    static std::vector<std::unique_ptr<DisplayHook>> hooks;

private:
    static Bool onWire (::Display* d, XEvent* event, xEvent* wire)
    {
        const auto type = wire->u.u.type & 0x7f;

        for (auto& hook : hooks)
            if (hook->display == d)
                return hook->previous[type] (d, event, wire) && hook->notice (*event) ? True : False;

        return False;
    }

    // False drops the event.
    bool notice (XEvent& e)
    {
        switch (e.type)
        {
            case ButtonPress:
                if (const auto mask = maskOfButton (e.xbutton.button))
                {
                    held |= mask;
                    pressWindow = e.xbutton.window;
                    rememberPointer (e.xbutton);
                }
                return true;

            case ButtonRelease:
                held &= ~maskOfButton (e.xbutton.button);
                return true;

            case MotionNotify:
                rememberPointer (e.xmotion);
                return releaseIfLost (e, e.xmotion, e.xmotion.state);

            case EnterNotify:
            case LeaveNotify:
                rememberPointer (e.xcrossing);
                return releaseIfLost (e, e.xcrossing, e.xcrossing.state);

            case UnmapNotify:
                if (held != 0 && pressWindow != 0)
                {
                    if (auto* watch = watchOf (pressWindow))
                    {
                        if (watch->window == e.xunmap.window || contains (watch->ancestors, e.xunmap.window))
                            cutDrag (*watch);
                    }
                    else if (e.xunmap.window == pressWindow)
                    {
                        return release (e, lowestButtonIn (held));
                    }
                }

                return ! isAncestor (e.xany.window);

            case DestroyNotify:
                noticeDestroyed (e.xdestroywindow.window);
                return ! isAncestor (e.xany.window);

            case ReparentNotify:
                for (auto* watch : watches)
                    if (watch->window == e.xreparent.window || contains (watch->ancestors, e.xreparent.window))
                        watch->ancestorsChanged = true;

                triggerAsyncUpdate();
                return ! isAncestor (e.xany.window);

            case ConfigureNotify:
                // For a window it does not know (the root's children), the framework asks
                // each of its own whether it lies in that window: not while a destroyed
                // window still has its peer.
                if (isAncestor (e.xany.window))
                    return false;

                return ! (awaitsLettingGo() && e.xany.window == DefaultRootWindow (display));

            default:
                return ! isAncestor (e.xany.window);
        }
    }

    template <typename PointerEvent>
    void rememberPointer (const PointerEvent& p) noexcept
    {
        pointerWindow = p.window;
        pointer = { p.root, p.subwindow, p.time, p.x, p.y, p.x_root, p.y_root };
    }

    // A pointer event on one of the framework's windows that shows up a button the
    // framework was told is down: the release went elsewhere. On an editor's window the
    // event is dropped and the drag ended through the editor (which lets a held button go
    // without clicking it); the editor's pointer events wait until then. On another of the
    // framework's windows the event becomes that release, in its place.
    template <typename PointerEvent>
    bool releaseIfLost (XEvent& e, const PointerEvent& p, unsigned int state)
    {
        auto* watch = watchOf (p.window);

        if (watch != nullptr && watch->dragCut)
            return false;

        const auto lost = held & ~state & mouseButtonMasks;

        if (lost == 0)
            return true;

        if (watch != nullptr)
        {
            cutDrag (*watch);
            return false;
        }

        pressWindow = p.window;
        return release (e, lowestButtonIn (lost));
    }

    void cutDrag (Watch& watch)
    {
        held = 0;
        pressWindow = 0;
        watch.dragCut = true;
        triggerAsyncUpdate();
    }

    Watch* watchOf (::Window window) const
    {
        for (auto* watch : watches)
            if (window != 0 && watch->window == window && ! watch->destroyed)
                return watch;

        return nullptr;
    }

    // The event becomes the button's release on the window it was pressed on, where the
    // pointer was last seen.
    bool release (XEvent& e, unsigned int button)
    {
        XButtonEvent r {};
        r.type = ButtonRelease;
        r.serial = e.xany.serial;
        r.send_event = e.xany.send_event;
        r.display = e.xany.display;
        r.window = pressWindow;
        r.root = pointer.root;
        r.subwindow = pointer.subwindow;
        r.time = pointer.time;
        r.x = pointerWindow == pressWindow ? pointer.x : 0;
        r.y = pointerWindow == pressWindow ? pointer.y : 0;
        r.x_root = pointer.xRoot;
        r.y_root = pointer.yRoot;
        r.state = held;
        r.button = button;
        r.same_screen = True;

        held &= ~maskOfButton (button);
        e.xbutton = r;
        return true;
    }

    void noticeDestroyed (::Window window)
    {
        if (window == pressWindow)
        {
            held = 0;
            pressWindow = 0;
        }

        for (auto* watch : watches)
        {
            // The server forgets what was selected on a window it destroys.
            watch->ancestors.erase (std::remove (watch->ancestors.begin(), watch->ancestors.end(), window), watch->ancestors.end());

            if (watch->window == window && ! watch->destroyed)
            {
                watch->destroyed = true;
                triggerAsyncUpdate();
            }
        }
    }

    bool isAncestor (::Window window) const
    {
        for (auto* watch : watches)
            if (contains (watch->ancestors, window))
                return true;

        return false;
    }

    bool awaitsLettingGo() const
    {
        for (auto* watch : watches)
            if (watch->destroyed && ! watch->letGo)
                return true;

        return false;
    }

    static bool contains (const std::vector<::Window>& windows, ::Window window)
    {
        return std::find (windows.begin(), windows.end(), window) != windows.end();
    }

    void handleAsyncUpdate() override
    {
        if (! isCurrent())
            return;

        for (auto* watch : std::vector<Watch*> (watches))
        {
            if (has (*watch) && watch->destroyed && ! watch->letGo)
                letGoOfDestroyedWindow (*watch);

            if (has (*watch) && watch->dragCut && ! watch->destroyed)
            {
                watch->dragCut = false;

                if (auto* peer = watch->editor->getPeer())
                    watch->endDrags (*peer);
            }

            if (has (*watch) && watch->ancestorsChanged && ! watch->destroyed)
            {
                deselectAncestors (*watch);
                selectAncestors (*watch);
            }
        }
    }

    // The windows the watch's window lies in up to the root's child, each selected for the
    // events of its structure (the framework selects none on a host's window).
    void selectAncestors (Watch& watch)
    {
        watch.ancestorsChanged = false;

        if (! xFunctions().canWatchHostWindows() || watch.window == 0 || watch.destroyed || ! isCurrent())
            return;

        std::vector<::Window> found;
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* connection = xFunctions().getXcbConnection (display);

        for (auto window = (xcb_window_t) watch.window;;)
        {
            xcb_generic_error_t* error = nullptr;
            auto* tree = xFunctions().queryTreeReply (connection, xFunctions().queryTree (connection, window), &error);
            std::free (error);

            if (tree == nullptr)
                break;

            const auto parent = tree->parent, root = tree->root;
            std::free (tree);

            if (parent == XCB_NONE || parent == root)
                break;

            found.push_back (parent);
            window = parent;
        }

        for (auto window : found)
            setEventMask (connection, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);

        watch.ancestors = std::move (found);
    }

    void deselectAncestors (Watch& watch)
    {
        if (xFunctions().canWatchHostWindows() && ! watch.ancestors.empty() && isCurrent())
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            auto* connection = xFunctions().getXcbConnection (display);

            for (auto window : watch.ancestors)
            {
                bool sharedWithAnotherWatch = false;

                for (auto* other : watches)
                    sharedWithAnotherWatch = sharedWithAnotherWatch || (other != &watch && contains (other->ancestors, window));

                if (! sharedWithAnotherWatch)
                    setEventMask (connection, window, XCB_EVENT_MASK_NO_EVENT);
            }
        }

        watch.ancestors.clear();
    }

    static void setEventMask (xcb_connection_t* connection, ::Window window, uint32_t mask)
    {
        std::free (xFunctions().requestCheck (connection, xFunctions().changeWindowAttributesChecked (connection, (xcb_window_t) window,
                                                                                                       XCB_CW_EVENT_MASK, &mask)));
    }

    ::Display* const display;
    WireToEvent previous[LASTEvent] {};
    std::vector<Watch*> watches;

    unsigned int held = 0;            // the buttons the framework was told are down
    ::Window pressWindow = 0;         // where they went down
    ::Window pointerWindow = 0;       // where the pointer was last seen, and how
    struct { ::Window root; ::Window subwindow; ::Time time; int x, y, xRoot, yRoot; } pointer {};
};

std::vector<std::unique_ptr<DisplayHook>> DisplayHook::hooks;
int servicing = 0;   // safe points running: no hook goes until they end

// The hook of the framework's display now, made when asked for; null when the framework
// has no display, or when Xlib lacks the hook's function.
DisplayHook* currentHook (bool make)
{
    auto* display = frameworkDisplay();

    if (display == nullptr || xFunctions().setWireToEvent == nullptr)
        return nullptr;

    for (auto& hook : DisplayHook::hooks)
        if (hook->getDisplay() == display)
            return hook.get();

    if (! make)
        return nullptr;

    DisplayHook::hooks.push_back (std::make_unique<DisplayHook> (display));
    return DisplayHook::hooks.back().get();
}

// Each hook goes with its last watch.
void releaseUnusedHooks()
{
    if (servicing != 0)
        return;

    auto& hooks = DisplayHook::hooks;
    hooks.erase (std::remove_if (hooks.begin(), hooks.end(), [] (const auto& hook) { return hook->isEmpty(); }), hooks.end());
}

DisplayHook* hookOf (const Watch& watch)
{
    for (auto& hook : DisplayHook::hooks)
        if (hook->has (watch))
            return hook.get();

    return nullptr;
}

// The window of the editor's top-level component, or 0.
::Window windowOf (juce::Component& editor)
{
    auto* top = editor.getTopLevelComponent();
    return top->isOnDesktop() ? (::Window) (juce::pointer_sized_int) top->getWindowHandle() : 0;
}
} // namespace

// The framework forgets the destroyed window (its events no longer reach the peer, and the
// peer's deletion makes no request on it; Xlib's context table is the client's own, so this
// is no request either), and the peer goes with the top-level component's place on the
// desktop. A drag the framework still holds on the editor is then ended through a stand-in
// window of the framework's, never shown, since the ended drag may set the pointer's shape
// in its window.
void DisplayHook::letGoOfDestroyedWindow (Watch& watch)
{
    watch.letGo = true;

    if (! isCurrent())
        return;

    juce::X11Symbols::getInstance()->xDeleteContext (display, watch.window, juce::windowHandleXContext);
    auto& editor = *watch.editor;

    if (windowOf (editor) == watch.window)
        editor.getTopLevelComponent()->removeFromDesktop();

    bool dragging = false;

    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        dragging = dragging || source.isDragging();

    if (! dragging)
        return;

    juce::Component standIn;
    standIn.addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);

    if (auto* peer = standIn.getPeer())
        watch.endDrags (*peer);
}

//==============================================================================
KoEditorWindowWatch::KoEditorWindowWatch (juce::Component& e, std::function<void (juce::ComponentPeer&)> endDrags)
    : editor (e), watch (std::make_unique<Watch>())
{
    watch->editor = &editor;
    watch->endDrags = std::move (endDrags);
    editor.addComponentListener (this);
    componentParentHierarchyChanged (editor);
}

KoEditorWindowWatch::~KoEditorWindowWatch()
{
    editor.removeComponentListener (this);
    auto* hook = hookOf (*watch);

    if (hook == nullptr)
        return;

    // The host may have destroyed the window without the framework having read of it yet.
    if (! watch->destroyed && hook->isCurrent())
        hook->catchUp();

    if (watch->destroyed && ! watch->letGo)
        hook->letGoOfDestroyedWindow (*watch);

    hook->remove (*watch);
    releaseUnusedHooks();
}

void KoEditorWindowWatch::componentParentHierarchyChanged (juce::Component&)
{
    const auto window = windowOf (editor);

    if (window == watch->window)
        return;

    if (auto* hook = hookOf (*watch))
    {
        hook->remove (*watch);
        releaseUnusedHooks();
    }

    watch->window = window;
    watch->ancestors.clear();
    watch->destroyed = watch->letGo = watch->ancestorsChanged = false;

    if (window == 0)
        return;

    if (auto* hook = currentHook (true))
    {
        hook->install();
        hook->add (*watch);
    }
}

KoEditorWindowSafePoint::KoEditorWindowSafePoint()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (auto* hook = currentHook (false))
    {
        ++servicing;
        hook->service();
        --servicing;
        releaseUnusedHooks();
    }
}

KoEditorWindowSafePoint::~KoEditorWindowSafePoint()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (auto* hook = currentHook (false))
        hook->flush();
}

#else

struct KoEditorWindowWatch::Watch {};

KoEditorWindowWatch::KoEditorWindowWatch (juce::Component& e, std::function<void (juce::ComponentPeer&)>) : editor (e) {}
KoEditorWindowWatch::~KoEditorWindowWatch() = default;
void KoEditorWindowWatch::componentParentHierarchyChanged (juce::Component&) {}
KoEditorWindowSafePoint::KoEditorWindowSafePoint() {}
KoEditorWindowSafePoint::~KoEditorWindowSafePoint() {}

#endif
