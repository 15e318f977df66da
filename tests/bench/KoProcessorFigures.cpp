// The processor's own share of the figures of KoFigures.cpp, without the plug-in wrapper
// and the framework's message thread that polls every millisecond:
//
//   kovardelo_processor_figures            creating and deleting a processor, and its state
//                                          save and restore (medians of repeated runs, in ms)
//   kovardelo_processor_figures idle [s]   CPU time and wake-ups of a process holding one
//                                          processor (stopped, no editor), whose message
//                                          thread sleeps until a message comes

#include "KoBenchSupport.h"
#include "core/KovardeloAudioProcessor.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    int measureIdle (double seconds)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto processor = std::make_unique<KovardeloAudioProcessor>();

        // This thread is the message thread: it dispatches what the timers post, and sleeps
        // otherwise; a message from another thread ends each wait.
        koPrintIdleUsage ("idle processor (stopped, no editor)", seconds, [] (double s)
        {
            std::atomic<bool> done { false };
            std::thread waker ([&done, s]
            {
                std::this_thread::sleep_for (std::chrono::duration<double> (s));
                done = true;
                juce::MessageManager::callAsync ([] {});
            });

            while (! done)
                juce::dispatchNextMessageOnSystemQueue (false);

            waker.join();
        });

        return 0;
    }
}

int main (int argc, char** argv)
{
    if (argc > 1 && std::string (argv[1]) == "idle")
        return measureIdle (argc > 2 ? std::max (1.0, std::atof (argv[2])) : 10.0);

    juce::ScopedJuceInitialiser_GUI juce;
    auto resident = std::make_unique<KovardeloAudioProcessor>();
    juce::MemoryBlock chunk;

    const double save = koMedianMilliseconds (40, [&] { chunk.reset(); resident->getStateInformation (chunk); });
    const double restore = koMedianMilliseconds (40, [&] { resident->setStateInformation (chunk.getData(), (int) chunk.getSize()); });

    std::unique_ptr<KovardeloAudioProcessor> instance;
    std::vector<double> creates, deletes;

    for (int i = 0; i < 20; ++i)
    {
        creates.push_back (koMillisecondsOf ([&] { instance = std::make_unique<KovardeloAudioProcessor>(); }));
        deletes.push_back (koMillisecondsOf ([&] { instance.reset(); }));
    }

    std::printf ("the processor alone (ms, medians)\n");
    std::printf ("%-28s %10.3f\n", "state save", save);
    std::printf ("%-28s %10.3f\n", "state restore", restore);
    std::printf ("%-28s %10.3f\n", "new processor", koMedian (creates));
    std::printf ("%-28s %10.3f\n", "deleting a processor", koMedian (deletes));
    return 0;
}
