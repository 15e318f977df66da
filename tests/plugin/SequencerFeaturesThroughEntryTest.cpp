// LFOs, the custom scale, snapshots and the row-1 triggers of the built plug-in, driven
// through VSTPluginMain as a host drives them.

#include <gtest/gtest.h>

#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"

#include <thread>

namespace
{
// The plug-in binary is the one built with the tests; every test here loads it into its own
// KoVstHost, so no parameter or state carries over between hosts.
constexpr const char* pluginPath = KO_PLUGIN_PATH;

// Parameter indices (host order).
int row1Step (int step, int field) { return 3 + 7 * (step - 1) + field; }
constexpr int lfo1Rate = 212, lfo1Shape = 215, lfo1Depth = 216, lfo1Main = 217, lfo1Seq = 218, lfo1Midi = 219, lfo1Cc = 220;
constexpr int snapshot = 232, customScale = 235, firstCustomKey = 237;
constexpr int rndNote = 251, rstGate = 258;

// Plays the given number of blocks at 44100 Hz, 512 samples and 120 bpm, and returns every event
// the plug-in sent. `before` runs on the player ahead of play(), so a change it makes is already
// in place for the first block.
std::vector<KoRecordedEvent> play (KoVstHost& host, int blocks, std::function<void (KoTransportPlayer&)> before = nullptr)
{
    KoTransportPlayer player (host, { 44100.0, 512, 120.0 });

    if (before)
        before (player);

    player.play();
    player.processBlocks (blocks);
    return player.getEvents();
}
} // namespace

TEST (FeaturesThroughEntry, LfoTargetsTable)
{
    struct Case { const char* what; float main, sub; float depth; std::function<bool (const juce::MidiMessage&)> expected; int minimum; };

    // `main` picks the LFO's target kind and `sub` picks within it. For the controller case, 33 /
    // 128 names controller 33, which the matcher then looks for.
    const Case cases[] = {
        { "controller", 0.75f, 33.0f / 128.0f, 1.0f, [] (auto& m) { return m.isControllerOfType (33); }, 100 },
        { "mod wheel", 0.5f, 1.0f / 4.0f, 1.0f, [] (auto& m) { return m.isControllerOfType (1); }, 8 },
        { "pitch bend", 0.5f, 2.0f / 4.0f, 1.0f, [] (auto& m) { return m.isPitchWheel(); }, 8 },
    };

    for (const auto& c : cases)
    {
        KoVstHost host;
        ASSERT_TRUE (host.load (pluginPath)) << host.getError();
        host.setParameter (lfo1Shape, 0.1f);          // triangle
        host.setParameter (lfo1Rate, 0.9f);
        host.setParameter (lfo1Depth, c.depth);
        host.setParameter (lfo1Main, c.main);
        // Only the controller target takes its number from lfo1Cc; the other targets take theirs
        // from lfo1Midi.
        host.setParameter (c.main == 0.75f ? lfo1Cc : lfo1Midi, c.sub);

        int n = 0, distinct = 0, last = -1;

        // 86 blocks of 512 samples are 44032 samples, just under one second at 44100 Hz.
        for (const auto& e : play (host, 86))
            if (c.expected (e.message))
            {
                ++n;
                const int value = e.message.isPitchWheel() ? e.message.getPitchWheelValue() : e.message.getControllerValue();
                // This counts changes between consecutive matching events, not unique values.
                // Values 10, 10, 12 give 2, because the first event always counts against last =
                // -1.
                distinct += value != last ? 1 : 0;
                last = value;
            }

        EXPECT_GE (n, c.minimum) << c.what;
        EXPECT_GT (distinct, 2) << c.what;   // the value moves with the wave
    }

    // Pitch: a positive depth raises row 1's notes.
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    host.setParameter (lfo1Shape, 0.8f);              // square: settles at 1
    host.setParameter (lfo1Rate, 0.0f);
    host.setParameter (lfo1Depth, 1.0f);
    host.setParameter (lfo1Main, 0.25f);
    host.setParameter (lfo1Seq, 1.0f / 7.0f);
    int highest = 0;

    // 500 blocks are about 5.8 s, which leaves the slowest rate time to move the pitch.
    for (const auto& e : play (host, 500))
        if (e.message.isNoteOn())
            highest = std::max (highest, e.message.getNoteNumber());

    EXPECT_GE (highest, 46);
}

