// Parameters and state of the built plug-in through VSTPluginMain: the 265 parameters as a
// host lists them, automation reaching the engine, and the state chunk.

#include <gtest/gtest.h>

#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"
#include "common/KoStateChunkBytes.h"
#include "KoParameterTable.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
// Every test in this file loads the same built library, whose path comes from the KO_PLUGIN_PATH
// build definition.
constexpr const char* pluginPath = KO_PLUGIN_PATH;

// Turns the text of default-state.xml into chunk bytes with koWrapStateTextBytes, so a fresh
// instance's chunk can be compared with it byte for byte; a change to any default or to the chunk
// encoding needs that file changed too.
std::vector<std::uint8_t> loadGoldenChunk()
{
    return koWrapStateTextBytes (juce::File (KO_CORE_TEST_DATA_DIR "/default-state.xml").loadFileAsString());
}
} // namespace

// Each row of expectedParameters is checked against what the host reads for that row's index:
// name, label, normalised default and display text.
TEST (ParametersThroughEntry, TheHostListsAll265WithNamesDefaultsAndDisplay)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    const auto rows = expectedParameters();
    // The table's size is checked before the host's count, so that a short table shows up as a
    // failure rather than as fewer rows being looped over.
    ASSERT_EQ (rows.size(), 265u);
    ASSERT_EQ (host.getNumParams(), 265);

    for (const auto& r : rows)
    {
        EXPECT_EQ (host.getParameterName (r.index), r.name) << r.index;
        EXPECT_EQ (host.getParameterLabel (r.index), r.label) << r.index;
        EXPECT_FLOAT_EQ (host.getParameter (r.index), r.normalisedDefault) << r.index;
        EXPECT_EQ (host.getParameterDisplay (r.index), r.display) << r.index;
    }

    host.setParameter (indexOf ("vardelo_snapshot"), 0.5f);   // interval 1: 3.5 rounds up to 4
    // The host reads back the snapped value, not the 0.5 it wrote: 4 steps out of the range's 7
    // gives about 0.5714.
    EXPECT_FLOAT_EQ (host.getParameter (indexOf ("vardelo_snapshot")), 4.0f / 7.0f);
}

TEST (ParametersThroughEntry, TheHostShowsAndReadsValuesAsTheEditorShowsThem)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    // The table is static so that the captureless lambda below can use it without capturing it.
    static const auto rows = expectedParameters();

    // Looks up a row by its parameter index, which only gives the named row while the table stays
    // in index order.
    const auto row = [] (const char* id) { return rows[(size_t) indexOf (id)]; };
    const auto display = [&] (const char* id) { return host.getParameterDisplay (indexOf (id)); };

    // A plain value written by the host's automation, and the text it shows.
    const struct { const char* id; float plain; const char* shows; } written[] = {
        { "vardelo_midi_midich", 3.0f, "4" },              { "vardelo_row1_step1velo", 100.0f / 127.0f, "100" },
        { "vardelo_row1_seqspd", 6.0f, "1/8T" },           { "vardelo_row1_root", 1.0f, "C#" },
        { "vardelo_row1_scale", 5.0f, "Dorian" },          { "vardelo_midimute", 1.0f, "On" },
        { "vardelo_row1_tp", 15.0f, "+3st" },              { "vardelo_lfo1_rate", 0.75f, "5.32Hz" },
        { "vardelo_row2_targetmenu_cc", 74.0f, "CC 74" },  { "vardelo_row1_step1gate", 0.25f, "25%" },
    };

    for (const auto& w : written)
    {
        const auto r = row (w.id);
        // Normalises the plain value over the row's start-to-end span, as host automation would
        // send it. The display is then expected to read the way the editor shows that value.
        host.setParameter (r.index, (w.plain - r.start) / (r.end - r.start));
        EXPECT_EQ (display (w.id), w.shows) << w.id;
    }

    // Text typed into the host: a number or a name, read as the editor shows it; a number
    // past the range is limited to it, and text that reads as nothing leaves the value.
    const struct { const char* id; const char* typed; const char* shows; } typed[] = {
        { "vardelo_midi_midich", "7", "7" },               { "vardelo_midi_midich", "99", "16" },
        { "vardelo_row1_step1velo", "64", "64" },          { "vardelo_row1_scale", "lydian", "Lydian" },
        { "vardelo_row1_root", "d#", "D#" },               { "vardelo_midimute", "off", "Off" },
        { "vardelo_row1_seqspd", "1/16D", "1/16D" },       { "vardelo_row1_tp", "-3", "-3st" },
        { "vardelo_lfo1_rate", "2.5 Hz", "2.5Hz" },        { "vardelo_row1_step1gate", "80%", "80%" },
        { "vardelo_row1_scale", "no such scale", "Lydian" },
    };

    // Every entry, including the unreadable scale name, is expected to report success. The last
    // entry relies on the one before it and checks that the scale stays Lydian.
    for (const auto& t : typed)
    {
        EXPECT_TRUE (host.setParameterFromText (indexOf (t.id), t.typed)) << t.id;
        EXPECT_EQ (display (t.id), t.shows) << t.id << " typed " << t.typed;
    }

    // The last text typed for the channel was "99". It was limited to 16, the top of the range, so
    // the normalised value is exactly 1.
    const auto channel = row ("vardelo_midi_midich");
    EXPECT_FLOAT_EQ (host.getParameter (channel.index), 1.0f);
}

