// Two instances of the built plug-in through VSTPluginMain, each playing on an audio
// thread of its own, while the host automates parameters on another thread and saves and
// restores states on a third, as hosts do. Run under ThreadSanitizer (scripts/sanitize.sh)
// it finds data races between these threads; in any build the instances must keep
// playing and place every event inside its block.

#include <gtest/gtest.h>

#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr const char* pluginPath = KO_PLUGIN_PATH;

int countNoteOns (const std::vector<KoRecordedEvent>& events)
{
    int n = 0;

    for (const auto& e : events)
        if (e.message.isNoteOn())
            ++n;

    return n;
}
} // namespace

TEST (StressThroughEntry, AutomationAndStatesOnOtherThreadsWhileTwoInstancesPlay)
{
    constexpr int numInstances = 2;
    std::vector<std::unique_ptr<KoVstHost>> hosts;

    for (int i = 0; i < numInstances; ++i)
    {
        hosts.push_back (std::make_unique<KoVstHost>());
        ASSERT_TRUE (hosts.back()->load (pluginPath)) << hosts.back()->getError();
    }

    const int numParams = hosts[0]->getNumParams();
    ASSERT_GT (numParams, 0);

    std::vector<std::unique_ptr<KoTransportPlayer>> players;

    for (auto& host : hosts)
        players.push_back (std::make_unique<KoTransportPlayer> (*host, KoTransportPlayer::Settings { 44100.0, 256, 120.0 }));

    std::atomic<int> audioThreadsRunning { numInstances };
    std::vector<std::thread> threads;

    // Audio: play and stop, change the tempo, blocks of every size (0 included).
    for (int i = 0; i < numInstances; ++i)
    {
        threads.emplace_back ([&, i]
        {
            auto& player = *players[(size_t) i];
            std::mt19937 random ((unsigned) i + 1);

            for (int block = 0; block < 1500; ++block)
            {
                if (block % 200 == 0)   player.play();
                if (block % 200 == 150) player.stop();
                if (block % 50 == 25)   player.setTempo (60.0 + (double) (random() % 120));

                player.processBlock ((int) (random() % 257));
            }

            --audioThreadsRunning;
        });
    }

    // The host's thread: automation of any parameter, LFO rates and their sync among them.
    threads.emplace_back ([&]
    {
        std::mt19937 random (99);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);

        while (audioThreadsRunning > 0)
            for (auto& host : hosts)
                host->setParameter ((int) (random() % (unsigned) numParams), value (random));
    });

    // Another thread of the host: saves the states and restores them crosswise.
    threads.emplace_back ([&]
    {
        while (audioThreadsRunning > 0)
        {
            const auto a = hosts[0]->getChunk();
            const auto b = hosts[1]->getChunk();
            hosts[1]->setChunk (a);
            hosts[0]->setChunk (b);
        }
    });

    for (auto& t : threads)
        t.join();

    // Random automation may leave an instance muted or silent: give each the state of a fresh
    // instance and check it still plays.
    KoVstHost fresh;
    ASSERT_TRUE (fresh.load (pluginPath)) << fresh.getError();
    const auto freshState = fresh.getChunk();

    for (size_t i = 0; i < hosts.size(); ++i)
    {
        EXPECT_EQ (hosts[i]->getNumOutOfBlockEvents(), 0) << i;
        EXPECT_EQ (hosts[i]->getNumMalformedEvents(), 0) << i;

        ASSERT_TRUE (hosts[i]->setChunk (freshState));
        const int before = countNoteOns (players[i]->getEvents());
        players[i]->stop();
        players[i]->processBlock (256);
        players[i]->jump (0.0);
        players[i]->play();
        players[i]->processBlocks (200);
        EXPECT_GT (countNoteOns (players[i]->getEvents()) - before, 0) << i;
    }
}
