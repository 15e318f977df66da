// The VST3's entry point. The framework's VST3 wrapper is compiled here as it is installed,
// with its entry point renamed, and the factory it makes is handed to the host inside one of
// ours. The components and controllers that factory makes reach the host inside guards of
// ours, each one object whichever of its interfaces the host asks for: the component checks
// every state a host sets before the wrapper reads it (see KoVst3State.h), the controller
// answers MIDI controller assignments only inside the wrapper's table, and the controller's
// editor view reaches a Linux host inside a guard too (see KoGuardedView). The factory builds
// one instance at a time (KoInstanceBuild), and never waits for the message thread as it does
// (KoVst3WrapperMessageLock). Everything else passes through unchanged. Before the
// framework's wrapper can start its message thread (it does so for the first component or
// controller), the X server is prepared for the framework's window system
// (KoPlatform::prepareWindowSystem).
//
// Only GetPluginFactory (and the module functions the wrapper marks itself) is exported:
// the wrapper's own entry point is declared without the export mark.

#include <pluginterfaces/base/fplatform.h>
#include <juce_events/juce_events.h>

#include <optional>

namespace
{
// Set on a thread while the framework's wrapper runs code of its own in which the message
// manager's lock would guard nothing (see below).
thread_local bool koWrapperLockNotNeeded = false;

using KoWithoutWrapperLock = juce::ScopedValueSetter<bool>;
}

namespace juce
{
// Stands in for the message manager's lock in the framework's VST3 wrapper, compiled below.
// On Linux the wrapper's component takes that lock in its own constructor and as a host
// connects it to its controller, each time only to let go of a second reference to an object
// it keeps: taking it waits until the message thread runs a message, which never comes while
// that thread (the host's, once an editor is open) waits for the build. In those calls the
// lock is not taken; everywhere else (the editor's creation and scale, an instance's end) it
// is, as in the framework.
class KoVst3WrapperMessageLock
{
public:
    KoVst3WrapperMessageLock()
    {
        if (! koWrapperLockNotNeeded)
            lock.emplace();
    }

    bool lockWasGained() const noexcept    { return ! lock.has_value() || lock->lockWasGained(); }

private:
    std::optional<MessageManagerLock> lock;
};
} // namespace juce

#undef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL
#define GetPluginFactory koFrameworkPluginFactory
#define MessageManagerLock KoVst3WrapperMessageLock
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#undef MessageManagerLock
#undef GetPluginFactory

#include "platform/KoEditorWindowSafePoint.h"
#include "platform/KoInstanceBuild.h"
#include "platform/KoPlatform.h"
#include "platform/vst3/KoVst3State.h"

#include <atomic>
#include <cstddef>
#include <utility>
#include <vector>

#if JucePlugin_Build_VST3

namespace
{
using namespace Steinberg;

bool sameIid (const TUID a, const FUID& b) noexcept
{
    return FUnknownPrivate::iidEqual (a, b.toTUID());
}

// The bytes a stream holds from its start, read as the wrapper reads them.
bool readWholeStream (IBStream& stream, std::vector<char>& data)
{
    if (stream.seek (0, IBStream::kIBSeekSet, nullptr) != kResultTrue)
        return false;

    char buffer[4096];

    for (;;)
    {
        int32 read = 0;
        const auto status = stream.read (buffer, (int32) sizeof (buffer), &read);

        if (read <= 0)
            return true;

        data.insert (data.end(), buffer, buffer + read);

        if (data.size() >= 0x7fffffffu)
            return false;

        if (status != kResultTrue)
            return true;
    }
}

// The framework's object behind a guard: the guard holds one reference to it for its whole
// life and looks its interfaces up once (the reference held keeps every one of them valid).
class KoFrameworkObject
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoFrameworkObject (FUnknown* objectToHold) : object (objectToHold) {}
    ~KoFrameworkObject()    { object->release(); }

    KoFrameworkObject (const KoFrameworkObject&) = delete;
    KoFrameworkObject& operator= (const KoFrameworkObject&) = delete;