TEST (ParametersThroughEntry, AutomationOfEachGroupReachesTheEngine)
{
    using Events = std::vector<KoRecordedEvent>;

    // Returns a pointer into the caller's event vector, so it is valid only while that vector
    // lives. It returns nullptr when no note-on was recorded, which is what the MIDI mute case
    // expects.
    auto firstNoteOn = [] (const Events& events) -> const juce::MidiMessage*
    {
        for (const auto& e : events)
            if (e.message.isNoteOn())
                return &e.message;

        return nullptr;
    };

    // Takes a std::function so that the generic lambdas in the cases, whose parameter is auto&,
    // can be passed to it.
    auto count = [] (const Events& events, std::function<bool (const juce::MidiMessage&)> pred)
    {
        int n = 0;

        for (const auto& e : events)
            n += pred (e.message) ? 1 : 0;

        return n;
    };

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> writes;   // identifier, normalised value
        std::function<void (const Events&)> check;
    };

    // Each case loads a fresh instance, writes its normalised values in order and plays just under
    // two beats. Its check then inspects the recorded events.
    const Case cases[] = {
        { "step note", { { "vardelo_row1_step1note", 1.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getNoteNumber(), 48); } },
        { "step octave", { { "vardelo_row1_step1oct", 0.75f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getNoteNumber(), 48); } },
        { "step velocity", { { "vardelo_row1_step1velo", 1.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getVelocity(), 127); } },
        { "knob range and transpose", { { "vardelo_row1_step1note", 1.0f }, { "vardelo_row1_knobrange", 0.25f }, { "vardelo_row1_tp", 19.0f / 24.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getNoteNumber(), 36 + 24 + 7); } },
        { "scale and root", { { "vardelo_row1_step1note", 0.5f }, { "vardelo_row1_scale", 1.0f / 22.0f }, { "vardelo_row1_root", 2.0f / 12.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getNoteNumber(), 43); } },
        { "output channel", { { "vardelo_midi_midich", 9.0f / 15.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getChannel(), 10); } },
        { "MIDI mute", { { "vardelo_midimute", 1.0f } },
          [&] (const Events& e) { EXPECT_EQ (firstNoteOn (e), nullptr); } },
        { "row-1 speed", { { "vardelo_row1_seqspd", 3.0f / 11.0f } },
          [&] (const Events& e) { EXPECT_EQ (count (e, [] (auto& m) { return m.isNoteOn(); }), 2); } },
        { "row-1 step count and direction", { { "vardelo_row1_seqstepsize", 0.0f }, { "vardelo_row1_seqdir", 1.0f / 6.0f }, { "vardelo_row1_step2note", 1.0f } },
          [&] (const Events& e) { ASSERT_TRUE (firstNoteOn (e)); EXPECT_EQ (firstNoteOn (e)->getNoteNumber(), 48); } },
        { "row-2 controller target", { { "vardelo_row2_targetmenu_main", 0.75f }, { "vardelo_row2_targetmenu_cc", 74.0f / 128.0f }, { "vardelo_row2_step1val", 1.0f } },
          [&] (const Events& e)
          {
              // Row 2 sends one CC 74 per step over the eight sixteenths that fit in the run. Only
              // step 1's value was set to full, so exactly one of them is 127.
              EXPECT_EQ (count (e, [] (auto& m) { return m.isControllerOfType (74); }), 8);
              EXPECT_EQ (count (e, [] (auto& m) { return m.isControllerOfType (74) && m.getControllerValue() == 127; }), 1);
          } },
        { "row-3 mod wheel target", { { "vardelo_row3_targetmenu_main", 0.5f }, { "vardelo_row3_targetmenu_midi", 0.25f }, { "vardelo_row3_step1val", 0.5f } },
          [&] (const Events& e) { EXPECT_EQ (count (e, [] (auto& m) { return m.isControllerOfType (1); }), 8); } },
        { "LFO controller target", { { "vardelo_lfo1_targetmenu_main", 0.75f }, { "vardelo_lfo1_targetmenu_cc", 20.0f / 128.0f }, { "vardelo_lfo1_depth", 1.0f } },
          [&] (const Events& e) { EXPECT_GE (count (e, [] (auto& m) { return m.isControllerOfType (20); }), 80); } },
        { "swing", { { "vardelo_swing_amount", 0.5f } },
          [&] (const Events& e)
          {
              std::vector<std::int64_t> ons;
              for (const auto& x : e) if (x.message.isNoteOn()) ons.push_back (x.samplePosition);
              ASSERT_GE (ons.size(), 2u);
              // At 44100 Hz and 120 BPM a sixteenth is 5512.5 samples. With swing at 0.5, the
              // second note-on is expected 1.3 sixteenths in, at about 7166 samples, within one
              // sample.
              EXPECT_NEAR ((double) ons[1], 1.3 * 5512.5, 1.0);
          } },
        { "randomize trigger", { { "rnd_seq1_note", 1.0f } },
          [&] (const Events& e) { EXPECT_GT (count (e, [] (auto& m) { return m.isNoteOn() && m.getNoteNumber() != 36; }), 0); } },
    };

    for (const auto& c : cases)
    {
        KoVstHost host;
        ASSERT_TRUE (host.load (pluginPath)) << host.getError();

        // The writes are made before the player is built, so they are already in place when
        // playback starts.
        for (const auto& [id, value] : c.writes)
            host.setParameter (indexOf (id), value);

        KoTransportPlayer player (host, { 44100.0, 512, 120.0 });
        player.play();
        // 86 blocks of 512 samples is 44032 samples, just short of the 44100 in two beats at 120
        // BPM. The eighth sixteenth, at 38587.5 samples, still falls inside the run.
        player.processBlocks (86);   // just under two beats
        // Failures inside the check are labelled with the case. An ASSERT in a check returns only
        // from that lambda, so the remaining cases still run.
        SCOPED_TRACE (c.what);
        c.check (player.getEvents());
    }
}

