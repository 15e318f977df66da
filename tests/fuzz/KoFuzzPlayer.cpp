/*
 * Drives one processor in-process the way a host would and checks what it sends out. The
 * constructor attaches the play head, prepares at 44.1 kHz with 512-sample blocks and snapshots
 * the starting state. runBlock copies the incoming MIDI into a reused buffer, processes it,
 * requires every output event to be three bytes inside the block, and counts notes left on per
 * channel and note in `open`. While playing, it then moves the play head on by the block's length
 * in beats. requireNoHangingNote and requireStillPlays build on runBlock. Any failed requirement
 * ends the process through koFuzzFail.
 */
#include "KoFuzzPlayer.h"
#include "core/KoSettingsFiles.h"

// Aborting rather than returning makes the fuzzer treat the input as a crash and keep it.
void koFuzzFail (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "requirement failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

KoFuzzPlayer::KoFuzzPlayer()
    : plugin (std::make_unique<KovardeloAudioProcessor>())
{
    // The play head is attached before prepareToPlay, so the processor can read a position from
    // its first block on.
    plugin->setPlayHead (&playHead);
    plugin->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    plugin->prepareToPlay (sampleRate, maxBlockSize);
    midi.ensureSize (1 << 16);
    // Taken after preparing, so restoreInitialState returns to exactly this state.
    initialState = saveState();
}

KoFuzzPlayer::~KoFuzzPlayer()
{
    // The processor holds a pointer to the member playHead, so it is detached here, before any
    // member is destroyed.
    plugin->setPlayHead (nullptr);
}

void KoFuzzPlayer::runBlock (int numSamples, const juce::MidiBuffer& input)
{
    KO_FUZZ_REQUIRE (numSamples >= 0 && numSamples <= maxBlockSize);

    // The one buffer is reused for each block: cleared, then given all of the input (-1 copies
    // every event) at no offset.
    midi.clear();
    midi.addEvents (input, 0, -1, 0);
    // The last argument avoids reallocating, so blocks up to 512 samples reuse the buffer sized at
    // construction.
    audio.setSize (2, numSamples, false, false, true);

    // Read before processing, so only a burst first sent in this very block is set apart.
    const bool burstBefore = plugin->isBurstSent();
    plugin->processBlock (audio, midi);

    // The post-stop burst (128 note-offs on channel 1 at the block's start, added last)
    // ends notes without knowing them; it must not count as their end.
    int burstEvents = (! burstBefore && plugin->isBurstSent() && numSamples >= 128) ? 128 : 0;
    // Counts down through the events. Because the burst is added last, exactly the final
    // burstEvents events see remaining at or below 128. For example, with 130 events the first two
    // are not in the burst and the last 128 are.
    int remaining = midi.getNumEvents();

    for (const auto meta : midi)
    {
        KO_FUZZ_REQUIRE (meta.samplePosition >= 0 && meta.samplePosition < numSamples);
        KO_FUZZ_REQUIRE (meta.numBytes == 3);

        const auto message = meta.getMessage();
        const bool inBurst = remaining-- <= burstEvents;
        const auto key = std::make_pair (message.getChannel(), message.getNoteNumber());

        if (message.isNoteOn())
        {
            ++open[key];
            ++noteOns;
        }
        else if (message.isNoteOff() && ! inBurst && open[key] > 0)
        {
            --open[key];
        }
    }

    // Moves the position on in beats. For example, 512 samples at 120 bpm is 512 / 44100 * 2,
    // about 0.023 beats.
    if (playHead.playing)
        playHead.ppq += numSamples / sampleRate * playHead.bpm / 60.0;
}

void KoFuzzPlayer::requireNoHangingNote()
{
    // Two stopped blocks (1024 samples) cover the first stopped sample, where held notes end, and
    // stay short of the burst.
    stop();

    // Notes still on are ended at the first stopped sample; the burst is 50 blocks away.
    for (int b = 0; b < 2; ++b)
        runBlock (maxBlockSize);

    for (const auto& [key, count] : open)
        if (count != 0)
            std::fprintf (stderr, "note %d on channel %d hangs\n", key.second, key.first);

    // All hanging notes are printed above before the first one ends the run.
    for (const auto& entry : open)
        KO_FUZZ_REQUIRE (entry.second == 0);

    // Cleared, so the next input starts with no notes on.
    open.clear();
}

void KoFuzzPlayer::requireStillPlays()
{
    const int before = noteOns;
    // 120 bpm from position 0. The eight blocks below are 4096 samples, which includes the step
    // sounding at sample 0.
    setTempo (120.0);
    play (0.0);

    // The first step sounds at the song's start; the first beat has four.
    for (int b = 0; b < 8; ++b)
        runBlock (maxBlockSize);

    KO_FUZZ_REQUIRE (noteOns > before);
    requireNoHangingNote();
}

void KoFuzzPlayer::restoreInitialState()
{
    // Goes through the same path a host uses to restore a saved project.
    plugin->setStateInformation (initialState.getData(), (int) initialState.getSize());
}

KoFuzzPlayer& koFuzzPlayer()
{
    // Never deleted: it lives until the process ends, and no destructor runs at exit.
    static auto* player = new KoFuzzPlayer();
    return *player;
}

juce::MemoryBlock KoFuzzPlayer::saveState()
{
    juce::MemoryBlock block;
    plugin->getStateInformation (block);
    return block;
}

juce::File KoFuzzPlayer::writeSettingsFolderFile (const char* name, const void* data, size_t size)
{
    // A failed write ends the run, so a target never goes on with stale settings bytes.
    const auto file = KoSettingsFiles::getFolder().getChildFile (name);
    KO_FUZZ_REQUIRE (file.replaceWithData (data, size));
    return file;
}