    /** The object's interface, or null when it has none. */
    template <typename Interface>
    Interface* find() const
    {
        void* found = nullptr;

        if (object->queryInterface (Interface::iid, &found) != kResultOk || found == nullptr)
            return nullptr;

        auto* result = static_cast<Interface*> (found);
        result->release();
        return result;
    }

    FUnknown* const object;
};

// One interface a guard presents: where it points, and null when the framework's object
// lacks it (the guard then answers kNoInterface for it).
struct KoPresentedInterface
{
    const FUID& iid;
    void* pointer;
};

// A guard's queryInterface: its own interfaces, each the same pointer whichever of them is
// asked; else the one identifier the framework's component and controller ask each other for
// when they connect (their own classes, not interfaces of the VST3), answered by the
// framework's object; else nothing.
template <std::size_t numInterfaces>
tresult koAnswer (FUnknown& guard, const KoPresentedInterface (&interfaces)[numInterfaces], const TUID iid, void** obj,
                  const KoFrameworkObject& framework, const TUID frameworkPrivateIid)
{
    for (const auto& presented : interfaces)
    {
        if (presented.pointer != nullptr && sameIid (iid, presented.iid))
        {
            guard.addRef();
            *obj = presented.pointer;
            return kResultOk;
        }
    }

    if (FUnknownPrivate::iidEqual (iid, frameworkPrivateIid))
        return framework.object->queryInterface (iid, obj);

    *obj = nullptr;
    return kNoInterface;
}

template <typename Guard>
uint32 koReleaseGuard (Guard* guard, std::atomic<uint32>& references)
{
    const auto left = --references;

    if (left == 0)
        delete guard;

    return left;
}

// Interfaces both the component and the controller present, forwarded unchanged.
class KoForwardedUnitInfo : public Vst::IUnitInfo
{
public:
    explicit KoForwardedUnitInfo (Vst::IUnitInfo* framework) : unitInfo (framework) {}

    int32 PLUGIN_API getUnitCount() override                               { return unitInfo->getUnitCount(); }
    tresult PLUGIN_API getUnitInfo (int32 index, Vst::UnitInfo& info) override { return unitInfo->getUnitInfo (index, info); }
    int32 PLUGIN_API getProgramListCount() override                        { return unitInfo->getProgramListCount(); }
    tresult PLUGIN_API getProgramListInfo (int32 index, Vst::ProgramListInfo& info) override
        { return unitInfo->getProgramListInfo (index, info); }
    tresult PLUGIN_API getProgramName (Vst::ProgramListID list, int32 program, Vst::String128 name) override
        { return unitInfo->getProgramName (list, program, name); }
    tresult PLUGIN_API getProgramInfo (Vst::ProgramListID list, int32 program, Vst::CString attribute, Vst::String128 value) override
        { return unitInfo->getProgramInfo (list, program, attribute, value); }
    tresult PLUGIN_API hasProgramPitchNames (Vst::ProgramListID list, int32 program) override
        { return unitInfo->hasProgramPitchNames (list, program); }
    tresult PLUGIN_API getProgramPitchName (Vst::ProgramListID list, int32 program, int16 pitch, Vst::String128 name) override
        { return unitInfo->getProgramPitchName (list, program, pitch, name); }
    Vst::UnitID PLUGIN_API getSelectedUnit() override                      { return unitInfo->getSelectedUnit(); }
    tresult PLUGIN_API selectUnit (Vst::UnitID unit) override              { return unitInfo->selectUnit (unit); }
    tresult PLUGIN_API getUnitByBus (Vst::MediaType type, Vst::BusDirection direction, int32 bus, int32 channel, Vst::UnitID& unit) override
        { return unitInfo->getUnitByBus (type, direction, bus, channel, unit); }
    tresult PLUGIN_API setUnitProgramData (int32 listOrUnit, int32 program, IBStream* data) override
        { return unitInfo->setUnitProgramData (listOrUnit, program, data); }

protected:
    Vst::IUnitInfo* const unitInfo;
};

class KoForwardedConnectionPoint : public Vst::IConnectionPoint
{
public:
    explicit KoForwardedConnectionPoint (Vst::IConnectionPoint* framework) : connectionPoint (framework) {}