TEST (ParametersThroughEntry, SystemWritesDoNotReachTheHost)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    // The automation list is cleared first, so that only what the writes below report to the host
    // is checked.
    host.clearAutomation();

    const int trigger = indexOf ("rst_seq1_velo");
    host.setParameter (indexOf ("vardelo_row1_step4velo"), 0.1f);
    // Writing 1 to the reset trigger makes the plug-in put row 1's velocities back to their
    // defaults. Here step 4 goes from 0.1 to 0.79 and the trigger drops back to 0, and none of
    // these plug-in side writes may appear as host automation.
    host.setParameter (trigger, 1.0f);

    EXPECT_FLOAT_EQ (host.getParameter (trigger), 0.0f);                            // set back to 0
    EXPECT_FLOAT_EQ (host.getParameter (indexOf ("vardelo_row1_step4velo")), 0.79f);  // reset
    EXPECT_TRUE (host.getAutomation().empty());
}

TEST (ParametersThroughEntry, ChunkIsGoldenAndRoundTrips)
{
    const auto golden = loadGoldenChunk();

    KoVstHost a;
    ASSERT_TRUE (a.load (pluginPath)) << a.getError();
    EXPECT_EQ (a.getChunk(), golden);

    a.setParameter (indexOf ("vardelo_row1_step7gate"), 0.125f);
    a.setParameter (indexOf ("vardelo_lfo2_shape"), 0.6f);
    // 3/7 is an exact snapshot step, so it survives the snapping shown in the first test
    // unchanged.
    a.setParameter (indexOf ("vardelo_snapshot"), 3.0f / 7.0f);
    a.setParameter (indexOf ("vardelo_row3_step2val"), 0.8f);
    const auto saved = a.getChunk();
    EXPECT_NE (saved, golden);

    KoVstHost b;
    ASSERT_TRUE (b.load (pluginPath)) << b.getError();
    // A second instance given the saved chunk must hand back the same bytes and the same parameter
    // values.
    b.setChunk (saved);
    EXPECT_EQ (b.getChunk(), saved);
    EXPECT_FLOAT_EQ (b.getParameter (indexOf ("vardelo_row3_step2val")), 0.8f);

    // Corrupt chunks change nothing.
    auto truncated = saved;
    // Three rejected inputs follow: a chunk cut to a third of its length, 4000 bytes of filler,
    // and a null pointer with zero size. None of them may change b, so its chunk still equals the
    // saved one afterwards.
    truncated.resize (saved.size() / 3);
    b.setChunk (truncated);
    std::vector<std::uint8_t> noise (4000, 0xa5);
    b.setChunk (noise);
    b.setChunk (nullptr, 0);
    EXPECT_EQ (b.getChunk(), saved);
}