TEST (FeaturesThroughEntry, CustomScaleQuantisesRowOne)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();

    for (int key = 0; key < 12; ++key)
        host.setParameter (firstCustomKey + key, key == 0 || key == 4 || key == 7 ? 1.0f : 0.0f);

    host.setParameter (customScale, 1.0f);

    for (int step = 1; step <= 16; ++step)
        host.setParameter (row1Step (step, 0), (float) (step - 1) / 12.0f);

    // From the first block on, with no message handled in between: the map follows the keys
    // at once, whether they were set one by one or restored with a state.
    KoVstHost restored;
    ASSERT_TRUE (restored.load (pluginPath)) << restored.getError();
    // `restored` gets the keys only through the state chunk, never through setParameter.
    ASSERT_TRUE (restored.setChunk (host.getChunk()));

    for (auto* h : { &host, &restored })
    {
        int notes = 0;

        for (const auto& e : play (*h, 200))
            if (e.message.isNoteOn())
            {
                const int pitchClass = e.message.getNoteNumber() % 12;
                EXPECT_TRUE (pitchClass == 0 || pitchClass == 4 || pitchClass == 7) << e.message.getNoteNumber();
                ++notes;
            }

        // 200 blocks are about 2.3 s, so at least 16 notes must sound in that time.
        EXPECT_GE (notes, 16);
    }
}

TEST (FeaturesThroughEntry, SnapshotsSelectAndSurviveAStateRoundTrip)
{
    KoVstHost a;
    ASSERT_TRUE (a.load (pluginPath)) << a.getError();
    a.setParameter (snapshot, 5.0f / 7.0f);
    // The step's value is set while snapshot 5 is selected, so it belongs to snapshot 5. Switching
    // to snapshot 0 and back shows whether the value stays with its snapshot.
    a.setParameter (row1Step (1, 0), 0.5f);              // snapshot 5's first note
    a.setParameter (snapshot, 0.0f);
    EXPECT_FLOAT_EQ (a.getParameter (row1Step (1, 0)), 0.0f);
    a.setParameter (snapshot, 5.0f / 7.0f);
    EXPECT_FLOAT_EQ (a.getParameter (row1Step (1, 0)), 0.5f);
    const auto saved = a.getChunk();

    KoVstHost b;
    ASSERT_TRUE (b.load (pluginPath)) << b.getError();
    b.setChunk (saved);
    // The chunk carries the selected snapshot as well as its steps.
    EXPECT_FLOAT_EQ (b.getParameter (snapshot), 5.0f / 7.0f);
    EXPECT_FLOAT_EQ (b.getParameter (row1Step (1, 0)), 0.5f);
    b.setParameter (snapshot, 0.0f);
    EXPECT_FLOAT_EQ (b.getParameter (row1Step (1, 0)), 0.0f);

    // Selecting while playing changes the notes at once.
    const auto events = play (b, 90, [&b] (KoTransportPlayer&) { b.setParameter (snapshot, 5.0f / 7.0f); });
    for (const auto& e : events)
        if (e.message.isNoteOn())
        {
            // Only the first note-on is checked.
            EXPECT_EQ (e.message.getNoteNumber(), 42);
            break;
        }
}

TEST (FeaturesThroughEntry, TriggersDoTheirFieldAndReturnToZero)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    host.setParameter (rndNote, 1.0f);
    // A trigger does its work on the set and reads back 0 straight away.
    EXPECT_EQ (host.getParameter (rndNote), 0.0f);
    int moved = 0;

    for (int step = 1; step <= 16; ++step)
        moved += host.getParameter (row1Step (step, 0)) != 0.0f ? 1 : 0;

    // Row 1 starts with every step note at 0, so more than 10 of the 16 nonzero values show that
    // the notes were randomised.
    EXPECT_GT (moved, 10);

    for (int step = 1; step <= 16; ++step)
        host.setParameter (row1Step (step, 3), 0.9f);

    host.setParameter (rstGate, 1.0f);
    EXPECT_EQ (host.getParameter (rstGate), 0.0f);

    // The gate reset puts every step's field 3 back from 0.9 to 0.5.
    for (int step = 1; step <= 16; ++step)
        EXPECT_FLOAT_EQ (host.getParameter (row1Step (step, 3)), 0.5f);
}