    tresult PLUGIN_API connect (IConnectionPoint* other) override         { return connectionPoint->connect (other); }
    tresult PLUGIN_API disconnect (IConnectionPoint* other) override      { return connectionPoint->disconnect (other); }
    tresult PLUGIN_API notify (Vst::IMessage* message) override           { return connectionPoint->notify (message); }

protected:
    Vst::IConnectionPoint* const connectionPoint;
};

// The framework's component, as one object whichever of its interfaces a host holds: the
// guard presents every interface of the VST3 the framework's component has and forwards
// each, so that FUnknown and IComponent asked of any of them lead back here, and every state
// a host sets meets the check before the framework reads it.
class KoGuardedComponent final : private KoFrameworkObject,
                                 public Vst::IComponent,
                                 public Vst::IAudioProcessor,
                                 public KoForwardedUnitInfo,
                                 public KoForwardedConnectionPoint,
                                 public Vst::IProcessContextRequirements
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoGuardedComponent (Vst::IComponent* componentToGuard)
        : KoFrameworkObject (componentToGuard),
          KoForwardedUnitInfo (find<Vst::IUnitInfo>()),
          KoForwardedConnectionPoint (find<Vst::IConnectionPoint>()),
          inner (componentToGuard),
          processor (find<Vst::IAudioProcessor>()),
          requirements (find<Vst::IProcessContextRequirements>())
    {}

    KoGuardedComponent (const KoGuardedComponent&) = delete;
    KoGuardedComponent& operator= (const KoGuardedComponent&) = delete;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        const KoPresentedInterface interfaces[] = {
            { FUnknown::iid, static_cast<Vst::IComponent*> (this) },
            { IPluginBase::iid, static_cast<Vst::IComponent*> (this) },
            { Vst::IComponent::iid, static_cast<Vst::IComponent*> (this) },
            { Vst::IAudioProcessor::iid, processor != nullptr ? static_cast<Vst::IAudioProcessor*> (this) : nullptr },
            { Vst::IUnitInfo::iid, unitInfo != nullptr ? static_cast<Vst::IUnitInfo*> (this) : nullptr },
            { Vst::IConnectionPoint::iid, connectionPoint != nullptr ? static_cast<Vst::IConnectionPoint*> (this) : nullptr },
            { Vst::IProcessContextRequirements::iid, requirements != nullptr ? static_cast<Vst::IProcessContextRequirements*> (this) : nullptr },
        };

        // The framework's controller asks the component it connects to for the framework's processor.
        return koAnswer (*static_cast<Vst::IComponent*> (this), interfaces, iid, obj, *this, JuceAudioProcessor::iid);
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }
    uint32 PLUGIN_API release() override   { return koReleaseGuard (this, references); }

    // IComponent
    tresult PLUGIN_API initialize (FUnknown* context) override             { return inner->initialize (context); }
    tresult PLUGIN_API terminate() override                                { return inner->terminate(); }

    // The host connecting this component to its controller (KoVst3WrapperMessageLock).
    tresult PLUGIN_API connect (IConnectionPoint* other) override
    {
        const KoWithoutWrapperLock withoutLock (koWrapperLockNotNeeded, true);
        return KoForwardedConnectionPoint::connect (other);
    }

    tresult PLUGIN_API disconnect (IConnectionPoint* other) override
    {
        const KoWithoutWrapperLock withoutLock (koWrapperLockNotNeeded, true);
        return KoForwardedConnectionPoint::disconnect (other);
    }

    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        const KoWithoutWrapperLock withoutLock (koWrapperLockNotNeeded, true);
        return KoForwardedConnectionPoint::notify (message);
    }
    tresult PLUGIN_API getControllerClassId (TUID classId) override        { return inner->getControllerClassId (classId); }
    tresult PLUGIN_API setIoMode (Vst::IoMode mode) override               { return inner->setIoMode (mode); }
    int32 PLUGIN_API getBusCount (Vst::MediaType type, Vst::BusDirection direction) override
        { return inner->getBusCount (type, direction); }
    tresult PLUGIN_API getBusInfo (Vst::MediaType type, Vst::BusDirection direction, int32 index, Vst::BusInfo& bus) override
        { return inner->getBusInfo (type, direction, index, bus); }
    tresult PLUGIN_API getRoutingInfo (Vst::RoutingInfo& in, Vst::RoutingInfo& out) override
        { return inner->getRoutingInfo (in, out); }
    tresult PLUGIN_API activateBus (Vst::MediaType type, Vst::BusDirection direction, int32 index, TBool state) override
        { return inner->activateBus (type, direction, index, state); }
    tresult PLUGIN_API setActive (TBool state) override                    { return inner->setActive (state); }
    tresult PLUGIN_API getState (IBStream* state) override                 { return inner->getState (state); }

    /** A state the framework could not read inside its bounds is refused: nothing changes.
        Any other reaches the framework as the bytes checked. */
    tresult PLUGIN_API setState (IBStream* state) override
    {
        if (state == nullptr)
            return inner->setState (state);

        std::vector<char> data;

        if (! readWholeStream (*state, data) || ! koIsReadableVst3State (data.data(), data.size()))
            return kResultFalse;

        MemoryStream checked (data.data(), (TSize) data.size());
        return inner->setState (&checked);
    }

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numInputs,
                                           Vst::SpeakerArrangement* outputs, int32 numOutputs) override
        { return processor->setBusArrangements (inputs, numInputs, outputs, numOutputs); }
    tresult PLUGIN_API getBusArrangement (Vst::BusDirection direction, int32 index, Vst::SpeakerArrangement& arrangement) override
        { return processor->getBusArrangement (direction, index, arrangement); }
    tresult PLUGIN_API canProcessSampleSize (int32 size) override          { return processor->canProcessSampleSize (size); }
    uint32 PLUGIN_API getLatencySamples() override                         { return processor->getLatencySamples(); }
    tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& setup) override { return processor->setupProcessing (setup); }
    tresult PLUGIN_API setProcessing (TBool state) override                { return processor->setProcessing (state); }
    tresult PLUGIN_API process (Vst::ProcessData& data) override           { return processor->process (data); }
    uint32 PLUGIN_API getTailSamples() override                            { return processor->getTailSamples(); }

    // IProcessContextRequirements
    uint32 PLUGIN_API getProcessContextRequirements() override             { return requirements->getProcessContextRequirements(); }

