// The headless host's own mechanics, checked against an in-process fake effect: the
// loading handshake, callback routing, the transport it reports, MIDI in and out,
// automation records and chunks.

#include <gtest/gtest.h>

#include "FakeEffect.h"
#include "host/KoTransportPlayer.h"

#include <cmath>

namespace
{
    // At 120 BPM a quarter lasts 0.5 s, which is 22050 samples at 44100 Hz. A 512-sample block
    // therefore advances about 0.02322 quarters.
    constexpr double quartersPerBlock512 = 512.0 / 22050.0;   // 512 samples at 44.1 kHz and 120 BPM

    // Each time info the host reports must carry all four of these validity flags.
    constexpr int validFlags = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstBarsValid | vst::kVstTimeSigValid;

    // Each test gets its own KoVstHost, opened on the in-process fake. A failed open stops the
    // test in SetUp before its body runs.
    class HostWithFake : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (host.open (&FakeEffect::entry)) << host.getError();
        }

        // Reaches the fake instance behind this host, to inspect what the effect received.
        FakeEffect& fake()  { return FakeEffect::of (host); }

        KoVstHost host;
    };

    // Takes exactly getRawDataSize bytes, so the comparisons see only the message itself.
    std::vector<unsigned char> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }
}

// Opening asks the host's version once, points effect->user back at the host, and sends open, then
// sample rate, then block size, in that order.
TEST_F (HostWithFake, OpensLikeAHostAndRestartsAroundSettingChanges)
{
    EXPECT_EQ (fake().versionAnswer, 2400);
    EXPECT_EQ (host.getNumVersionRequests(), 1);
    EXPECT_EQ (host.getEffect()->user, &host);
    EXPECT_EQ (fake().opcodes, (std::vector<int> { vst::effOpen, vst::effSetSampleRate, vst::effSetBlockSize }));

    // The player's settings are {sample rate, block size, tempo}. Constructing it passes them to
    // the effect and leaves it resumed.
    KoTransportPlayer player (host, { 48000.0, 256, 120.0 });
    EXPECT_EQ (fake().sampleRate, 48000.0f);
    EXPECT_EQ (fake().blockSize, 256);
    EXPECT_TRUE (host.isResumed());

    fake().opcodes.clear();
    // While resumed, a setting change is wrapped in a suspend and a resume (two effMainsChanged),
    // so the effect only takes the new value while suspended.
    host.setBlockSize (128);
    EXPECT_EQ (fake().opcodes, (std::vector<int> { vst::effMainsChanged, vst::effSetBlockSize, vst::effMainsChanged }));
    EXPECT_TRUE (host.isResumed());

    fake().opcodes.clear();
    host.setSampleRate (96000.0);
    EXPECT_EQ (fake().opcodes, (std::vector<int> { vst::effMainsChanged, vst::effSetSampleRate, vst::effMainsChanged }));
    EXPECT_EQ (fake().sampleRate, 96000.0f);
    EXPECT_TRUE (host.isResumed());

    // A suspended plug-in is only told the new value.
    host.suspend();
    fake().opcodes.clear();
    // A block size of 0 reaches the effect as 1.
    host.setBlockSize (0);
    EXPECT_EQ (fake().opcodes, (std::vector<int> { vst::effSetBlockSize }));
    EXPECT_EQ (fake().blockSize, 1);
    EXPECT_FALSE (host.isResumed());
    host.setBlockSize (128);
    host.resume();

    // A block may hold from 0 up to the current block size of 128 samples. 129 and negative counts
    // are refused.
    EXPECT_TRUE (host.processBlock (128));
    EXPECT_FALSE (host.processBlock (129));
    EXPECT_FALSE (host.processBlock (-1));
    EXPECT_TRUE (host.processBlock (0));   // hosts do call with no samples

    host.close();
    EXPECT_FALSE (host.isLoaded());
    EXPECT_FALSE (host.processBlock (64));
    // Closing an already closed host is allowed.
    host.close();
}

