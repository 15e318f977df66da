// The LV2's editor as a host on the LV2 interfaces drives it, through the bundle's own
// descriptors: the plug-in instantiated with the features it asks for, its UI with instance
// access in an X11 window under a private Xvfb, idled through the UI's idle interface. A host
// may drop the UI without calling its cleanup (its window destroyed) and then end the
// instance: nothing crashes. Linux only.
//
// A crash ends the test program, which the test run reports as a failure.

#include "common/KoTestPlatform.h"
#include "host/KoEditorWindow.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "KoEditorSession.h"
#include "KoX11Pixel.h"

#if defined (__SANITIZE_ADDRESS__)
 #define KO_LEAK_CHECKS 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
  #define KO_LEAK_CHECKS 1
 #endif
#endif

#ifdef KO_LEAK_CHECKS
 #include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Identifiers for URIs, as a host's map hands them out.
struct UridMap
{
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = static_cast<UridMap*> (handle)->uris;

        for (std::size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return (LV2_URID) i + 1;

        uris.push_back (uri);
        return (LV2_URID) uris.size();
    }

    std::vector<std::string> uris;
    LV2_URID_Map feature { this, map };
};

// A UI the host drops without its cleanup is never freed: that is the host's doing, and the
// leak checker of a sanitizer build is told to pass over what is allocated while one lives.
struct DroppedUiLeaksIgnored
{
#ifdef KO_LEAK_CHECKS
    DroppedUiLeaksIgnored()     { __lsan_disable(); }
    ~DroppedUiLeaksIgnored()    { __lsan_enable(); }
#endif
};
} // namespace

TEST (Lv2UiThroughEntry, DroppedWithoutCleanupThenTheInstanceEnds)
{
    KoEditorDisplay display;
    ASSERT_TRUE (display.start()) << display.getError();

    const juce::File bundle (KO_LV2_PATH);
    std::string error;
    auto* library = KoPlatform::loadLibrary (bundle.getChildFile ("lib" + bundle.getFileNameWithoutExtension() + ".so").getFullPathName().toStdString(), error);
    ASSERT_NE (library, nullptr) << error;

    const auto pluginDescriptor = (LV2_Descriptor_Function) KoPlatform::findSymbol (library, "lv2_descriptor");
    const auto uiDescriptor = (LV2UI_DescriptorFunction) KoPlatform::findSymbol (library, "lv2ui_descriptor");
    ASSERT_TRUE (pluginDescriptor != nullptr && uiDescriptor != nullptr);

    const auto* plugin = pluginDescriptor (0);
    const auto* ui = uiDescriptor (0);
    ASSERT_TRUE (plugin != nullptr && ui != nullptr);

    const auto* idle = static_cast<const LV2UI_Idle_Interface*> (ui->extension_data (LV2_UI__idleInterface));
    ASSERT_NE (idle, nullptr);

    auto* x = XOpenDisplay (nullptr);
    ASSERT_NE (x, nullptr);

    const auto bundlePath = bundle.getFullPathName().toStdString() + "/";

    for (int instance = 0; instance < 3; ++instance)
    {
        SCOPED_TRACE (instance);
        UridMap uridMap;
        const int32_t maxBlockLength = 512;
        const LV2_Options_Option options[] {
            { LV2_OPTIONS_INSTANCE, 0, uridMap.feature.map (&uridMap, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
              uridMap.feature.map (&uridMap, LV2_ATOM__Int), &maxBlockLength },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };
        const LV2_Feature mapFeature { LV2_URID__map, &uridMap.feature };
        const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
        const LV2_Feature* const pluginFeatures[] { &mapFeature, &boundedFeature, &optionsFeature, nullptr };

        auto* handle = plugin->instantiate (plugin, 44100.0, bundlePath.c_str(), pluginFeatures);
        ASSERT_NE (handle, nullptr);

        const auto window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 1126, 684, 0, 0, 0);
        XMapWindow (x, window);
        XSync (x, False);

        auto leaksIgnored = std::make_unique<DroppedUiLeaksIgnored>();
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, handle };
        const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (window) };
        const LV2_Feature* const uiFeatures[] { &mapFeature, &instanceFeature, &parentFeature, nullptr };

        LV2UI_Widget widget = nullptr;
        auto* uiHandle = ui->instantiate (ui, plugin->URI, bundlePath.c_str(), [] (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {},
                                          nullptr, &widget, uiFeatures);
        ASSERT_NE (uiHandle, nullptr);

        // Drawn: the header's grey (given up to 30 s on a busy machine).
        const auto headerPixel = [&] { return koReadX11Pixel (x, window, 4, 4); };

        koIdleUntil ([&] { return headerPixel() == 0x5c5c5c; }, [&] (int) { idle->idle (uiHandle); }, 30000);
        EXPECT_EQ (headerPixel(), 0x5c5c5c);

        for (int i = 0; i < 20; ++i)
        {
            idle->idle (uiHandle);
            std::this_thread::sleep_for (std::chrono::milliseconds (16));
        }

        // The UI dropped: its window destroyed, no cleanup; then the instance ends.
        XDestroyWindow (x, window);
        XSync (x, False);
        plugin->cleanup (handle);
        leaksIgnored.reset();
    }

    XCloseDisplay (x);
    KoPlatform::freeLibrary (library);
}
