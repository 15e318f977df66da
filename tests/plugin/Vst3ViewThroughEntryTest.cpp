// The VST3's editor view as a Linux host on the VST3 interfaces drives it, through the
// module's own entry point: a frame that offers the host's run loop, the view attached to an
// X11 window under a private Xvfb, the run loop's file descriptors and timers served. A host
// may release the view without removed(), and end the instance then: nothing crashes. Linux
// only.
//
// A crash ends the test program, which the test run reports as a failure.

#include "KoVst3HostFrame.h"
#include "KoVst3Module.h"
#include "KoX11Pixel.h"
#include "host/KoEditorWindow.h"

#include <chrono>
#include <thread>

using namespace Steinberg;

TEST (Vst3ViewThroughEntry, ReleasedWithoutRemovedThenTheInstanceEnds)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);
    KoVst3HostFrame frame;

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
