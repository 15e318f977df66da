// The command-line player's pieces: argument checking, the event listing and the MIDI file.

#include <gtest/gtest.h>

#include <tuple>

#include "TempFolder.h"
#include "host/KoHostCommandLine.h"

namespace
{
    using Args = std::vector<std::string>;
}

// Before this call o holds only its defaults, so the first checks show what koParseHostArguments
// leaves unset: sample rate 44100, block size 512, eight tail blocks and no state, save-state or
// MIDI file names. The plug-in path is the one argument that is not an option's value.
TEST (HostArguments, AcceptsTheDocumentedForms)
{
    KoHostOptions o;
    std::string error;

    ASSERT_TRUE (koParseHostArguments ({ "p.so", "--bars", "4", "--tempo", "120" }, o, error)) << error;
    EXPECT_EQ (o.pluginPath, "p.so");
    EXPECT_EQ (o.bars, 4);
    EXPECT_EQ (o.tempo, 120.0);
    EXPECT_EQ (o.sampleRate, 44100.0);
    EXPECT_EQ (o.blockSize, 512);
    EXPECT_EQ (o.tailBlocks, 8);
    EXPECT_TRUE (o.stateFile.empty() && o.saveStateFile.empty() && o.midiFile.empty());

    // Options come in any order and the plug-in path may come last. A tail of 0 blocks is
    // accepted, while -1 is rejected among the bad cases.
    ASSERT_TRUE (koParseHostArguments ({ "--tempo", "97.5", "--bars", "2", "--sample-rate", "48000", "--block-size", "64",
                                         "--state", "in.bin", "--save-state", "out.bin", "--out", "x.mid",
                                         "--tail-blocks", "0", "/abs/p.so" }, o, error)) << error;
    EXPECT_EQ (o.pluginPath, "/abs/p.so");
    EXPECT_EQ (o.tempo, 97.5);
    EXPECT_EQ (o.sampleRate, 48000.0);
    EXPECT_EQ (o.blockSize, 64);
    EXPECT_EQ (o.tailBlocks, 0);
    EXPECT_EQ (o.stateFile, "in.bin");
    EXPECT_EQ (o.saveStateFile, "out.bin");
    EXPECT_EQ (o.midiFile, "x.mid");

    // --help parses on its own, without the plug-in, --bars and --tempo that any other call must
    // give.
    ASSERT_TRUE (koParseHostArguments ({ "--help" }, o, error));
    EXPECT_TRUE (o.help);

    // A block pattern sets the largest block; a script lists its steps in order.
    ASSERT_TRUE (koParseHostArguments ({ "p.so", "--bars", "1", "--tempo", "90", "--blocks", "0,1,333",
                                         "--script", "b0=tempo:97.5,q4=jump:0,b10=stop,b12=play,q2=loop:1:3,b40=noloop" },
                                       o, error)) << error;
    // A zero-length block is allowed in the pattern. With no --block-size given, the largest entry
    // (333 here) becomes the block size.
    EXPECT_EQ (o.blockPattern, (std::vector<int> { 0, 1, 333 }));
    EXPECT_EQ (o.blockSize, 333);

    using Action = KoTransportScript::Action;
    const auto& steps = o.script.getSteps();
    ASSERT_EQ (steps.size(), 6u);
    // Each tuple is (byBlock, at, action, first, second). A "b" step gives byBlock true and a "q"
    // step gives false. "q2=loop:1:3" gives {false, 2, loop, 1, 3}, "noloop" becomes
    // Action::clearLoop, and fields a step does not use stay 0.
    const std::tuple<bool, double, Action, double, double> expected[] = {
        { true, 0, Action::tempo, 97.5, 0 }, { false, 4, Action::jump, 0, 0 }, { true, 10, Action::stop, 0, 0 },
        { true, 12, Action::play, 0, 0 }, { false, 2, Action::loop, 1, 3 }, { true, 40, Action::clearLoop, 0, 0 } };

    // The whole step is compared as one tuple, and the index is printed on a mismatch.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ (std::make_tuple (steps[i].byBlock, steps[i].at, steps[i].action, steps[i].first, steps[i].second), expected[i]) << i;

    // With --block-size too, in either order, that is the block size if it holds the largest.
    for (const auto& args : { Args { "p.so", "--bars", "1", "--tempo", "90", "--block-size", "512", "--blocks", "0,1,333" },
                              Args { "p.so", "--bars", "1", "--tempo", "90", "--blocks", "0,1,333", "--block-size", "512" } })
    {
        // 512 is at least 333, so the block size stays 512 whichever of the two options comes
        // first. The pattern is checked against the block size once all arguments are read; the
        // rejection cases show this with 64 after and 255 before the pattern.
        ASSERT_TRUE (koParseHostArguments (args, o, error)) << error;
        EXPECT_EQ (o.blockPattern, (std::vector<int> { 0, 1, 333 }));
        EXPECT_EQ (o.blockSize, 512);
    }
}

