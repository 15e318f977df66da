// The VST3's entry point. The framework's VST3 wrapper is compiled here as it is installed,
// with its entry point renamed, and the factory it makes is handed to the host inside one of
// ours: the components that factory makes check every state a host sets before the wrapper
// reads it (see KoVst3State.h). Everything else passes through unchanged.
//
// Only GetPluginFactory (and the module functions the wrapper marks itself) is exported:
// the wrapper's own entry point is declared without the export mark.

#include <pluginterfaces/base/fplatform.h>

#undef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL
#define GetPluginFactory koFrameworkPluginFactory
#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#undef GetPluginFactory

#include "platform/vst3/KoVst3State.h"

#include <atomic>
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

// The framework's component, with its state checked before the framework reads it.
class KoGuardedComponent final : public Vst::IComponent
{
public:
    /** Takes over the reference the caller holds. */
    explicit KoGuardedComponent (Vst::IComponent* componentToGuard) : inner (componentToGuard) {}

    KoGuardedComponent (const KoGuardedComponent&) = delete;
    KoGuardedComponent& operator= (const KoGuardedComponent&) = delete;

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (sameIid (iid, FUnknown::iid) || sameIid (iid, IPluginBase::iid) || sameIid (iid, Vst::IComponent::iid))
        {
            addRef();
            *obj = static_cast<Vst::IComponent*> (this);
            return kResultOk;
        }

        return inner->queryInterface (iid, obj);
    }

    uint32 PLUGIN_API addRef() override    { return ++references; }

    uint32 PLUGIN_API release() override
    {
        const auto left = --references;

        if (left == 0)
        {
            inner->release();
            delete this;
        }

        return left;
    }

    tresult PLUGIN_API initialize (FUnknown* context) override             { return inner->initialize (context); }
    tresult PLUGIN_API terminate() override                                { return inner->terminate(); }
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

private:
    ~KoGuardedComponent() = default;

    Vst::IComponent* const inner;
    std::atomic<uint32> references { 1 };
};

// The framework's factory, handing out its components guarded.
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
        const auto result = inner->createInstance (cid, iid, &created);

        if (result != kResultOk || created == nullptr)
        {
            *obj = nullptr;
            return result;
        }

        // Every interface pointer is one to an FUnknown; a component is handed out guarded.
        auto* object = static_cast<FUnknown*> (created);
        Vst::IComponent* component = nullptr;

        if (object->queryInterface (Vst::IComponent::iid, (void**) &component) != kResultOk || component == nullptr)
        {
            *obj = created;
            return kResultOk;
        }

        object->release();
        auto* guarded = new KoGuardedComponent (component);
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
