// Hosts that build and end instances on threads of their own, through each format's own
// entry point (Linux): instances built at once on threads that serve no event loop; an
// instance built on a worker while the thread that has another instance's editor open waits
// for it; a VST 2 ended by effClose on a worker while its editor is open and the host's GUI
// thread goes on serving the plug-in's event loop. Nothing waits for an event loop that the
// thread it waits for would have to serve.
//
// A watchdog turns a hang into a failure: a thread that waited koWaitLimitMs in vain records
// the failure and then serves its event loop, which lets a build that waits for it finish, so
// that the test ends; a program still stuck after as long again ends at once.

#include "KoLv2DescriptorHost.h"
#include "KoVst3HostFrame.h"
#include "KoVst3Module.h"
#include "common/KoTestMessageLoop.h"
#include "host/KoEditorWindow.h"
#include "host/KoVstHost.h"

#include "KoX11Pixel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
enum class Format { vst2, vst3, lv2 };

// One instance of the plug-in, made on the thread that constructs this and ended on the one
// that deletes it, with its editor in a window of the host's.
class Instance
{
public:
    virtual ~Instance() = default;

    virtual bool isMade() const = 0;

    // The editor opened in the window: the calling thread is the host's GUI thread from now on.
    virtual bool openEditor (Window window) = 0;

    // A round of the GUI thread's event loop, as a host serves it while an editor is open.
    virtual void serve() = 0;
};

// A VST 2 through VSTPluginMain, an LV2 through its descriptors.
class HostedInstance final : public Instance
{
public:
    explicit HostedInstance (Format format)
    {
        if (format == Format::vst2)
            host = std::make_unique<KoVstHost>();
        else
            host = std::make_unique<KoLv2DescriptorHost> (KoLv2DescriptorHost::PositionSent::never);

        made = host->load (format == Format::vst2 ? KO_PLUGIN_PATH : KO_LV2_PATH);
    }

    ~HostedInstance() override
    {
        host->closeEditor();
    }

    bool isMade() const override                 { return made; }
    bool openEditor (Window window) override     { return host->openEditor (reinterpret_cast<void*> (window)); }
    void serve() override                        { host->idleEditor(); }

    KoPluginHost& plugIn() noexcept              { return *host; }

private:
    std::unique_ptr<KoPluginHost> host;
    bool made = false;
};

// A VST3's component and controller from the module's factory, connected; its view in the
// window, served through the host's run loop.
class Vst3Instance final : public Instance
{
public:
    explicit Vst3Instance (const KoVst3Module& module)
    {
        TUID componentId {}, controllerId {};

        if (! module.findClass (kVstAudioEffectClass, componentId) || ! module.findClass (kVstComponentControllerClass, controllerId))
            return;

        component = module.create<Vst::IComponent> (componentId);
        controller = module.create<Vst::IEditController> (controllerId);

        if (component == nullptr || controller == nullptr)
            return;

        component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
    }

    ~Vst3Instance() override
    {
        if (view != nullptr)
        {
            view->removed();
            view->release();
        }

        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }

        for (FUnknown* point : { (FUnknown*) componentPoint, (FUnknown*) controllerPoint })
            if (point != nullptr)
                point->release();

        for (FUnknown* object : { (FUnknown*) controller, (FUnknown*) component })
        {
            if (object != nullptr)
            {
                KoAsked<IPluginBase> (object, IPluginBase::iid)->terminate();
                object->release();
            }
        }
    }

    bool isMade() const override    { return component != nullptr && controller != nullptr; }

    bool openEditor (Window window) override
    {
        view = controller->createView (Vst::ViewType::kEditor);

        if (view == nullptr)
            return false;

        view->setFrame (&frame);
        return view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) == kResultOk;
    }

    void serve() override           { frame.serve(); }

private:
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    KoVst3HostFrame frame;
    IPlugView* view = nullptr;
};

// A window of the host's, the editor's size, on the test's X server.
struct HostWindow
{
    explicit HostWindow (Display* d)
        : display (d), window (XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1126, 684, 0, 0, 0))
    {
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        XDestroyWindow (display, window);
        XSync (display, False);
    }

    // The editor drawn: the header's grey.
    bool isDrawn() const    { return koReadX11Pixel (display, window, 4, 4) == 0x5c5c5c; }

    Display* const display;
    const Window window;
};

