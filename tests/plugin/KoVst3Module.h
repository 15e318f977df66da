#pragma once

// The VST3 bundle loaded as a host on the VST3 interfaces loads it: its module entered, its
// GetPluginFactory asked for the factory, and a component and its controller made and
// initialized (without a host context), as long as the objects live.

#include "common/KoTestPlatform.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#undef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY

#include <cstring>
#include <string>

namespace ko_vst3_host
{
using namespace Steinberg;

// The module inside the bundle, entered as a host enters it, for as long as it lives.
class KoVst3Module
{
public:
    explicit KoVst3Module (const std::string& bundlePath)
    {
        library = KoPlatform::loadLibrary (koVst3BundleLibrary (bundlePath), error);

        if (library == nullptr)
            return;

        koEnterVst3Module (library);

        if (auto* getFactory = (IPluginFactory* (PLUGIN_API*)()) KoPlatform::findSymbol (library, "GetPluginFactory"))
            factory = getFactory();
    }

    ~KoVst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (library == nullptr)
            return;

        koExitVst3Module (library);
        KoPlatform::freeLibrary (library);
    }

    // The class of this category ("Audio Module Class" or "Component Controller Class").
    bool findClass (const char* category, TUID cid) const
    {
        for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            PClassInfo info {};

            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, category) == 0)
            {
                std::memcpy (cid, info.cid, sizeof (TUID));
                return true;
            }
        }

        return false;
    }

    // A new object of the class, asked for this interface, initialized without a host context.
    template <typename Interface>
    Interface* create (const TUID cid) const
    {
        void* made = nullptr;

        if (factory == nullptr || factory->createInstance (cid, Interface::iid, &made) != kResultOk || made == nullptr)
            return nullptr;

        auto* object = static_cast<Interface*> (made);
        FUnknownPtr<IPluginBase> base (object);

        if (base == nullptr || base->initialize (nullptr) != kResultOk)
        {
            object->release();
            return nullptr;
        }

        return object;
    }

    void* library = nullptr;
    IPluginFactory* factory = nullptr;
    std::string error;
};

// An interface asked of an object, released when it goes; null when the object lacks it.
template <typename Interface>
struct KoAsked
{
    KoAsked (FUnknown* object, const TUID iid)
    {
        void* found = nullptr;

        if (object != nullptr && object->queryInterface (iid, &found) == kResultOk)
            pointer = static_cast<Interface*> (found);
    }

    ~KoAsked()
    {
        if (pointer != nullptr)
            pointer->release();
    }

    KoAsked (const KoAsked&) = delete;
    KoAsked& operator= (const KoAsked&) = delete;

    Interface* operator->() const noexcept    { return pointer; }

    Interface* pointer = nullptr;
};

struct KoVst3Instance
{
    KoVst3Module module;
    TUID componentId {}, controllerId {};
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;

    explicit KoVst3Instance (const std::string& bundlePath = KO_VST3_PATH)
        : module (bundlePath)
    {
        EXPECT_NE (module.factory, nullptr) << module.error;
        EXPECT_TRUE (module.findClass (kVstAudioEffectClass, componentId));
        EXPECT_TRUE (module.findClass (kVstComponentControllerClass, controllerId));
        component = module.create<Vst::IComponent> (componentId);
        controller = module.create<Vst::IEditController> (controllerId);
    }

    ~KoVst3Instance()
    {
        for (FUnknown* object : { (FUnknown*) controller, (FUnknown*) component })
        {
            if (object != nullptr)
            {
                KoAsked<IPluginBase> (object, IPluginBase::iid)->terminate();
                object->release();
            }
        }
    }
};
} // namespace ko_vst3_host

using ko_vst3_host::KoVst3Module;
using ko_vst3_host::KoAsked;
using ko_vst3_host::KoVst3Instance;
