// The editor opened through VSTPluginMain on an X server without a window manager, in a
// process that keeps Xlib's default error handler, as hosts that install none of their own
// do: any X request the plug-in makes with an atom the server does not have ends this
// program ("X Error of failed request" on stderr, exit status 1). The server is fresh, so
// no window manager or other client has created the window manager's atoms.

#include "KoEditorSession.h"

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
