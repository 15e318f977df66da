// Fuzz target: a host restores a state chunk of any bytes. Afterwards the plug-in plays
// with what it restored, leaves no note on, and plays again once a good state is back.
#include "KoFuzzPlayer.h"
#include "core/KoPluginState.h"

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    auto& p = player->processor();
    const int numBytes = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());

    // A refused chunk changes nothing; only an accepted one needs the good state back.
    const bool accepted = koReadStateChunk (data, numBytes) != nullptr;
    p.setStateInformation (data, numBytes);

    // Whatever was restored plays for a moment, in blocks of any length.
    player->play (0.0);

    for (int b = 0; b < 12; ++b)
        player->runBlock ((b * 97) % (KoFuzzPlayer::maxBlockSize + 1));

    player->requireNoHangingNote();

    if (accepted)
        player->restoreInitialState();

    player->requireStillPlays();
    return 0;
}
