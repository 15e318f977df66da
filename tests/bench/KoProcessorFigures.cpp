// The processor's own share of the figures of KoFigures.cpp, without the plug-in wrapper
// and the framework's message thread: creating and deleting a processor, and its state
// save and restore. Medians of repeated runs, in milliseconds.

#include "core/KovardeloAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    double medianMilliseconds (int repeats, const std::function<void()>& work)
    {
        std::vector<double> times;

        for (int i = 0; i < repeats; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            work();
            times.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto resident = std::make_unique<KovardeloAudioProcessor>();
    juce::MemoryBlock chunk;

    const double save = medianMilliseconds (40, [&] { chunk.reset(); resident->getStateInformation (chunk); });
    const double restore = medianMilliseconds (40, [&] { resident->setStateInformation (chunk.getData(), (int) chunk.getSize()); });

    std::unique_ptr<KovardeloAudioProcessor> instance;
    std::vector<double> creates, deletes;

    for (int i = 0; i < 20; ++i)
    {
        creates.push_back (medianMilliseconds (1, [&] { instance = std::make_unique<KovardeloAudioProcessor>(); }));
        deletes.push_back (medianMilliseconds (1, [&] { instance.reset(); }));
    }

    std::sort (creates.begin(), creates.end());
    std::sort (deletes.begin(), deletes.end());

    std::printf ("the processor alone (ms, medians)\n");
    std::printf ("%-28s %10.3f\n", "state save", save);
    std::printf ("%-28s %10.3f\n", "state restore", restore);
    std::printf ("%-28s %10.3f\n", "new processor", creates[creates.size() / 2]);
    std::printf ("%-28s %10.3f\n", "deleting a processor", deletes[deletes.size() / 2]);
    return 0;
}
