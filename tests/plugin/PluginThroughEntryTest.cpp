// The built plug-in library, loaded through VSTPluginMain exactly as a host loads it.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "host/KoHostCommandLine.h"
#include "host/KoVstHost.h"

#include <sstream>

namespace
{
    constexpr const char* pluginPath = KO_PLUGIN_PATH;
}

TEST (PluginThroughEntry, ReportsItsIdentity)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();

    // Loading must ask the host for its version at least once.
    EXPECT_GE (host.getNumVersionRequests(), 1);
    EXPECT_EQ (host.getUniqueId(), 0x4B6F3134);   // 'Ko14'
    EXPECT_EQ (host.getVersion(), 0x01040203);
    EXPECT_EQ (host.getEffectName(), "KO-VARDELO");

    EXPECT_TRUE (host.hasFlag (vst::effFlagsHasEditor));
    EXPECT_TRUE (host.hasFlag (vst::effFlagsCanReplacing));
    EXPECT_FALSE (host.hasFlag (vst::effFlagsCanDoubleReplacing));
    EXPECT_TRUE (host.hasFlag (vst::effFlagsIsSynth));
    EXPECT_TRUE (host.hasFlag (vst::effFlagsProgramChunks));

    EXPECT_EQ (host.getNumPrograms(), 1);
    EXPECT_EQ (host.getNumInputs(), 2);
    EXPECT_EQ (host.getNumOutputs(), 2);
    EXPECT_EQ (host.getVstVersion(), 2400);
    EXPECT_EQ (host.getCategory(), vst::kPlugCategSynth);
    EXPECT_EQ (host.canDo ("receiveVstMidiEvent"), 1);
    EXPECT_EQ (host.canDo ("sendVstMidiEvent"), 1);
}

// One host is reused for every failing path. Each failure must leave it unloaded with the expected
// reason in its error text. The final good load must then clear that error, so the order of these
// steps matters.
TEST (PluginThroughEntry, LoadFailuresAreReportedCleanly)
{
    TempFolder temp;
    const auto textFile = temp.folder.getChildFile ("not-a-library.so");
    ASSERT_TRUE (textFile.replaceWithText ("hello"));

    const std::pair<std::string, const char*> cases[] = {
        { temp.path ("missing.so"), "cannot load" },
        { textFile.getFullPathName().toStdString(), "cannot load" },
        { KO_NO_ENTRY_LIBRARY, "has no VSTPluginMain" },
        { "", "no plug-in path" },
    };

    KoVstHost host;

    for (const auto& [path, reason] : cases)
    {
        EXPECT_FALSE (host.load (path)) << path;
        EXPECT_FALSE (host.isLoaded());
        EXPECT_NE (host.getError().find (reason), std::string::npos) << host.getError();
    }

    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    EXPECT_TRUE (host.getError().empty());
}

TEST (PluginThroughEntry, TwoInstancesRunSideBySideAndTheLibraryReloads)
{
    KoVstHost a, b;
    ASSERT_TRUE (a.load (pluginPath)) << a.getError();
    ASSERT_TRUE (b.load (pluginPath)) << b.getError();
    // Two loads of the same library must give two separate effect instances.
    EXPECT_NE (a.getEffect(), b.getEffect());

    {
        // pa uses the player's default transport settings; pb runs at 48000 Hz, 256-sample blocks
        // and 90 BPM.
        KoTransportPlayer pa (a, {});
        KoTransportPlayer pb (b, { 48000.0, 256, 90.0 });
        pa.play();
        pb.play();

        for (int i = 0; i < 20; ++i)
        {
            ASSERT_TRUE (pa.processBlock());
            ASSERT_TRUE (pb.processBlock());
        }

        // Each instance asks its own host for the time once a block.
        EXPECT_EQ (a.getNumTimeRequests(), 20);
        EXPECT_EQ (b.getNumTimeRequests(), 20);

        // Closing a must not stop b: after five more blocks, b's time request count goes from 20
        // to 25.
        a.close();
        pb.processBlocks (5);
        EXPECT_EQ (b.getNumTimeRequests(), 25);
    }

    b.close();

    // The library is unloaded now; loading it again starts from scratch.
    ASSERT_TRUE (a.load (pluginPath)) << a.getError();
    EXPECT_EQ (a.getEffectName(), "KO-VARDELO");
    // The reloaded instance has to be resumed before it is asked to process a block.
    a.resume();
    EXPECT_TRUE (a.processBlock (512));
}

