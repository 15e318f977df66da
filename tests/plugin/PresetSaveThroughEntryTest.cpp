// Saving on a new install, as a user does it in each format's editor in a real window: a
// fresh home (no documents folder yet), Menu, "Save as...", Return in the save dialog. The
// default preset folder did not exist; the dialog opens on a file in it, the preset is
// written and loads back through the preset menu. The custom scale's save dialog alike.

#include "KoEditorPopups.h"
#include "KoPluginFiles.h"
#include "common/KoTestHome.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <string>

namespace
{
// LFO 1's depth, found by its name: the formats number the parameters their own way.
int lfo1DepthIndex (KoPluginHost& host)
{
    for (int i = 0; i < host.getNumParams(); ++i)
        if (host.getParameterName (i) == "LFO1 Depth")
            return i;

    ADD_FAILURE() << "no parameter \"LFO1 Depth\"";
    return 0;
}

inline constexpr Click customScaleSwitch { 411, 572, 1, 366, 636 };   // row 1's "Custom": the scale panel shows
inline constexpr Click customScaleSave { 366, 636, 1, -1, -1 };       // its save button
inline constexpr Click presetButton { 637, 20, 1, 600, 45 };          // the preset menu opens below it
inline constexpr Click firstPreset { 600, 48, 1, 0, 0, true };        // its first item

class PresetSaveInEachFormat : public EditorPopupsThroughEntry,
                               public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P (Formats, PresetSaveInEachFormat, testing::ValuesIn (koClickedPluginFiles()), koPluginFormatName);

// Whether the plug-in's state, as the host saves it, holds LFO 1's depth at 0.75. (A host
// of every format reads it; not every format's host hears of a preset the editor loads.)
bool depthInStateIsThreeQuarters (KoEditorSession& s)
{
    const auto chunk = s.host->getChunk();
    const std::string text (chunk.begin(), chunk.end());
    return text.find ("vardelo_lfo1_depth=\"0.75") != std::string::npos;
}

// Return accepts the dialog that the last click opened; true once it has closed.
bool acceptDialog (KoEditorSession& s)
{
    return s.window.pressReturn() && s.idleUntil ([&] { return s.window.countOtherWindows() == 0; });
}
} // namespace

TEST_P (PresetSaveInEachFormat, TheFirstSaveOnANewInstallWorks)
{
    const KoScopedTestHome home;
    const auto folder = juce::File (juce::String::fromUTF8 (home.documentsFolder().c_str())).getChildFile ("KO-Plugins/KO-VARDELO");
    ASSERT_FALSE (folder.getParentDirectory().exists());

    KoEditorSession s (GetParam());
    const int depth = lfo1DepthIndex (*s.host);
    s.host->setParameter (depth, 0.75f);
    ASSERT_TRUE (s.open());

    ASSERT_TRUE (clickAndWait (s, pluginMenu));
    ASSERT_TRUE (clickAndWait (s, saveDialog));
    ASSERT_TRUE (acceptDialog (s));

    const auto preset = folder.getChildFile ("Preset.kopreset");
    ASSERT_TRUE (s.idleUntil ([&] { return preset.existsAsFile(); })) << "no preset in " << folder.getFullPathName();
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1) << "a temporary file was left";

    // Loads back through the preset menu.
    s.host->setParameter (depth, 0.25f);
    ASSERT_TRUE (clickAndWait (s, presetButton));

    ASSERT_TRUE (s.idleUntil ([&] { return ! depthInStateIsThreeQuarters (s); }));

    // The item takes no click in the menu's first quarter second: clicked until the preset
    // has loaded, for as long as the window tests wait for anything.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (30);

    while (! depthInStateIsThreeQuarters (s) && std::chrono::steady_clock::now() < giveUp)
    {
        ASSERT_TRUE (s.window.click (firstPreset.x, firstPreset.y));
        s.idleUntil ([&] { return depthInStateIsThreeQuarters (s); }, 500);
    }

    EXPECT_TRUE (depthInStateIsThreeQuarters (s)) << "the preset did not load back";

    // The custom scale's save dialog opens on a file in the same folder.
    ASSERT_TRUE (clickAndWait (s, customScaleSwitch));
    ASSERT_TRUE (clickAndWait (s, customScaleSave));
    ASSERT_TRUE (acceptDialog (s));

    const auto scale = folder.getChildFile ("Custom Scale.kocustomscale");
    ASSERT_TRUE (s.idleUntil ([&] { return scale.existsAsFile(); })) << "no custom scale in " << folder.getFullPathName();
    const auto element = juce::parseXML (scale);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "KOCUSTOMSCALE");
    EXPECT_EQ (juce::StringArray::fromTokens (element->getStringAttribute ("customscale"), "_", "").size(), 12);

    s.window.close();
    s.host->close();
}
