// The LV2's entry points. The framework's LV2 wrapper is compiled here as it is installed,
// with its entry points renamed, and each of ours prepares the X server for the framework's
// window system (KoPlatform::prepareWindowSystem) before handing out the framework's
// descriptor: the wrapper starts its message thread when a host instantiates the plug-in or
// its UI (a host may load the UI alone), both only through these descriptors.
//
// Only lv2_descriptor and lv2ui_descriptor are exported: the version script leaves out the
// renamed ones.

#define lv2_descriptor koFrameworkLv2Descriptor
#define lv2ui_descriptor koFrameworkLv2UiDescriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor
#undef lv2ui_descriptor

#include "platform/KoPlatform.h"

#if JucePlugin_Build_LV2

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();
    return koFrameworkLv2Descriptor (index);
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    KoPlatform::prepareWindowSystem();
    return koFrameworkLv2UiDescriptor (index);
}

#endif
