// The LV2's entry points. The framework's LV2 wrapper is compiled here as it is installed,
// with its entry points renamed, and each of ours prepares the X server for the framework's
// window system (KoPlatform::prepareWindowSystem) before handing out a descriptor: the
// wrapper starts its message thread when a host instantiates the plug-in or its UI (a host
// may load the UI alone), both only through these descriptors.
//
// The plug-in's descriptor is the framework's with its instances made here, one at a time
// (KoInstanceBuild): each is the framework's instance, which the framework's UI and state
// interface take it for, and also hands the wrapper its control sequence with the song
// position in beats added where the host describes the transport only by bar and beat in the
// bar (KoLv2TransportBeat).
//
// The UI's descriptor is the framework's with its idle and cleanup marked for the editor's
// window watch (KoEditorWindowSafePoint): a window the host destroyed is let go of before
// the framework draws into it or closes it.
//
// Only lv2_descriptor and lv2ui_descriptor are exported: the version script leaves out the
// renamed ones.

#define lv2_descriptor koFrameworkLv2Descriptor
#define lv2ui_descriptor koFrameworkLv2UiDescriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor
#undef lv2ui_descriptor

#include "platform/KoEditorWindowSafePoint.h"
#include "platform/KoInstanceBuild.h"
#include "platform/KoPlatform.h"
#include "platform/lv2/KoLv2TransportBeat.h"

#include <cstring>
#include <type_traits>

#if JucePlugin_Build_LV2

namespace
{
using juce::lv2_client::LV2PluginInstance;

// The framework's cleanup deletes an instance as its own type.
static_assert (std::has_virtual_destructor_v<LV2PluginInstance>);

// The framework numbers the audio ports first: the stereo output's two, then the control
// sequence in.
constexpr std::uint32_t controlInputPort = 2;

// Room for a block's control sequence with beats added, beyond the most a host says it
// sends: patch:Set messages for every parameter, MIDI and positions take far less.
constexpr std::int64_t leastSequenceBytes = 1 << 16;

class KoLv2Instance : public LV2PluginInstance
{
public:
    KoLv2Instance (double sampleRate, std::int64_t maxBlockSize, const char* bundle, LV2_URID_Map map, std::int64_t sequenceBytes)
        : LV2PluginInstance (sampleRate, maxBlockSize, bundle, map),
          transportBeat (map, sampleRate, (std::size_t) std::max (sequenceBytes, leastSequenceBytes) * 2)
    {
    }

    static KoLv2Instance& of (LV2_Handle handle) noexcept
    {
        return static_cast<KoLv2Instance&> (*static_cast<LV2PluginInstance*> (handle));
    }

    void connectPort (std::uint32_t port, void* data)
    {
        if (port == controlInputPort)
            hostControl = static_cast<const LV2_Atom_Sequence*> (data);

        connect (port, data);
    }

    void runBlock (std::uint32_t numSamples)
    {
        const auto* control = transportBeat.process (hostControl, numSamples);
        connect (controlInputPort, const_cast<LV2_Atom_Sequence*> (control));
        run (numSamples);
    }

private:
    const LV2_Atom_Sequence* hostControl = nullptr;
    KoLv2TransportBeat transportBeat;
};

// What the framework's instantiation asks of a host, with the same refusals.
LV2_Handle koInstantiate (const LV2_Descriptor*, double sampleRate, const char* bundle, const LV2_Feature* const* features)
{
    using namespace juce::lv2_client;

    const auto* map = findMatchingFeatureData<const LV2_URID_Map*> (features, LV2_URID__map);
    const auto* options = findMatchingFeatureData<const LV2_Options_Option*> (features, LV2_OPTIONS__options);

    if (map == nullptr || options == nullptr || ! hasFeature (features, LV2_BUF_SIZE__boundedBlockLength))
        return nullptr;

    const juce::lv2_shared::NumericAtomParser parser { *map };
    const auto option = [&] (const char* uri)
    {
        return parser.parseNumericOption<std::int64_t> (findMatchingOption (options, map->map (map->handle, uri)));
    };

    const auto maxBlockSize = option (LV2_BUF_SIZE__maxBlockLength);

    if (! maxBlockSize.hasValue())
        return nullptr;

    const auto sequenceBytes = juce::jlimit<std::int64_t> (0, 1 << 20, option (LV2_BUF_SIZE__sequenceSize).orFallback (0));
    const KoInstanceBuild build;
    auto* instance = new KoLv2Instance (sampleRate, *maxBlockSize, bundle, *map, sequenceBytes);
    return static_cast<LV2PluginInstance*> (instance);
}

const LV2UI_Descriptor& frameworkUi()
{
    return *koFrameworkLv2UiDescriptor (0);
}

const LV2UI_Idle_Interface idleInterface { [] (LV2UI_Handle ui)
{
    const KoEditorWindowSafePoint safePoint;
    return static_cast<const LV2UI_Idle_Interface*> (frameworkUi().extension_data (LV2_UI__idleInterface))->idle (ui);
} };

LV2UI_Descriptor makeUiDescriptor()
{
    auto descriptor = frameworkUi();

    descriptor.cleanup = [] (LV2UI_Handle ui)
    {
        const KoEditorWindowSafePoint safePoint;
        frameworkUi().cleanup (ui);
    };

    descriptor.extension_data = [] (const char* uri) -> const void*
    {
        if (uri != nullptr && std::strcmp (uri, LV2_UI__idleInterface) == 0)
            return &idleInterface;

        return frameworkUi().extension_data (uri);
    };

    return descriptor;
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();
    const auto* framework = koFrameworkLv2Descriptor (index);

    if (framework == nullptr)
        return nullptr;

    static const LV2_Descriptor descriptor = [framework]
    {
        auto d = *framework;
        d.instantiate = koInstantiate;
        d.connect_port = [] (LV2_Handle h, uint32_t port, void* data) { KoLv2Instance::of (h).connectPort (port, data); };
        d.run = [] (LV2_Handle h, uint32_t numSamples) { KoLv2Instance::of (h).runBlock (numSamples); };
        return d;
    }();

    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();

    if (koFrameworkLv2UiDescriptor (index) == nullptr)
        return nullptr;

    static const LV2UI_Descriptor descriptor = makeUiDescriptor();
    return &descriptor;
}

#endif