TEST (HostArguments, RejectsBadInputWithAReason)
{
    // Each case pairs arguments with a piece of text that must appear in the error. A short prefix
    // such as "--sample-rate takes" matches however the message ends. Zero bars, zero tempo,
    // "nan", and trailing text as in "120x" are refused. For --blocks, "0,0" is refused although a
    // zero among other sizes is accepted, and so are an empty field and a negative size. Transport
    // steps are refused for an unknown action, an unknown prefix, a loop whose start is after its
    // end, and a jump with no target.
    const std::pair<Args, const char*> cases[] = {
        { {}, "no plug-in given" },
        { { "p.so", "--tempo", "120" }, "--bars is required" },
        { { "p.so", "--bars", "4" }, "--tempo is required" },
        { { "p.so", "--bars", "0", "--tempo", "120" }, "--bars takes a whole number" },
        { { "p.so", "--bars", "2.5", "--tempo", "120" }, "--bars takes a whole number" },
        { { "p.so", "--bars", "4", "--tempo", "abc" }, "--tempo takes a number" },
        { { "p.so", "--bars", "4", "--tempo", "120x" }, "--tempo takes a number" },
        { { "p.so", "--bars", "4", "--tempo", "nan" }, "--tempo takes a number" },
        { { "p.so", "--bars", "4", "--tempo", "0" }, "--tempo takes a number" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--sample-rate", "0" }, "--sample-rate takes" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--block-size", "0" }, "--block-size takes" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--tail-blocks", "-1" }, "--tail-blocks takes" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--out", "" }, "--out takes a file name" },
        // The message names the range the value is checked against.
        { { "p.so", "--bars", "4", "--tempo", "120", "--sample-rate", "999.5" },
          "--sample-rate takes a number from 1000 to 768000, not '999.5'" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--block-size", "65537" },
          "--block-size takes a whole number from 1 to 65536, not '65537'" },
        { { "p.so", "--bars", "100001", "--tempo", "120" }, "--bars takes a whole number from 1 to 100000, not '100001'" },
        { { "p.so", "--bars" }, "--bars needs a value" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--loud", "1" }, "unknown option --loud" },
        { { "a.so", "b.so", "--bars", "4", "--tempo", "120" }, "unexpected argument 'b.so'" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--blocks", "0,0" }, "--blocks takes whole numbers" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--blocks", "1,,2" }, "--blocks takes whole numbers" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--blocks", "-1,2" }, "--blocks takes whole numbers" },
        // A block larger than the block size the plug-in is told of, given before or after.
        { { "p.so", "--bars", "4", "--tempo", "120", "--blocks", "0,256", "--block-size", "64" },
          "--blocks has a block of 256 samples, more than --block-size 64" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--block-size", "255", "--blocks", "256,0" },
          "--blocks has a block of 256 samples, more than --block-size 255" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--script", "b1=pause" }, "bad transport step 'b1=pause'" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--script", "x1=play" }, "bad transport step 'x1=play'" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--script", "b2=play,q1=loop:3:1" }, "bad transport step 'q1=loop:3:1'" },
        { { "p.so", "--bars", "4", "--tempo", "120", "--script", "b1=jump" }, "bad transport step 'b1=jump'" },
    };

    for (const auto& [args, reason] : cases)
    {
        // A fresh options object and error string for each case keep one case's results out of the
        // next.
        KoHostOptions o;
        std::string error;
        EXPECT_FALSE (koParseHostArguments (args, o, error)) << reason;
        EXPECT_NE (error.find (reason), std::string::npos) << "got: " << error;
    }
}