// Rounds of `round`, about a millisecond apart, until done() holds; false when koWaitLimitMs
// passed first.
bool waitUntil (const std::function<bool()>& done, const std::function<void()>& round)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (koWaitLimitMs);

    while (! done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;

        round();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

// Ends the program when what the watchdog waited for is still not done after its rescue.
void mustEnd (bool done, const char* what)
{
    if (! done)
    {
        std::fprintf (stderr, "%s: still not done, the program ends\n", what);
        std::fflush (stderr);
        std::_Exit (1);
    }
}

// Waits until done() holds, serving no event loop, as a host's thread that blocks on its
// workers; false when that took koWaitLimitMs. The thread then serves its event loop through
// serve() until done() holds, so that whatever waited for it can finish.
bool waitedServingNothing (const std::function<bool()>& done, const std::function<void()>& serve)
{
    if (waitUntil (done, [] {}))
        return true;

    mustEnd (waitUntil (done, serve), "serving the event loop after a hang");
    return false;
}

class HostThreads : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (display.start()) << display.getError();

        if (GetParam() == Format::vst3)
        {
            module = std::make_unique<KoVst3Module> (KO_VST3_PATH);
            ASSERT_NE (module->factory, nullptr) << module->error;
        }
    }

    std::unique_ptr<Instance> make() const
    {
        if (GetParam() == Format::vst3)
            return std::make_unique<Vst3Instance> (*module);

        return std::make_unique<HostedInstance> (GetParam());
    }

    KoEditorDisplay display;
    std::unique_ptr<KoVst3Module> module;
};

std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst2 ? "Vst2" : info.param == Format::vst3 ? "Vst3" : "Lv2";
}
} // namespace

// Two and then four instances made at once on threads of their own, none of which serves an
// event loop, nor does the thread that waits for them. Each is then ended there.
TEST_P (HostThreads, InstancesBuiltAtOnceOnThreadsThatServeNoEventLoop)
{
    for (const int count : { 2, 4 })
    {
        SCOPED_TRACE (count);
        std::vector<std::unique_ptr<Instance>> built ((size_t) count);
        std::array<std::atomic<bool>, 4> ready {};
        std::atomic<int> starting { count };
        std::vector<std::thread> builders;

        for (int i = 0; i < count; ++i)
        {
            builders.emplace_back ([&, i]
            {
                for (--starting; starting > 0;)
                    std::this_thread::yield();

                built[(size_t) i] = make();
                ready[(size_t) i] = true;
            });
        }

        const auto allMade = [&] { return std::all_of (ready.begin(), ready.begin() + count, [] (const auto& r) { return r.load(); }); };
        const auto serveMade = [&]
        {
            for (int i = 0; i < count; ++i)
                if (ready[(size_t) i])
                    built[(size_t) i]->serve();
        };

        EXPECT_TRUE (waitedServingNothing (allMade, serveMade)) << "a build waited for an event loop that no thread serves";

        for (auto& builder : builders)
            builder.join();

        for (const auto& instance : built)
            EXPECT_TRUE (instance->isMade());
    }
}

// The thread that has an instance's editor open (the host's GUI thread, on which the
// plug-in's messages are served from then on) blocks while a worker builds another instance,
// as a host does that loads a plug-in in the background and waits until it is there.
TEST_P (HostThreads, AnInstanceBuiltOnAWorkerWhileTheEditorsThreadWaitsForIt)
{
    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);

    {
        const HostWindow window (x);
        const auto first = make();
        ASSERT_TRUE (first->isMade());
        ASSERT_TRUE (first->openEditor (window.window));
        EXPECT_TRUE (waitUntil ([&] { return window.isDrawn(); }, [&] { first->serve(); }));

        std::unique_ptr<Instance> second;
        std::atomic<bool> made { false };
        std::thread worker ([&] { second = make(); made = true; });

        EXPECT_TRUE (waitedServingNothing ([&] { return made.load(); }, [&] { first->serve(); }))
            << "the build waited for the event loop of the thread that waits for it";
        worker.join();
        EXPECT_TRUE (second->isMade());
    }

    XCloseDisplay (x);
}

INSTANTIATE_TEST_SUITE_P (EveryFormat, HostThreads, ::testing::Values (Format::vst2, Format::vst3, Format::lv2), formatName);

// A VST 2 ended by effClose on a worker while its editor is open (no effEditClose), while the
// host's GUI thread goes on serving the plug-in's event loop (through another instance's
// idle, which draws every editor): the editor goes without meeting that thread's drawing, and
// neither thread waits for the other for good.
TEST (HostThreadsVst2, EditorEndedByEffCloseOnAWorker)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();
    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);

    {
        const HostWindow window (x);
        HostedInstance served (Format::vst2), ended (Format::vst2);
        ASSERT_TRUE (served.isMade() && ended.isMade());
        ASSERT_TRUE (ended.openEditor (window.window));
        EXPECT_TRUE (waitUntil ([&] { return window.isDrawn(); }, [&] { served.serve(); }));

        std::atomic<bool> closed { false };
        std::thread worker ([&] { ended.plugIn().close(); closed = true; });
        const bool done = waitUntil ([&] { return closed.load(); }, [&]
        {
            // Each round the window is shown anew, so the editor is drawn again.
            XUnmapWindow (x, window.window);
            XMapWindow (x, window.window);
            XSync (x, False);
            served.serve();
        });
        EXPECT_TRUE (done) << "effClose on a worker waited for good";
        mustEnd (done, "effClose on a worker");
        worker.join();
    }

    XCloseDisplay (x);
}
