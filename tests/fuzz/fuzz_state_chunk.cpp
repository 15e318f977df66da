// Fuzz target: a host restores a state chunk of any bytes. Afterwards the plug-in plays
// with what it restored, leaves no note on, and plays again once a good state is back.
#include "KoFuzzPlayer.h"

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    auto& p = player->processor();
    p.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    // Whatever was restored plays for a moment, in blocks of any length.
    player->play (0.0);

    for (int b = 0; b < 24; ++b)
        player->runBlock ((b * 97) % (KoFuzzPlayer::maxBlockSize + 1));

    player->requireNoHangingNote();

    // A restored state must survive a save and restore unchanged.
    const auto saved = player->saveState();
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    KO_FUZZ_REQUIRE (player->saveState() == saved);

    player->restoreInitialState();
    player->requireStillPlays();
    return 0;
}