// The expected strings treat a bar as four quarters and count bars and beats from 1. ppq 5.5 falls
// in bar 2 (quarters 4 to 8) at beat 1 + 1.5 = 2.500. 3.9999999 rounds to the next bar, 2:1.000,
// rather than showing 1:5.000. -1.0 is the last beat before bar 1, shown as 0:4.000. 17.25 is bar
// 5 (quarters 16 to 20), beat 2.250.
TEST (HostListing, ShowsSamplePositionBarBeatAndMessage)
{
    struct Case { double ppq; bool playing; const char* position; };
    const Case cases[] = {
        { 0.0, true, "   1:1.000  " },
        { 5.5, true, "   2:2.500  " },
        { 3.9999999, true, "   2:1.000  " },
        { -1.0, true, "   0:4.000  " },
        { 17.25, false, "   5:2.250  " },
    };

    for (const auto& c : cases)
    {
        KoRecordedEvent e;
        e.message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
        e.samplePosition = 22050;
        e.ppq = c.ppq;
        e.playing = c.playing;

        const auto line = koFormatEventLine (e);
        // rfind with position 0 is a starts-with test: the line opens with the sample position
        // right-aligned in ten columns, followed by two spaces.
        EXPECT_EQ (line.rfind ("     22050  ", 0), 0u) << line;
        EXPECT_NE (line.find (c.position), std::string::npos) << line;
        EXPECT_NE (line.find (e.message.getDescription().toStdString()), std::string::npos) << line;
        // "(stopped)" appears exactly when the event was recorded with the transport stopped.
        EXPECT_EQ (line.find ("(stopped)") != std::string::npos, ! c.playing) << line;
    }
}

// 60 / 90 s per quarter times 48000 gives 32000 samples per quarter. 56000 samples is therefore
// 1.75 quarters, which is 1680 ticks at 960 ticks per quarter.
TEST (HostMidiFile, TimesFollowTheSamplePositionsAtTheTempo)
{
    TempFolder temp;
    const auto path = temp.path ("out.mid");

    // At 90 BPM and 48 kHz a quarter note is 32000 samples. The time stamps the messages
    // carry (the framework's hosting stamps them with their place in the block) count for
    // nothing.
    std::vector<KoRecordedEvent> events (3);
    events[0].message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    events[0].samplePosition = 0;
    events[1].message = juce::MidiMessage::noteOff (1, 60).withTimeStamp (300.0);
    events[1].samplePosition = 32000;
    events[2].message = juce::MidiMessage::noteOn (2, 62, (juce::uint8) 80).withTimeStamp (77.0);
    events[2].samplePosition = 56000;

    std::string error;
    ASSERT_TRUE (koWriteMidiFile (events, 90.0, 48000.0, path, error)) << error;
    // Exactly one entry in the folder means the write leaves nothing beside out.mid.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    juce::FileInputStream in { juce::File (path) };
    juce::MidiFile file;
    ASSERT_TRUE (file.readFrom (in));
    EXPECT_EQ (file.getTimeFormat(), 960);
    ASSERT_EQ (file.getNumTracks(), 1);

    juce::MidiMessageSequence tempos;
    file.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    // 60 / 90 s is 666666.67 microseconds, and the file can only store a whole number, hence the
    // tolerance.
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 60.0 / 90.0, 1e-6);   // whole microseconds

    juce::MidiMessageSequence timeSigs;
    file.findAllTimeSigEvents (timeSigs);
    ASSERT_EQ (timeSigs.getNumEvents(), 1);

    std::vector<double> ticks;
    const auto* track = file.getTrack (0);

    // Tempo and time-signature meta events share the track, so only note messages are collected.
    for (const auto* holder : *track)
        if (holder->message.isNoteOnOrOff())
            ticks.push_back (holder->message.getTimeStamp());

    EXPECT_EQ (ticks, (std::vector<double> { 0.0, 960.0, 1680.0 }));

    // Converting through the stored tempo maps 1680 ticks back to 1.75 × 0.6667 s = 56000 / 48000
    // s. The error allowed covers the rounded tempo.
    file.convertTimestampTicksToSeconds();

    for (const auto* holder : *file.getTrack (0))
    {
        if (holder->message.isNoteOn() && holder->message.getChannel() == 2)
            EXPECT_NEAR (holder->message.getTimeStamp(), 56000.0 / 48000.0, 1e-5);
    }
}

// The parent folder does not exist, so the write must fail with a message and leave the temporary
// folder empty.
TEST (HostMidiFile, AFailedWriteLeavesNoFile)
{
    TempFolder temp;
    const auto path = temp.path ("missing-folder/out.mid");

    std::string error;
    EXPECT_FALSE (koWriteMidiFile ({}, 120.0, 44100.0, path, error));
    EXPECT_FALSE (error.empty());
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
