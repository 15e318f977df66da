// Fuzz target: incoming MIDI of any kind, with the transport playing and stopped, in
// blocks of any length (0 included), while the tempo, the song position and the output
// channel change. No note is left on, every event lies inside its block, and the plug-in
// plays afterwards.
//
// The input is a script of operations, one byte each followed by their arguments.
#include "KoFuzzPlayer.h"

namespace
{
struct Script
{
    const juce::uint8* data;
    size_t size;
    size_t at = 0;

    bool more() const noexcept          { return at < size; }
    int next() noexcept                 { return at < size ? data[at++] : 0; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    auto* player = &koFuzzPlayer();
    auto& p = player->processor();
    Script script { data, size };
    juce::MidiBuffer input;
    int blocks = 0;

    while (script.more() && blocks < 400)
    {
        switch (script.next() % 9)
        {
            case 0: player->play (script.next() / 4.0); break;
            case 1: player->stop(); break;
            case 2: player->setPosition ((script.next() - 64) / 8.0); break;
            case 3: player->setTempo (20.0 + script.next() * 2.0); break;

            case 4:   // an incoming message at a position, for the next block
            {
                const juce::uint8 bytes[3] = { (juce::uint8) script.next(), (juce::uint8) script.next(), (juce::uint8) script.next() };
                input.addEvent (bytes, 3, script.next() * 2);
                break;
            }

            case 5:
                p.setParameterValueById ("vardelo_midi_midich", (float) (script.next() % 16) / 15.0f);
                break;

            case 6:   // the message thread's timers: transposition and learned controllers
                p.timerCallback (KovardeloAudioProcessor::transpositionTimer);
                p.timerCallback (KovardeloAudioProcessor::learnedControllerTimer);
                break;

            case 7:   // a block of 0 samples, as some hosts send
                player->runBlock (0, input);
                input.clear();
                ++blocks;
                break;

            default:
                player->runBlock ((script.next() * 8 + script.next()) % (KoFuzzPlayer::maxBlockSize + 1), input);
                input.clear();
                ++blocks;
                break;
        }
    }

    player->requireNoHangingNote();

    // MIDI changes the transposition and the output channel at most: the sequence plays on.
    p.timerCallback (KovardeloAudioProcessor::transpositionTimer);
    player->requireStillPlays();
    return 0;
}
