// The editor on an X server without a window manager, in a process that keeps Xlib's default
// error handler, as hosts that install none of their own do: any X request the plug-in makes
// with an atom the server does not have ends this program ("X Error of failed request" on
// stderr, exit status 1). Each test has a fresh server, so no window manager or other client
// has created the window manager's atoms, and the test holds no connection to it: as on a
// new default server, the plug-in's own connection is its first client, and the server
// resets (its atoms gone) whenever its last client goes. Through VSTPluginMain and the
// VST3's GetPluginFactory, and the LV2's X11 UI through its lv2ui_descriptor in a plain Xlib
// window.
//
// Loading a library makes no X requests (a host loads it under its loader's lock): the
// atoms appear only once a host calls the entry point. That is seen on a server of its own
// that the test holds: a connection of the test's that came and went before the plug-in's
// would have the fresh server reset, closing whatever connected meanwhile. Each test loads
// one library, and only once: the entry points make the atoms once per loaded library.

#include "KoEditorSession.h"
#include "KoPluginFiles.h"
#include "platform/KoPlatform.h"

#include <X11/Xlib.h>

#include <string>
#include <utility>

#ifdef KO_LV2_PATH
 #include "KoLv2DescriptorHost.h"
#endif

namespace
{
// The library a host loads for a plug-in file: the file itself, or the one library in a
// bundle.
std::string libraryOf (const char* pluginFile)
{
    const juce::File file (pluginFile);

    if (! file.isDirectory())
        return pluginFile;

    const auto found = file.findChildFiles (juce::File::findFiles, true, "*.so");
    return found.size() == 1 ? found[0].getFullPathName().toStdString() : std::string();
}

// Whether the server has the window manager's protocols atom, asked without creating it.
bool serverHasWmProtocols()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    const auto atom = XInternAtom (display, "WM_PROTOCOLS", True);
    XCloseDisplay (display);
    return atom != None;
}

// The plug-in's library loaded as a host's loader loads it, without calling anything in it,
// while a server of its own runs; whether the server then has the window manager's atoms.
// The server goes again, the library stays.
struct LoadedOnly
{
    explicit LoadedOnly (const char* pluginFile)
    {
        KoXvfb server;

        if (! server.start (KoXvfb::XErrors::endProcess))
        {
            error = server.getError();
            return;
        }

        library = KoPlatform::loadLibrary (libraryOf (pluginFile), error);
        madeAtoms = serverHasWmProtocols();
    }

    ~LoadedOnly()    { if (library != nullptr) KoPlatform::freeLibrary (library); }

    std::string error;
    void* library = nullptr;
    bool madeAtoms = false;
};
} // namespace

class EditorOnBareDisplay : public testing::TestWithParam<const char*> {};

TEST_P (EditorOnBareDisplay, OpensDrawsAndClosesUnderXlibsDefaultErrorHandler)
{
    const LoadedOnly loaded (GetParam());
    ASSERT_NE (loaded.library, nullptr) << loaded.error;
    EXPECT_FALSE (loaded.madeAtoms) << "loading the library made X requests";

    KoXvfb display;
    ASSERT_TRUE (display.start (KoXvfb::XErrors::endProcess, KoXvfb::Clients::none)) << display.getError();

    KoEditorSession session (GetParam());
    EXPECT_TRUE (serverHasWmProtocols()) << "the entry point made no window-manager atoms";
    session.player->play();

    for (int cycle = 0; cycle < 2; ++cycle)
    {
        ASSERT_TRUE (session.open());
        session.run (20);
        session.window.close();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorOnBareDisplay, testing::Values (KO_PLUGIN_PATH, KO_VST3_PATH), koPluginFormatName);

// The entry points ask only a server on this machine reached through its socket: one over the
// network may not answer for minutes while the host waits.
TEST (WindowSystemPreparation, AsksOnlyALocalServerWithItsSocket)
{
    KoXvfb display;
    ASSERT_TRUE (display.start()) << display.getError();
    const auto number = display.getDisplayName().substr (1);

    const std::pair<std::string, bool> cases[] = {
        { ":" + number, true },
        { ":" + number + ".0", true },
        { "unix:" + number, true },
        { "unix:" + number + ".1", true },
        { "localhost:" + number, false },
        { "127.0.0.1:" + number, false },
        { "[::1]:" + number, false },
        { "otherhost:" + number + ".0", false },
        { ":" + number + "9999", false },   // no such socket
        { ":", false },
        { ":x", false },
        { "", false },
    };

    for (const auto& [name, local] : cases)
        EXPECT_EQ (KoPlatform::isLocalDisplay (name), local) << '"' << name << '"';
}

#ifdef KO_LV2_PATH
TEST (Lv2UiOnBareDisplay, OpensAndClosesUnderXlibsDefaultErrorHandler)
{
    const LoadedOnly loaded (KO_LV2_PATH);
    ASSERT_NE (loaded.library, nullptr) << loaded.error;
    EXPECT_FALSE (loaded.madeAtoms) << "loading the library made X requests";

    KoXvfb display;
    ASSERT_TRUE (display.start (KoXvfb::XErrors::endProcess, KoXvfb::Clients::none)) << display.getError();

    KoLv2DescriptorHost host (KoLv2DescriptorHost::PositionSent::everyBlock);
    ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();
    EXPECT_TRUE (serverHasWmProtocols()) << "the entry point made no window-manager atoms";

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

        EXPECT_TRUE (koIdleUntil (uiShown, [&] (int)
        {
            host.idleEditor();
            host.processBlock (512);
            XSync (d, False);
        }, 30000));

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
