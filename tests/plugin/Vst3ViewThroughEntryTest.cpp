// The VST3's editor view as a Linux host on the VST3 interfaces drives it, through the
// module's own entry point: a frame that offers the host's run loop, the view attached to an
// X11 window under a private Xvfb, the run loop's file descriptors and timers served. A host
// may release the view without removed(), and end the instance then: nothing crashes. Linux
// only.
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoVst3Module.h"
#include "KoX11Pixel.h"
#include "host/KoEditorWindow.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace
{
// The host's window frame and its run loop: the handlers the view registers, served on the
// test's thread as a host's message loop serves them.
class HostFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
            return (*obj = nullptr, kNoInterface);

        return kResultOk;
    }

    // Lives on the test's stack, longer than every view.
    uint32 PLUGIN_API addRef() override     { return 1; }
    uint32 PLUGIN_API release() override    { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override   { return view->onSize (size); }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (const auto& h) { return h.first == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        timers.push_back (handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (std::remove (timers.begin(), timers.end(), handler), timers.end());
        return kResultTrue;
    }

    // About 16 ms of the host's message loop: each ready descriptor's handler, each timer.
    void serve()
    {
        std::vector<pollfd> fds;

        for (const auto& h : handlers)
            fds.push_back ({ h.second, POLLIN, 0 });

        poll (fds.data(), fds.size(), 16);

        for (const auto& fd : fds)
            for (const auto& h : std::vector<std::pair<Linux::IEventHandler*, int>> (handlers))
                if ((fd.revents & POLLIN) != 0 && h.second == fd.fd)
                    h.first->onFDIsSet (fd.fd);

        for (auto* timer : std::vector<Linux::ITimerHandler*> (timers))
            timer->onTimer();
    }

    std::vector<std::pair<Linux::IEventHandler*, int>> handlers;
    std::vector<Linux::ITimerHandler*> timers;
};
} // namespace

TEST (Vst3ViewThroughEntry, ReleasedWithoutRemovedThenTheInstanceEnds)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);
    HostFrame frame;

    for (int instance = 0; instance < 3; ++instance)
    {
        SCOPED_TRACE (instance);
        KoVst3Instance plugIn;
        ASSERT_NE (plugIn.controller, nullptr);
        KoAsked<Vst::IConnectionPoint> componentPoint (plugIn.component, Vst::IConnectionPoint::iid);
        KoAsked<Vst::IConnectionPoint> controllerPoint (plugIn.controller, Vst::IConnectionPoint::iid);
        componentPoint->connect (controllerPoint.pointer);
        controllerPoint->connect (componentPoint.pointer);

        auto* view = plugIn.controller->createView (Vst::ViewType::kEditor);
        ASSERT_NE (view, nullptr);
        ASSERT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
        view->setFrame (&frame);

        ViewRect size {};
        ASSERT_EQ (view->getSize (&size), kResultOk);
        const auto window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, (unsigned) size.getWidth(),
                                                 (unsigned) size.getHeight(), 0, 0, 0);
        XMapWindow (x, window);
        XSync (x, False);

        ASSERT_EQ (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_FALSE (frame.handlers.empty()) << "the view serves its events through the host's run loop";

        // Drawn: the header's grey (given up to 30 s on a busy machine).
        const auto headerPixel = [&] { return koReadX11Pixel (x, window, 4, 4); };

        for (int i = 0; i < 30000 / 16 && headerPixel() != 0x5c5c5c; ++i)
            frame.serve();

        EXPECT_EQ (headerPixel(), 0x5c5c5c);

        for (int i = 0; i < 20; ++i)
            frame.serve();

        view->release();

        for (int i = 0; i < 5; ++i)
            frame.serve();

        componentPoint->disconnect (controllerPoint.pointer);
        controllerPoint->disconnect (componentPoint.pointer);
        XDestroyWindow (x, window);
        XSync (x, False);
    }

    XCloseDisplay (x);
}
