// Fuzz target: the per-user settings file holds any bytes when an instance loads it. The
// settings taken stay in their ranges, the file is whole and readable afterwards, and the
// plug-in plays.
#include "KoFuzzPlayer.h"
#include "core/KoSettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    auto& p = player->processor();
    const auto settingsFile = player->writeSettingsFolderFile ("KO-VARDELO.settings", data, size);

    p.loadSettings();

    for (int row = 0; row < 3; ++row)
        KO_FUZZ_REQUIRE (p.getRetriggerNote (row) >= -1 && p.getRetriggerNote (row) <= 127);

    KO_FUZZ_REQUIRE (p.getTransposeAssignedNote() >= 0 && p.getTransposeAssignedNote() <= 127);
    KO_FUZZ_REQUIRE (p.getBaseMidiNote() >= 0 && p.getBaseMidiNote() <= 127);
    KO_FUZZ_REQUIRE (p.getWindowSize().width > 0 && p.getWindowSize().height > 0);

    // Loading writes the file back whole, in a form the next instance reads.
    const auto root = KoSettingsFiles::readXml (settingsFile);
    KO_FUZZ_REQUIRE (root != nullptr);
    KO_FUZZ_REQUIRE (root->getIntAttribute ("window_width") == p.getWindowSize().width);

    player->requireStillPlays();
    return 0;
}
