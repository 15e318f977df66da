// The LV2's entry points. The framework's LV2 wrapper is compiled here as it is installed,
// with its entry points renamed, and each of ours prepares the X server for the framework's
// window system (KoPlatform::prepareWindowSystem) before handing out the framework's
// descriptor: the wrapper starts its message thread when a host instantiates the plug-in or
// its UI (a host may load the UI alone), both only through these descriptors. The plug-in's
// descriptor is the framework's with its instantiate wrapped: one instance is built at a
// time (KoInstanceBuild).
//
// Only lv2_descriptor and lv2ui_descriptor are exported: the version script leaves out the
// renamed ones.

#define lv2_descriptor koFrameworkLv2Descriptor
#define lv2ui_descriptor koFrameworkLv2UiDescriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor
#undef lv2ui_descriptor

#include "platform/KoInstanceBuild.h"
#include "platform/KoPlatform.h"

#if JucePlugin_Build_LV2

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index);

namespace
{
// The framework's descriptor, read once before the wrapped one is handed out.
const LV2_Descriptor* frameworkDescriptor = nullptr;

LV2_Handle instantiateOneAtATime (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                                  const LV2_Feature* const* features)
{
    const KoInstanceBuild build (KoInstanceBuild::Build::neverWaitsForTheMessageThread);
    return frameworkDescriptor->instantiate (frameworkDescriptor, sampleRate, bundlePath, features);
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();

    if (index != 0)
        return koFrameworkLv2Descriptor (index);

    static const LV2_Descriptor wrapped = []
    {
        frameworkDescriptor = koFrameworkLv2Descriptor (0);
        auto descriptor = *frameworkDescriptor;
        descriptor.instantiate = instantiateOneAtATime;
        return descriptor;
    }();

    return &wrapped;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();
    return koFrameworkLv2UiDescriptor (index);
}

#endif