TEST (PluginThroughEntry, AScriptedSessionKeepsEveryEventInsideItsBlock)
{
    for (const int blockSize : { 64, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);

        KoVstHost host;
        ASSERT_TRUE (host.load (pluginPath)) << host.getError();

        KoTransportPlayer player (host, { 44100.0, blockSize, 120.0 });
        // A 4/4 bar at 120 BPM and 44100 Hz is 88200 samples. The division truncates, so with
        // 4096-sample blocks a bar counts as 21 blocks.
        const auto blocksPerBar = static_cast<std::int64_t> (88200 / blockSize);

        KoTransportScript script;
        script.atBlock (0).play();
        script.atBar (1).loop (4.0, 6.0);
        // At the start of bar 5 the loop is cleared, the song position jumps to beat 13.5 and the
        // tempo becomes 140, all in the same block.
        script.atBlock (4 * blocksPerBar).clearLoop().jump (13.5).tempo (140.0);
        script.atBar (5).stop();
        // Runs 120 blocks past the end of bar 6, so blocks after the scripted stop are processed
        // too.
        player.run (script, 6 * blocksPerBar + 120);

        // The plug-in clears every output it is handed.
        for (int ch = 0; ch < host.getNumOutputs(); ++ch)
            std::fill (host.getOutputChannel (ch), host.getOutputChannel (ch) + blockSize, 1.0f);

        ASSERT_TRUE (player.processBlock());

        for (int ch = 0; ch < host.getNumOutputs(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (host.getOutputChannel (ch)[i], 0.0f);

        EXPECT_FALSE (player.getEvents().empty());
        EXPECT_EQ (host.getNumOutOfBlockEvents(), 0);
        EXPECT_EQ (host.getNumMalformedEvents(), 0);
    }
}

TEST (PluginThroughEntry, StateChunkRoundTrips)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();

    const auto chunk = host.getChunk();
    ASSERT_FALSE (chunk.empty());
    EXPECT_TRUE (host.setChunk (chunk));
    EXPECT_EQ (host.getChunk(), chunk);
}

TEST (PluginThroughEntry, CommandLineRunWritesItsFiles)
{
    TempFolder temp;
    KoHostOptions options;
    options.pluginPath = pluginPath;
    options.bars = 2;
    options.tempo = 100.0;
    options.midiFile = temp.path ("demo.mid");
    options.saveStateFile = temp.path ("state.bin");

    std::ostringstream out, err;
    // koRunHost returns 0 on success. The error stream is printed if the run fails.
    ASSERT_EQ (koRunHost (options, out, err), 0) << err.str();

    juce::FileInputStream in { juce::File (options.midiFile) };
    juce::MidiFile file;
    ASSERT_TRUE (file.readFrom (in));
    EXPECT_TRUE (juce::File (options.saveStateFile).existsAsFile());

    // The file holds the notes the listing shows.
    int notesInFile = 0, notesListed = 0;

    // Counts the note-ons in the MIDI file's first track, to be compared with the "Note on" lines
    // in the run's standard output.
    for (const auto* holder : *file.getTrack (0))
        notesInFile += holder->message.isNoteOn() ? 1 : 0;

    std::istringstream listing (out.str());

    for (std::string line; std::getline (listing, line);)
        notesListed += line.find ("Note on") != std::string::npos ? 1 : 0;

    EXPECT_GT (notesListed, 0);
    EXPECT_EQ (notesInFile, notesListed);

    // The saved state is accepted back.
    options.stateFile = options.saveStateFile;
    options.saveStateFile.clear();
    options.midiFile.clear();
    EXPECT_EQ (koRunHost (options, out, err), 0) << err.str();

    // A missing plug-in path must make the run return 1 and name that path on the error stream.
    options.pluginPath = temp.path ("missing.so");
    std::ostringstream failure;
    EXPECT_EQ (koRunHost (options, out, failure), 1);
    EXPECT_NE (failure.str().find ("missing.so"), std::string::npos);
}
