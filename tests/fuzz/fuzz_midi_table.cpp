// Fuzz target: the MIDI-learn table file holds any bytes when an instance loads it. Each
// parameter ends up on one controller at most, every controller then moves its parameter
// without harm, and the plug-in plays once the parameters are back.
#include "KoFuzzPlayer.h"

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    auto& p = player->processor();
    player->writeSettingsFolderFile ("KO-VARDELO.miditable", data, size);

    p.loadMidiTable();

    juce::StringArray bound;

    for (int c = 0; c < 128; ++c)
    {
        const auto id = p.getAssignedId (c);

        if (id.isEmpty())
            continue;

        KO_FUZZ_REQUIRE (p.getParameterIds().contains (id));
        KO_FUZZ_REQUIRE (! bound.contains (id));
        KO_FUZZ_REQUIRE (p.findAssignedController (id) == c);
        bound.add (id);
    }

    // Every controller at a value taken from the input, applied by the timer as the
    // message thread does, while the sequence plays.
    player->play (0.0);

    for (int c = 0; c < 128; ++c)
    {
        juce::MidiBuffer in;
        in.addEvent (juce::MidiMessage::controllerEvent (1, c, size > 0 ? data[(size_t) c % size] & 0x7f : c), 0);
        player->runBlock (64, in);
        p.timerCallback (KovardeloAudioProcessor::learnedControllerTimer);
    }

    player->requireNoHangingNote();

    // Bound controllers moved their parameters (triggers among them): those go back.
    if (! bound.isEmpty())
        player->restoreInitialState();

    player->requireStillPlays();
    return 0;
}
