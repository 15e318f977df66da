// Fuzz target: the per-user settings file holds any bytes when an instance loads it. The
// settings a new instance takes stay in their ranges, the file is whole and readable
// afterwards and holds the window size the instance uses, and the plug-in plays with the
// settings it loaded.
#include "KoFuzzPlayer.h"
#include "core/KoSettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    const auto settingsFile = player->writeSettingsFolderFile ("KO-VARDELO.settings", data, size);

    {
        KoPluginStateHandler fresh;
        fresh.loadSettings();

        for (int row = 0; row < 3; ++row)
            KO_FUZZ_REQUIRE (fresh.getRetriggerNote (row) >= -1 && fresh.getRetriggerNote (row) <= 127);

        KO_FUZZ_REQUIRE (fresh.getTransposeAssignedNote() >= 0 && fresh.getTransposeAssignedNote() <= 127);
        KO_FUZZ_REQUIRE (fresh.getBaseMidiNote() >= 0 && fresh.getBaseMidiNote() <= 127);
        KO_FUZZ_REQUIRE (fresh.getWindowSize().width > 0 && fresh.getWindowSize().height > 0);

        // Loading writes the file back whole, in a form the next instance reads.
        const auto root = KoSettingsFiles::read (settingsFile).root;
        KO_FUZZ_REQUIRE (root != nullptr);
        KO_FUZZ_REQUIRE (root->getIntAttribute ("window_width") == fresh.getWindowSize().width);
        KO_FUZZ_REQUIRE (root->getIntAttribute ("window_height") == fresh.getWindowSize().height);
    }

    // The playing instance loads the same bytes (the base note and the retrigger and
    // transposer notes reach the audio thread).
    player->writeSettingsFolderFile ("KO-VARDELO.settings", data, size);
    player->processor().loadSettings();
    player->requireStillPlays();
    return 0;
}