// Each bad entry point must leave the host unloaded with an error naming the cause: no function, a
// null effect, a zero-filled AEffect, or an exception from the entry, which is caught.
TEST (HostOpen, EntryFailuresAreReportedAndLeaveNothingOpen)
{
    // The object is static so the lambda, which has no captures and must convert to a function
    // pointer, can return its address.
    static vst::AEffect notAnEffect {};

    struct Case { KoVstHost::EntryPoint entry; const char* error; };
    const Case cases[] = {
        { nullptr, "no entry point" },
        { [] (vst::audioMasterCallback) -> vst::AEffect* { return nullptr; }, "returned no effect" },
        { [] (vst::audioMasterCallback) -> vst::AEffect* { return &notAnEffect; }, "not a VST 2 effect" },
        { [] (vst::audioMasterCallback) -> vst::AEffect* { throw 1; }, "threw" },
    };

    KoVstHost host;

    for (const auto& c : cases)
    {
        EXPECT_FALSE (host.open (c.entry)) << c.error;
        EXPECT_FALSE (host.isLoaded());
        EXPECT_NE (host.getError().find (c.error), std::string::npos) << host.getError();
    }

    // The same host still loads afterwards.
    EXPECT_TRUE (host.open (&FakeEffect::entry));
    // A successful open clears the error left by the failures.
    EXPECT_TRUE (host.getError().empty());
}

TEST_F (HostWithFake, TransportReportsStopPlayAndStop)
{
    // An empty settings list gives 44100 Hz, 512-sample blocks and 120 BPM, as the expected values
    // show. The run is 2 stopped blocks, 10 playing and 2 stopped, with one time info per block.
    KoTransportPlayer player (host, {});
    player.processBlocks (2);
    player.play();
    player.processBlocks (10);
    player.stop();
    player.processBlocks (2);

    const auto& seen = fake().timeInfos;
    ASSERT_EQ (seen.size(), 14u);

    for (std::size_t k = 0; k < seen.size(); ++k)
    {
        const auto& t = seen[k];
        const bool playing = k >= 2 && k < 12;
        // played counts the playing blocks before block k, because the position only advances
        // while playing. Block 5 gives 5 - 2 = 3, and every block from 12 on gives 10.
        const double played = static_cast<double> (std::min<std::size_t> (k, 12) - std::min<std::size_t> (k, 2));

        SCOPED_TRACE (k);
        EXPECT_EQ (t.sampleRate, 44100.0);
        EXPECT_EQ (t.tempo, 120.0);
        EXPECT_EQ (t.timeSigNumerator, 4);
        EXPECT_EQ (t.timeSigDenominator, 4);
        EXPECT_EQ (t.flags & validFlags, validFlags);
        EXPECT_EQ ((t.flags & vst::kVstTransportPlaying) != 0, playing);
        // The changed flag marks only the blocks where playing differs from the block before: 2,
        // where play starts, and 12, where it stops.
        EXPECT_EQ ((t.flags & vst::kVstTransportChanged) != 0, k == 2 || k == 12);
        EXPECT_EQ ((t.flags & (vst::kVstTransportCycleActive | vst::kVstCyclePosValid)), 0);
        EXPECT_NEAR (t.ppqPos, played * quartersPerBlock512, 1e-12);
        EXPECT_EQ (t.samplePos, played * 512.0);
        EXPECT_EQ (t.barStartPos, 0.0);
    }

    EXPECT_EQ (player.getRenderedSamples(), 14 * 512);
    EXPECT_EQ (player.getBlockIndex(), 14);
}

TEST_F (HostWithFake, JumpAndTempoChangeTakeEffectAtTheNextBlock)
{
    KoTransportPlayer player (host, {});
    player.play();
    player.processBlocks (3);
    player.jump (8.5);
    player.processBlock();
    player.setTempo (60.0);
    player.processBlocks (2);
    player.jump (-2.0);   // pre-roll
    player.processBlock();

    const auto& seen = fake().timeInfos;
    ASSERT_EQ (seen.size(), 7u);

    // The jump shows in the first block after it. Bar start 8.0 is the four-quarter bar holding
    // 8.5, and samplePos is 8.5 × 22050 = 187425.
    EXPECT_EQ (seen[3].ppqPos, 8.5);
    EXPECT_EQ (seen[3].barStartPos, 8.0);
    EXPECT_NEAR (seen[3].samplePos, 8.5 * 22050.0, 1e-6);
    EXPECT_NE (seen[3].flags & vst::kVstTransportChanged, 0);

    EXPECT_EQ (seen[4].tempo, 60.0);
    // Block 4 already reports 60 BPM, yet its position moved by a 120 BPM block from block 3.
    // Block 5 then moves by 512 / 44100 quarters, since a quarter is 44100 samples at 60 BPM.
    EXPECT_NEAR (seen[4].ppqPos, 8.5 + quartersPerBlock512, 1e-12);
    EXPECT_NEAR (seen[5].ppqPos, 8.5 + quartersPerBlock512 + 512.0 / 44100.0, 1e-12);

    EXPECT_EQ (seen[6].ppqPos, -2.0);
    // Pre-roll is a negative position; its bar runs from -4 to 0.
    EXPECT_EQ (seen[6].barStartPos, -4.0);
}

