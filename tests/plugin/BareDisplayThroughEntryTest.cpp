// The editor on an X server without a window manager, in a process that keeps Xlib's default
// error handler, as hosts that install none of their own do: any X request the plug-in makes
// with an atom the server does not have ends this program ("X Error of failed request" on
// stderr, exit status 1). Each test has a fresh server, so no window manager or other client
// has created the window manager's atoms. Through VSTPluginMain, and the LV2's X11 UI through
// its lv2ui_descriptor in a plain Xlib window.

#include "KoEditorSession.h"

#ifdef KO_LV2_PATH
 #include "KoLv2DescriptorHost.h"
 #include <X11/Xlib.h>
#endif

TEST (EditorOnBareDisplay, OpensDrawsAndClosesUnderXlibsDefaultErrorHandler)
{
    KoXvfb display;
    ASSERT_TRUE (display.start (KoXvfb::XErrors::endProcess)) << display.getError();

    KoEditorSession session;
    session.player->play();

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        ASSERT_TRUE (session.open());
        session.run (20);
        session.window.close();
    }
}

#ifdef KO_LV2_PATH
TEST (EditorOnBareDisplay, Lv2UiOpensAndClosesUnderXlibsDefaultErrorHandler)
{
    KoXvfb display;
    ASSERT_TRUE (display.start (KoXvfb::XErrors::endProcess)) << display.getError();

    KoLv2DescriptorHost host (KoLv2DescriptorHost::PositionSent::everyBlock);
    ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();

    auto* d = XOpenDisplay (nullptr);
    ASSERT_NE (d, nullptr);
    const auto window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1126, 684, 0, 0, 0);
    XMapWindow (d, window);
    XSync (d, False);

    // Whether the UI's window is shown inside ours.
    const auto uiShown = [&]
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool shown = false;

        if (XQueryTree (d, window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};
                shown = shown || (XGetWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable);
            }

            XFree (children);
        }

        return shown;
    };

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        ASSERT_TRUE (host.openEditor (reinterpret_cast<void*> (window)));
        int width = 0, height = 0;
        EXPECT_TRUE (host.getEditorSize (width, height));
        EXPECT_EQ (width, 1126);
        EXPECT_EQ (height, 684);

        for (int round = 0; round < 500 && ! uiShown(); ++round)
        {
            host.idleEditor();
            host.processBlock (512);
            XSync (d, False);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        EXPECT_TRUE (uiShown());

        for (int round = 0; round < 20; ++round)
        {
            host.idleEditor();
            XSync (d, False);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        host.closeEditor();
        XSync (d, False);
    }

    XDestroyWindow (d, window);
    XCloseDisplay (d);
}
#endif
