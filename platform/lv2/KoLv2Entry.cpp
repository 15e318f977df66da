// The LV2's entry points. The framework's LV2 wrapper is compiled here as it is installed,
// with its entry points renamed, and each of ours prepares the X server for the framework's
// window system (KoPlatform::prepareWindowSystem) before handing out the framework's
// descriptor: the wrapper starts its message thread when a host instantiates the plug-in or
// its UI (a host may load the UI alone), both only through these descriptors. The UI's
// descriptor is the framework's with its idle and cleanup marked for the editor's window
// watch (KoEditorWindowSafePoint): a window the host destroyed is let go of before the
// framework draws into it or closes it.
//
// Only lv2_descriptor and lv2ui_descriptor are exported: the version script leaves out the
// renamed ones.

#define lv2_descriptor koFrameworkLv2Descriptor
#define lv2ui_descriptor koFrameworkLv2UiDescriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor
#undef lv2ui_descriptor

#include "platform/KoEditorWindowSafePoint.h"
#include "platform/KoPlatform.h"

#include <cstring>

#if JucePlugin_Build_LV2

namespace
{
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
    return koFrameworkLv2Descriptor (index);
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