private:
    ~KoGuardedComponent() = default;
    template <typename Guard> friend uint32 koReleaseGuard (Guard*, std::atomic<uint32>&);

    Vst::IComponent* const inner;
    Vst::IAudioProcessor* const processor;
    Vst::IProcessContextRequirements* const requirements;
    std::atomic<uint32> references { 1 };
};

#if JUCE_LINUX || JUCE_BSD
// On Linux the framework's view takes the host's run loop from the frame it is given, and the
// host calls into the framework only through the handlers registered with it (and through
// the view). The view is handed out inside a guard that gives the framework a guard of the
// frame, whose run loop registers guards of the framework's handlers: each host callback,
// and the view's removal, is marked for the editor's window watch (KoEditorWindowSafePoint).

// A handler of the framework's, registered with the host's run loop in its place.
class KoGuardedEventHandler final : public Linux::IEventHandler
{
public:
    explicit KoGuardedEventHandler (Linux::IEventHandler* handlerToGuard) : inner (handlerToGuard) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (! sameIid (iid, FUnknown::iid) && ! sameIid (iid, Linux::IEventHandler::iid))
            return (*obj = nullptr, kNoInterface);

        addRef();
        *obj = static_cast<Linux::IEventHandler*> (this);
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }
    uint32 PLUGIN_API release() override   { return koReleaseGuard (this, references); }

    void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
    {
        const KoEditorWindowSafePoint safePoint;
        inner->onFDIsSet (fd);
    }

    Linux::IEventHandler* const inner;

private:
    ~KoGuardedEventHandler() = default;
    template <typename Guard> friend uint32 koReleaseGuard (Guard*, std::atomic<uint32>&);

    std::atomic<uint32> references { 1 };
};