TEST_F (HostWithFake, LoopWrapsAtTheBlockAfterTheLoopEnd)
{
    KoTransportPlayer player (host, {});
    player.setLoop (2.0, 3.0);
    player.jump (1.9);
    player.play();
    // 200 blocks cover about 4.64 quarters. Starting at 1.9, the first 1.1 quarters reach the loop
    // end and each further quarter wraps once, giving four wraps.
    player.processBlocks (200);   // about four and a half times round the loop

    const auto& seen = fake().timeInfos;
    int wraps = 0;

    for (std::size_t k = 1; k < seen.size(); ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (seen[k].flags & (vst::kVstTransportCycleActive | vst::kVstCyclePosValid),
                   vst::kVstTransportCycleActive | vst::kVstCyclePosValid);
        EXPECT_EQ (seen[k].cycleStartPos, 2.0);
        EXPECT_EQ (seen[k].cycleEndPos, 3.0);
        EXPECT_LT (seen[k].ppqPos, 3.0 + quartersPerBlock512);

        const double expected = seen[k - 1].ppqPos + quartersPerBlock512;

        // A wrap happens on the block whose unwrapped position first reaches 3. The position goes
        // back by the loop length of 1, so the overshoot carries into the loop instead of
        // restarting at exactly 2.0, and samplePos is recomputed from the new ppq.
        if (expected >= 3.0 && seen[k - 1].ppqPos < 3.0)
        {
            ++wraps;
            EXPECT_NEAR (seen[k].ppqPos, expected - 1.0, 1e-9);
            EXPECT_NEAR (seen[k].samplePos, seen[k].ppqPos * 22050.0, 1e-6);
        }
        else
        {
            EXPECT_NEAR (seen[k].ppqPos, expected, 1e-9);
        }
    }

    EXPECT_EQ (wraps, 4);

    // A jump past the loop end plays on without wrapping; clearing the loop drops the flags.
    player.jump (5.0);
    player.clearLoop();
    player.processBlocks (2);
    // The jump shows on the first of the two blocks, so the last one reports 5.0 plus one block's
    // advance.
    EXPECT_NEAR (seen.back().ppqPos, 5.0 + quartersPerBlock512, 1e-12);
    EXPECT_EQ (seen.back().flags & vst::kVstTransportCycleActive, 0);
}

TEST_F (HostWithFake, ScriptFiresActionsAtBlocksAndBars)
{
    KoTransportPlayer player (host, {});
    KoTransportScript script;
    // Steps are set by block index or by bar. The expected positions put bar 1 at quarter 4 and
    // bar 2 at quarter 8, so bars here count from 0. Block 400 chains a jump and a play in one
    // step.
    script.atBlock (2).play();
    script.atBar (1).tempo (240.0);
    script.atBar (2).stop();
    script.atBlock (400).jump (0.0).play();

    player.run (script, 402);

    const auto& seen = fake().timeInfos;
    ASSERT_EQ (seen.size(), 402u);
    EXPECT_EQ (seen[1].flags & vst::kVstTransportPlaying, 0);
    EXPECT_NE (seen[2].flags & vst::kVstTransportPlaying, 0);

    auto firstAtOrAfter = [&] (double ppq)
    {
        std::size_t k = 0;
        while (k < seen.size() && seen[k].ppqPos < ppq)
            ++k;
        return k;
    };

    // The bar step fires on the first block starting at or after quarter 4, so the block before it
    // still reports 120 BPM.
    const auto tempoBlock = firstAtOrAfter (4.0);
    ASSERT_LT (tempoBlock, seen.size());
    EXPECT_EQ (seen[tempoBlock - 1].tempo, 120.0);
    EXPECT_EQ (seen[tempoBlock].tempo, 240.0);

    const auto stopBlock = firstAtOrAfter (8.0);
    ASSERT_LT (stopBlock, 400u);
    EXPECT_NE (seen[stopBlock - 1].flags & vst::kVstTransportPlaying, 0);
    EXPECT_EQ (seen[stopBlock].flags & vst::kVstTransportPlaying, 0);
    // From the stop until block 399 the position stays frozen where it stopped.
    EXPECT_EQ (seen[399].ppqPos, seen[stopBlock].ppqPos);

    // Position steps fire once: playing from 0 again does not re-apply them.
    EXPECT_EQ (seen[400].ppqPos, 0.0);
    EXPECT_NE (seen[401].flags & vst::kVstTransportPlaying, 0);
}

