// One 512-sample block at 44.1 kHz through the headless host and the built plug-in:
// while the default sequence plays, and stopped, after the post-stop countdown, when
// only the framework's own per-block work is left.

#include <benchmark/benchmark.h>

#include "KoBenchSupport.h"
#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"

namespace
{
    constexpr int blockSize = 512;

    void processBlocks (benchmark::State& state, bool playing)
    {
        KoVstHost host;

        if (! host.load (koBenchPluginPath()))
        {
            state.SkipWithError (host.getError().c_str());
            return;
        }

        KoTransportPlayer player (host, { 44100.0, blockSize, 120.0 });

        if (playing)
            player.play();
        else
            player.processBlocks (200);   // well past the countdown to the silent state

        for (auto _ : state)
        {
            player.processBlock();
            player.clearEvents();
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
        state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
    }
}

BENCHMARK_CAPTURE (processBlocks, playing, true);
BENCHMARK_CAPTURE (processBlocks, stopped, false);