// The host's frame, as the framework's view sees it: resize requests reach the host naming
// the guard of the view, and its run loop takes guards of the framework's event handlers
// (timers, which the framework does not register, pass unchanged).
class KoGuardedFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    KoGuardedFrame (IPlugFrame* hostFrame, IPlugView* viewGuard) : host (hostFrame), view (viewGuard)
    {
        host->addRef();

        if (host->queryInterface (Linux::IRunLoop::iid, (void**) &hostRunLoop) != kResultOk)
            hostRunLoop = nullptr;
    }

    // The framework's view asks for the run loop each time it registers or unregisters its
    // handlers, and never releases what it gets: the run loop is answered without a
    // reference, and the guard lives as long as the view's guard, which has the view
    // removed before it goes (so the framework holds the run loop no longer).
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (hostRunLoop != nullptr && sameIid (iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }

        if (! sameIid (iid, FUnknown::iid) && ! sameIid (iid, IPlugFrame::iid))
            return (*obj = nullptr, kNoInterface);

        addRef();
        *obj = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }
    uint32 PLUGIN_API release() override   { return koReleaseGuard (this, references); }

    /** The view guard is going: what the framework asks of the frame afterwards names no view. */
    void forgetView() noexcept             { view = nullptr; }

    tresult PLUGIN_API resizeView (IPlugView*, ViewRect* newSize) override
    {
        return view != nullptr ? host->resizeView (view, newSize) : kResultFalse;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        for (auto* guard : guards)
            if (guard->inner == handler)
                return hostRunLoop->registerEventHandler (guard, fd);

        guards.push_back (new KoGuardedEventHandler (handler));
        return hostRunLoop->registerEventHandler (guards.back(), fd);
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        for (auto it = guards.begin(); it != guards.end(); ++it)
        {
            if ((*it)->inner == handler)
            {
                auto* guard = *it;
                guards.erase (it);
                const auto result = hostRunLoop->unregisterEventHandler (guard);
                guard->release();
                return result;
            }
        }

        return kResultFalse;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        return hostRunLoop->registerTimer (handler, milliseconds);
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        return hostRunLoop->unregisterTimer (handler);
    }

private:
    ~KoGuardedFrame()
    {
        for (auto* guard : guards)
            guard->release();

        if (hostRunLoop != nullptr)
            hostRunLoop->release();

        host->release();
    }

    template <typename Guard> friend uint32 koReleaseGuard (Guard*, std::atomic<uint32>&);

    IPlugFrame* const host;
    Linux::IRunLoop* hostRunLoop = nullptr;
    IPlugView* view;
    std::vector<KoGuardedEventHandler*> guards;
    std::atomic<uint32> references { 1 };
};

// The framework's editor view, presented whole: its frame is handed over in a guard, and its
// removal is marked for the editor's window watch. A view a host releases while attached
// (never calling removed()) is removed first, so that the framework lets go of the frame.
class KoGuardedView final : public IPlugView,
                            public IPlugViewContentScaleSupport
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoGuardedView (IPlugView* viewToGuard) : inner (viewToGuard)
    {
        void* found = nullptr;

        // Valid as long as the view: the reference held on the view keeps it.
        if (inner->queryInterface (IPlugViewContentScaleSupport::iid, &found) == kResultOk && found != nullptr)
        {
            scaling = static_cast<IPlugViewContentScaleSupport*> (found);
            scaling->release();
        }
    }

    KoGuardedView (const KoGuardedView&) = delete;
    KoGuardedView& operator= (const KoGuardedView&) = delete;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (sameIid (iid, FUnknown::iid) || sameIid (iid, IPlugView::iid))
            *obj = static_cast<IPlugView*> (this);
        else if (scaling != nullptr && sameIid (iid, IPlugViewContentScaleSupport::iid))
            *obj = static_cast<IPlugViewContentScaleSupport*> (this);
        else
            return (*obj = nullptr, kNoInterface);

        addRef();
        return kResultOk;
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }
    uint32 PLUGIN_API release() override   { return koReleaseGuard (this, references); }

    tresult PLUGIN_API isPlatformTypeSupported (FIDString type) override    { return inner->isPlatformTypeSupported (type); }
    tresult PLUGIN_API attached (void* parent, FIDString type) override
    {
        const auto result = inner->attached (parent, type);
        isAttached = isAttached || result == kResultOk;
        return result;
    }

    tresult PLUGIN_API removed() override
    {
        const KoEditorWindowSafePoint safePoint;
        isAttached = false;
        return inner->removed();
    }

    tresult PLUGIN_API onWheel (float distance) override                    { return inner->onWheel (distance); }
    tresult PLUGIN_API onKeyDown (char16 key, int16 keyCode, int16 modifiers) override { return inner->onKeyDown (key, keyCode, modifiers); }
    tresult PLUGIN_API onKeyUp (char16 key, int16 keyCode, int16 modifiers) override   { return inner->onKeyUp (key, keyCode, modifiers); }
    tresult PLUGIN_API getSize (ViewRect* size) override                    { return inner->getSize (size); }
    tresult PLUGIN_API onSize (ViewRect* newSize) override                  { return inner->onSize (newSize); }
    tresult PLUGIN_API onFocus (TBool state) override                       { return inner->onFocus (state); }
    tresult PLUGIN_API canResize() override                                 { return inner->canResize(); }
    tresult PLUGIN_API checkSizeConstraint (ViewRect* rect) override        { return inner->checkSizeConstraint (rect); }

    tresult PLUGIN_API setFrame (IPlugFrame* frame) override
    {
        auto* previous = std::exchange (frameGuard, frame != nullptr ? new KoGuardedFrame (frame, this) : nullptr);
        const auto result = inner->setFrame (frameGuard);

        if (previous != nullptr)
        {
            previous->forgetView();
            previous->release();
        }

        return result;
    }

    tresult PLUGIN_API setContentScaleFactor (ScaleFactor factor) override { return scaling->setContentScaleFactor (factor); }