TEST_F (HostWithFake, OutputEventsGetAbsolutePositions)
{
    // In every block the fake sends a note-on at delta 0 and a note-off at the block's last
    // sample, 511 for 512-sample blocks.
    fake().eventsPerBlock = { { 0, { 0x90, 60, 100, 0 } }, { FakeEffect::lastSample, { 0x80, 60, 0, 0 } } };

    KoTransportPlayer player (host, {});
    player.jump (1.0);
    player.play();
    player.processBlocks (5);
    player.stop();
    player.processBlocks (2);

    const auto& events = player.getEvents();
    // Seven blocks with two events each. samplePosition counts samples rendered so far, including
    // stopped blocks. ppq follows the transport, so every stopped event shares the position where
    // play stopped.
    ASSERT_EQ (events.size(), 14u);
    EXPECT_EQ (host.getNumOutOfBlockEvents(), 0);

    const double stoppedAt = 1.0 + 5 * quartersPerBlock512;

    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];
        const auto block = static_cast<std::int64_t> (i / 2);
        const int delta = i % 2 == 0 ? 0 : 511;

        SCOPED_TRACE (i);
        EXPECT_EQ (e.block, block);
        EXPECT_EQ (e.deltaFrames, delta);
        EXPECT_EQ (e.samplePosition, block * 512 + delta);
        EXPECT_EQ (e.playing, block < 5);
        EXPECT_NEAR (e.ppq, block < 5 ? 1.0 + (block * 512 + delta) / 22050.0 : stoppedAt, 1e-9);
        EXPECT_EQ (bytesOf (e.message), i % 2 == 0 ? (std::vector<unsigned char> { 0x90, 60, 100 })
                                                   : (std::vector<unsigned char> { 0x80, 60, 0 }));
    }

    // The host keeps only the latest block's output. The player is what collects events across
    // blocks.
    EXPECT_EQ (host.getBlockEvents().size(), 2u);   // only the last block's
}

TEST_F (HostWithFake, OutputEventsOutsideTheBlockOrMalformedAreCounted)
{
    // Both out-of-range deltas, 64 in a 64-sample block and -1, are counted and still delivered.
    // The event with no status byte is counted as malformed and dropped, and the program change is
    // cut to its two bytes.
    fake().eventsPerBlock = {
        { FakeEffect::pastEnd, { 0x90, 60, 100, 0 } },
        { -1, { 0x90, 61, 100, 0 } },
        { 3, { 0xc0, 5, 0x7f, 0x7f } },   // program change: the stale bytes after it are not part of it
        { 4, { 0x45, 1, 2, 0 } },         // no status byte
    };

    KoTransportPlayer player (host, { 44100.0, 64, 120.0 });
    player.processBlock();

    EXPECT_EQ (host.getNumOutOfBlockEvents(), 2);
    EXPECT_EQ (host.getNumMalformedEvents(), 1);

    const auto& events = host.getBlockEvents();
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].deltaFrames, 64);
    EXPECT_EQ (events[1].deltaFrames, -1);
    EXPECT_EQ (bytesOf (events[2].message), (std::vector<unsigned char> { 0xc0, 5 }));
    // For the first block the absolute position is just the delta: 0 × 64 + 64.
    EXPECT_EQ (player.getEvents()[0].samplePosition, 64);
}

