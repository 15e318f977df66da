// The processor's own share of the figures of KoFigures.cpp, without the plug-in wrapper
// and the framework's message thread: creating and deleting a processor, and its state
// save and restore. Medians of repeated runs, in milliseconds.

#include "KoBenchSupport.h"
#include "core/KovardeloAudioProcessor.h"

#include <cstdio>
#include <memory>
#include <vector>

int main()
{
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