private:
    // The framework's view goes first: it may still speak to its frame on the way.
    ~KoGuardedView()
    {
        if (isAttached)
            removed();

        inner->release();

        if (frameGuard != nullptr)
        {
            frameGuard->forgetView();
            frameGuard->release();
        }
    }

    template <typename Guard> friend uint32 koReleaseGuard (Guard*, std::atomic<uint32>&);

    IPlugView* const inner;
    IPlugViewContentScaleSupport* scaling = nullptr;
    KoGuardedFrame* frameGuard = nullptr;
    bool isAttached = false;
    std::atomic<uint32> references { 1 };
};

IPlugView* koGuardedView (IPlugView* view)
{
    return view != nullptr ? static_cast<IPlugView*> (new KoGuardedView (view)) : nullptr;
}
#else
IPlugView* koGuardedView (IPlugView* view)
{
    return view;
}
#endif

// The framework's controller, presented whole in the same way. Its MIDI mapping answers
// "no mapping" outside the framework's table of 16 channels of kCountCtrlNumber controllers,
// which the framework indexes unchecked.
class KoGuardedController final : private KoFrameworkObject,
                                  public Vst::IEditController,
                                  public Vst::IEditController2,
                                  public KoForwardedConnectionPoint,
                                  public Vst::IMidiMapping,
                                  public KoForwardedUnitInfo,
                                  public Vst::ChannelContext::IInfoListener,
                                  public IDependent
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoGuardedController (Vst::IEditController* controllerToGuard)
        : KoFrameworkObject (controllerToGuard),
          KoForwardedConnectionPoint (find<Vst::IConnectionPoint>()),
          KoForwardedUnitInfo (find<Vst::IUnitInfo>()),
          inner (controllerToGuard),
          controller2 (find<Vst::IEditController2>()),
          midiMapping (find<Vst::IMidiMapping>()),
          infoListener (find<Vst::ChannelContext::IInfoListener>()),
          dependent (find<IDependent>())
    {}

    KoGuardedController (const KoGuardedController&) = delete;
    KoGuardedController& operator= (const KoGuardedController&) = delete;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        const KoPresentedInterface interfaces[] = {
            { FUnknown::iid, static_cast<Vst::IEditController*> (this) },
            { IPluginBase::iid, static_cast<Vst::IEditController*> (this) },
            { Vst::IEditController::iid, static_cast<Vst::IEditController*> (this) },
            { Vst::IEditController2::iid, controller2 != nullptr ? static_cast<Vst::IEditController2*> (this) : nullptr },
            { Vst::IConnectionPoint::iid, connectionPoint != nullptr ? static_cast<Vst::IConnectionPoint*> (this) : nullptr },
            { Vst::IMidiMapping::iid, midiMapping != nullptr ? static_cast<Vst::IMidiMapping*> (this) : nullptr },
            { Vst::IUnitInfo::iid, unitInfo != nullptr ? static_cast<Vst::IUnitInfo*> (this) : nullptr },
            { Vst::ChannelContext::IInfoListener::iid, infoListener != nullptr ? static_cast<Vst::ChannelContext::IInfoListener*> (this) : nullptr },
            { IDependent::iid, dependent != nullptr ? static_cast<IDependent*> (this) : nullptr },
        };

        // The framework's component asks the controller it connects to for the framework's controller.
        return koAnswer (*static_cast<Vst::IEditController*> (this), interfaces, iid, obj, *this, JuceVST3EditController::iid);
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }
    uint32 PLUGIN_API release() override   { return koReleaseGuard (this, references); }

    // IEditController
    tresult PLUGIN_API initialize (FUnknown* context) override             { return inner->initialize (context); }
    tresult PLUGIN_API terminate() override                                { return inner->terminate(); }
    tresult PLUGIN_API setComponentState (IBStream* state) override        { return inner->setComponentState (state); }
    tresult PLUGIN_API setState (IBStream* state) override                 { return inner->setState (state); }
    tresult PLUGIN_API getState (IBStream* state) override                 { return inner->getState (state); }
    int32 PLUGIN_API getParameterCount() override                          { return inner->getParameterCount(); }
    tresult PLUGIN_API getParameterInfo (int32 index, Vst::ParameterInfo& info) override
        { return inner->getParameterInfo (index, info); }
    tresult PLUGIN_API getParamStringByValue (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) override
        { return inner->getParamStringByValue (id, value, text); }
    tresult PLUGIN_API getParamValueByString (Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value) override
        { return inner->getParamValueByString (id, text, value); }
    Vst::ParamValue PLUGIN_API normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue value) override
        { return inner->normalizedParamToPlain (id, value); }
    Vst::ParamValue PLUGIN_API plainParamToNormalized (Vst::ParamID id, Vst::ParamValue value) override
        { return inner->plainParamToNormalized (id, value); }
    Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID id) override { return inner->getParamNormalized (id); }
    tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override
        { return inner->setParamNormalized (id, value); }
    tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* handler) override
        { return inner->setComponentHandler (handler); }
    IPlugView* PLUGIN_API createView (FIDString name) override             { return koGuardedView (inner->createView (name)); }

    // IEditController2
    tresult PLUGIN_API setKnobMode (Vst::KnobMode mode) override           { return controller2->setKnobMode (mode); }
    tresult PLUGIN_API openHelp (TBool onlyCheck) override                 { return controller2->openHelp (onlyCheck); }
    tresult PLUGIN_API openAboutBox (TBool onlyCheck) override             { return controller2->openAboutBox (onlyCheck); }

    // IMidiMapping
    tresult PLUGIN_API getMidiControllerAssignment (int32 bus, int16 channel, Vst::CtrlNumber controllerNumber, Vst::ParamID& id) override
    {
        if (channel < 0 || channel >= 16 || controllerNumber < 0 || controllerNumber >= Vst::kCountCtrlNumber)
            return kResultFalse;

        return midiMapping->getMidiControllerAssignment (bus, channel, controllerNumber, id);
    }

    // IInfoListener, IDependent
    tresult PLUGIN_API setChannelContextInfos (Vst::IAttributeList* list) override { return infoListener->setChannelContextInfos (list); }
    void PLUGIN_API update (FUnknown* changed, int32 message) override     { dependent->update (changed, message); }