TEST (ParametersThroughEntry, OlderStatesAreMigrated)
{
    // Builds a chunk whose root element holds only the given attributes. Every parameter the text
    // leaves out therefore keeps whatever setChunk does with missing attributes.
    auto chunkWith = [] (const juce::String& attributes) { return koWrapStateTextBytes ("<KOVARDELO " + attributes + "/>"); };

    struct Case { const char* version; float octave, speed; };
    // With version 1.0, or no version at all, the stored octave 0.3 becomes 0.25 and the speed 0.5
    // becomes about 0.1667. Version 1.15 keeps the octave but still converts the speed, and
    // version 1.3 keeps both values as stored.
    const Case cases[] = { { "pluginVersion=\"1.0\"", 0.25f, 0.16666666666f },
                           { "pluginVersion=\"1.15\"", 0.3f, 0.16666666666f },
                           { "pluginVersion=\"1.3\"", 0.3f, 0.5f },
                           { "", 0.25f, 0.16666666666f } };

    for (const auto& c : cases)
    {
        KoVstHost host;
        ASSERT_TRUE (host.load (pluginPath)) << host.getError();
        host.setChunk (chunkWith (juce::String (c.version) + " vardelo_row1_step3oct=\"0.3\" vardelo_row1_seqspd=\"0.5\""));
        EXPECT_FLOAT_EQ (host.getParameter (indexOf ("vardelo_row1_step3oct")), c.octave) << c.version;
        EXPECT_FLOAT_EQ (host.getParameter (indexOf ("vardelo_row1_seqspd")), c.speed) << c.version;
    }
}
