// The built plug-in playing through VSTPluginMain: row 1's timing against the host's song
// position at several sample rates and block sizes, notes ended across stops, jumps and
// loops, and the post-stop note-off burst.

#include <gtest/gtest.h>

#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"

#include <cmath>
#include <map>

namespace
{
constexpr const char* pluginPath = KO_PLUGIN_PATH;

std::vector<KoRecordedEvent> noteOns (const std::vector<KoRecordedEvent>& events)
{
    std::vector<KoRecordedEvent> out;

    for (const auto& e : events)
        if (e.message.isNoteOn())
            out.push_back (e);

    return out;
}

int countBursts (const std::vector<KoRecordedEvent>& events)
{
    int bursts = 0;

    for (size_t i = 0; i + 127 < events.size(); ++i)
    {
        bool burst = true;

        for (int note = 0; note < 128 && burst; ++note)
        {
            const auto& e = events[i + (size_t) note];
            burst = e.message.isNoteOff() && e.message.getNoteNumber() == note && e.message.getChannel() == 1
                    && e.deltaFrames == 0 && e.message.getVelocity() == 0;
        }

        if (burst)
        {
            ++bursts;
            i += 127;
        }
    }

    return bursts;
}
} // namespace

TEST (PlaybackThroughEntry, RowOneIsSampleAccurateAtEveryRateAndBlockSize)
{
    for (double sr : { 44100.0, 48000.0, 96000.0 })
    {
        for (int blockSize : { 1, 100, 512, 4096 })
        {
            KoVstHost host;
            ASSERT_TRUE (host.load (pluginPath)) << host.getError();
            KoTransportPlayer player (host, { sr, blockSize, 120.0 });
            const double spb = sr * 60.0 / 120.0;

            player.play();
            player.processBlocks ((int) std::ceil (8 * spb / blockSize));
            const auto ons = noteOns (player.getEvents());

            ASSERT_GE (ons.size(), 32u) << sr << "/" << blockSize;
            EXPECT_EQ (host.getNumOutOfBlockEvents(), 0);

            // Four sixteenths per beat; each cycle restarts just after its host beat (the
            // engine counts a beat at 1.0005 and is pulled back to the host once per beat).
            for (size_t i = 0; i < 32; ++i)
            {
                const double beat = (double) (i / 4);
                const double cycleStart = beat == 0 ? 0.0 : (beat + 0.0005) * spb;
                const double ideal = cycleStart + (double) (i % 4) * spb / 4.0;
                EXPECT_NEAR ((double) ons[i].samplePosition, ideal, 1.5)
                    << sr << " Hz, block " << blockSize << ", note " << i;
                EXPECT_EQ (ons[i].message.getNoteNumber(), 36);
                EXPECT_EQ (ons[i].message.getVelocity(), 100);
            }
        }
    }
}

TEST (PlaybackThroughEntry, EveryNoteEndsAcrossStopsJumpsAndLoopsAndTheBurstComesOnce)
{
    KoVstHost host;
    ASSERT_TRUE (host.load (pluginPath)) << host.getError();
    KoTransportPlayer player (host, { 44100.0, 256, 128.0 });

    // Long and tied notes make stops and jumps catch notes while they sound.
    for (int step = 0; step < 16; ++step)
    {
        host.setParameter (3 + 7 * step + 3, 1.0f);                   // gate
        host.setParameter (3 + 7 * step + 5, step % 3 == 0 ? 1.0f : 0.0f);   // tie
        host.setParameter (3 + 7 * step + 0, (float) step / 16.0f);  // note
    }

    KoTransportScript script;
    script.atBlock (0).play();
    script.atBlock (300).jump (13.7);
    script.atBlock (400).loop (2.0, 5.5);
    script.atBlock (900).clearLoop().tempo (97.0);
    script.atBlock (1000).stop();
    script.atBlock (1010).play();
    script.atBlock (1200).stop();
    player.run (script, 1300);

    const auto& events = player.getEvents();
    std::map<int, int> open;

    for (const auto& e : events)
    {
        if (e.message.isNoteOn())
            ++open[e.message.getNoteNumber()];
        else if (e.message.isNoteOff() && open[e.message.getNoteNumber()] > 0)
            --open[e.message.getNoteNumber()];   // the burst's note-offs find nothing open
    }

    for (const auto& [note, n] : open)
        EXPECT_EQ (n, 0) << "note " << note;

    EXPECT_GT (noteOns (events).size(), 40u);
    EXPECT_EQ (host.getNumOutOfBlockEvents(), 0);
    EXPECT_EQ (host.getNumMalformedEvents(), 0);

    // The stop at block 1000 lasted 10 blocks: no burst. The stop at 1200 bursts once,
    // in its fiftieth stopped block.
    EXPECT_EQ (countBursts (events), 1);

    for (const auto& e : events)
        if (e.block >= 1000 && e.block < 1010)
            EXPECT_TRUE (e.message.isNoteOff()) << e.block;

    int burstBlock = -1;

    for (const auto& e : events)
        if (e.message.isNoteOff() && e.message.getNoteNumber() == 127 && e.block >= 1200)
            burstBlock = (int) e.block;

    EXPECT_EQ (burstBlock, 1200 + 49);
}