private:
    ~KoGuardedController() = default;
    template <typename Guard> friend uint32 koReleaseGuard (Guard*, std::atomic<uint32>&);

    Vst::IEditController* const inner;
    Vst::IEditController2* const controller2;
    Vst::IMidiMapping* const midiMapping;
    Vst::ChannelContext::IInfoListener* const infoListener;
    IDependent* const dependent;
    std::atomic<uint32> references { 1 };
};

// The framework's factory, handing out its components and controllers guarded.
class KoGuardedFactory final : public IPluginFactory3
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoGuardedFactory (IPluginFactory* factoryToWrap) : inner (factoryToWrap)
    {
        inner->queryInterface (IPluginFactory2::iid, (void**) &inner2);
        inner->queryInterface (IPluginFactory3::iid, (void**) &inner3);
    }

    KoGuardedFactory (const KoGuardedFactory&) = delete;
    KoGuardedFactory& operator= (const KoGuardedFactory&) = delete;

    static KoGuardedFactory* instance;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (sameIid (iid, FUnknown::iid) || sameIid (iid, IPluginFactory::iid)
             || (inner2 != nullptr && sameIid (iid, IPluginFactory2::iid))
             || (inner3 != nullptr && sameIid (iid, IPluginFactory3::iid)))
        {
            addRef();
            *obj = static_cast<IPluginFactory3*> (this);
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }

    uint32 PLUGIN_API release() override
    {
        const auto left = --references;

        if (left == 0)
        {
            if (instance == this)
                instance = nullptr;

            for (FUnknown* held : { static_cast<FUnknown*> (inner3), static_cast<FUnknown*> (inner2), static_cast<FUnknown*> (inner) })
                if (held != nullptr)
                    held->release();

            delete this;
        }

        return left;
    }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override        { return inner->getFactoryInfo (info); }
    int32 PLUGIN_API countClasses() override                               { return inner->countClasses(); }
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override { return inner->getClassInfo (index, info); }

    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
    {
        return inner2 != nullptr ? inner2->getClassInfo2 (index, info) : kNotImplemented;
    }

    tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override
    {
        return inner3 != nullptr ? inner3->getClassInfoUnicode (index, info) : kNotImplemented;
    }

    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        return inner3 != nullptr ? inner3->setHostContext (context) : kNotImplemented;
    }

    tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) override
    {
        void* created = nullptr;
        tresult result = kResultFalse;

        {
            const KoInstanceBuild build;
            const KoWithoutWrapperLock withoutLock (koWrapperLockNotNeeded, true);
            result = inner->createInstance (cid, iid, &created);
        }

        if (result != kResultOk || created == nullptr)
        {
            *obj = nullptr;
            return result;
        }

        // Every interface pointer is one to an FUnknown; components and controllers are
        // handed out guarded, and only as the guard.
        auto* object = static_cast<FUnknown*> (created);
        FUnknown* guarded = nullptr;
        void* found = nullptr;

        if (object->queryInterface (Vst::IComponent::iid, &found) == kResultOk && found != nullptr)
            guarded = static_cast<Vst::IComponent*> (new KoGuardedComponent (static_cast<Vst::IComponent*> (found)));
        else if (object->queryInterface (Vst::IEditController::iid, &found) == kResultOk && found != nullptr)
            guarded = static_cast<Vst::IEditController*> (new KoGuardedController (static_cast<Vst::IEditController*> (found)));

        if (guarded == nullptr)
        {
            *obj = created;
            return kResultOk;
        }

        object->release();
        const auto answer = guarded->queryInterface (iid, obj);
        guarded->release();
        return answer;
    }

private:
    ~KoGuardedFactory() = default;

    IPluginFactory* const inner;
    IPluginFactory2* inner2 = nullptr;
    IPluginFactory3* inner3 = nullptr;
    std::atomic<uint32> references { 1 };
};

KoGuardedFactory* KoGuardedFactory::instance = nullptr;
} // namespace

#if JUCE_WINDOWS
 #define KO_VST3_ENTRY_POINT extern "C" __declspec (dllexport)
#else
 #define KO_VST3_ENTRY_POINT extern "C" __attribute__ ((visibility ("default")))
#endif

KO_VST3_ENTRY_POINT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

KO_VST3_ENTRY_POINT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    KoPlatform::prepareWindowSystem();

    if (KoGuardedFactory::instance == nullptr)
    {
        auto* framework = koFrameworkPluginFactory();

        if (framework == nullptr)
            return nullptr;

        KoGuardedFactory::instance = new KoGuardedFactory (framework);
    }
    else
    {
        KoGuardedFactory::instance->addRef();
    }

    return KoGuardedFactory::instance;
}

#endif