TEST_F (HostWithFake, QueuedMidiReachesTheEffectJustBeforeItsBlock)
{
    // Channel 2 note-on becomes status 0x91. A sysex message cannot be queued, so that call
    // returns false.
    EXPECT_TRUE (host.queueMidiIn (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90), 7));
    EXPECT_TRUE (host.queueMidiIn (juce::MidiMessage::controllerEvent (1, 74, 10), 0));
    EXPECT_FALSE (host.queueMidiIn (juce::MidiMessage::createSysExMessage ("\x01\x02", 2), 0));

    fake().opcodes.clear();
    host.resume();
    ASSERT_TRUE (host.processBlock (256));
    ASSERT_TRUE (host.processBlock (256));

    // Queued messages go out in one effProcessEvents call before the first process call only, in
    // the order queued rather than sorted by delta. The second block gets none.
    EXPECT_EQ (fake().opcodes, (std::vector<int> { vst::effMainsChanged, vst::effProcessEvents,
                                                   FakeEffect::processMarker, FakeEffect::processMarker }));
    ASSERT_EQ (fake().midiIn.size(), 2u);
    // Each event arrives as four bytes, with the unused last byte set to 0.
    EXPECT_EQ (fake().midiIn[0], (std::vector<unsigned char> { 0x91, 64, 90, 0 }));
    EXPECT_EQ (fake().midiIn[1], (std::vector<unsigned char> { 0xb0, 74, 10, 0 }));
    EXPECT_EQ (fake().midiInDeltas, (std::vector<int> { 7, 0 }));
}

TEST_F (HostWithFake, ParametersAutomationAndChunksPassThrough)
{
    host.setParameter (1, 0.5f);
    EXPECT_EQ (fake().params[1], 0.5f);
    EXPECT_EQ (host.getParameter (1), 0.5f);
    EXPECT_EQ (host.getNumParams(), 2);
    EXPECT_EQ (host.getParameterName (1), "Gate 1");
    EXPECT_EQ (host.getParameterLabel (1), "%");
    EXPECT_EQ (host.getParameterDisplay (1), "50");

    // A single automate call from the effect leaves three records: begin edit, the value, and end
    // edit.
    fake().automate (3, 0.25f);

    const auto records = host.getAutomation();
    ASSERT_EQ (records.size(), 3u);
    EXPECT_EQ (records[0].kind, KoVstAutomationRecord::Kind::beginEdit);
    EXPECT_EQ (records[1].kind, KoVstAutomationRecord::Kind::automate);
    EXPECT_EQ (records[1].index, 3);
    EXPECT_EQ (records[1].value, 0.25f);
    EXPECT_EQ (records[2].kind, KoVstAutomationRecord::Kind::endEdit);
    host.clearAutomation();
    EXPECT_TRUE (host.getAutomation().empty());

    // Chunks pass through byte for byte in both directions.
    fake().chunkOut = { 1, 2, 3 };
    EXPECT_EQ (host.getChunk(), (std::vector<std::uint8_t> { 1, 2, 3 }));
    EXPECT_TRUE (host.setChunk (std::vector<std::uint8_t> { 9, 8 }));
    EXPECT_EQ (fake().chunkIn, (std::vector<unsigned char> { 9, 8 }));
}

TEST_F (HostWithFake, TwoHostsKeepTheirCallbacksApart)
{
    KoVstHost other;
    ASSERT_TRUE (other.open (&FakeEffect::entry));

    // Each host has its own fake and settings. The counts and tempos below show that each effect's
    // callbacks reach only the host whose address is in its user field.
    KoTransportPlayer first (host, {});
    KoTransportPlayer second (other, { 48000.0, 128, 90.0 });
    first.processBlocks (3);
    second.processBlock();

    EXPECT_EQ (host.getNumTimeRequests(), 3);
    EXPECT_EQ (other.getNumTimeRequests(), 1);
    ASSERT_EQ (FakeEffect::of (other).timeInfos.size(), 1u);
    EXPECT_EQ (FakeEffect::of (other).timeInfos[0].tempo, 90.0);
    EXPECT_EQ (FakeEffect::of (other).timeInfos[0].sampleRate, 48000.0);
    EXPECT_EQ (fake().timeInfos.back().tempo, 120.0);
}
