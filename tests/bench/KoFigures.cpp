// The plug-in's cost figures through the headless host and the built plug-in (the VST 2
// library, or the VST3 or LV2 bundle KO_FIGURES_PLUGIN names), beside the figures measured
// before the engine skipped its quiet samples (recorded below).
//
//   kovardelo_figures                      times state save and restore, a new instance and
//                                          closing one (medians of repeated runs)
//   kovardelo_figures idle [seconds]       CPU time and wake-ups of a process holding one idle
//                                          instance (stopped, no editor), by thread
//   kovardelo_figures editor [cycles]      the editor opened in an X11 window until drawn, and closed
//   kovardelo_figures blocks <scenario> N [rate]
//                                          runs N blocks of 512 samples at the sample rate
//                                          (44100 unless given) of a scenario: "default" (the
//                                          default sequence playing), "lfos" (the same with
//                                          both LFOs on), "modulated" (both LFOs and both value
//                                          rows sending controllers) or "stopped" (the silent
//                                          state after a stop); under callgrind only those
//                                          blocks are counted (see count_instructions.sh)
//   kovardelo_figures profile save|restore|open N
//                                          repeats one operation N times, counted alone
//                                          under callgrind (--collect-atstart=no)

#include "KoBenchSupport.h"
#include "host/KoTransportPlayer.h"
#include "host/KoPluginHost.h"
#include "host/KoX11EditorWindow.h"

// The collection toggles do nothing outside callgrind, and nothing at all where valgrind's
// headers are not installed (count_instructions.sh needs valgrind anyway).
#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
#else
 #define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
    constexpr int blockSize = 512;

    // Measured on the development machine before the change (callgrind for instructions,
    // medians of repeated runs for times).
    struct Recorded
    {
        double saveMs = 1.53, restoreMs = 3.0, newInstanceMs = 4.9, closeMs = 1.3;
    };

    using Clock = std::chrono::steady_clock;

    // The measured plug-in loaded by the host of its format; null (with the reason printed)
    // when it cannot be.
    std::unique_ptr<KoPluginHost> loadPlugin()
    {
        auto host = koCreatePluginHost (koBenchPluginPath());

        if (host->load (koBenchPluginPath()))
            return host;

        std::fprintf (stderr, "%s\n", host->getError().c_str());
        return nullptr;
    }

    int parameterIndex (KoPluginHost& host, const std::string& name)
    {
        for (int i = 0; i < host.getNumParams(); ++i)
            if (host.getParameterName (i) == name)
                return i;

        std::fprintf (stderr, "no parameter named %s\n", name.c_str());
        return -1;
    }

    void setByName (KoPluginHost& host, const std::string& name, float normalised)
    {
        const int index = parameterIndex (host, name);

        if (index >= 0)
            host.setParameter (index, normalised);
    }

    // Both LFOs and both value rows send controllers at every output and every step.
    void setModulated (KoPluginHost& host)
    {
        for (const char* lfo : { "LFO1", "LFO2" })
        {
            setByName (host, std::string (lfo) + " Target Main", 0.75f);
            setByName (host, std::string (lfo) + " Target CC", lfo[3] == '1' ? 20.0f / 128.0f : 21.0f / 128.0f);
            setByName (host, std::string (lfo) + " Depth", 1.0f);
        }

        for (const char* row : { "SEQ2", "SEQ3" })
        {
            setByName (host, std::string (row) + " Target Main", 0.75f);
            setByName (host, std::string (row) + " Target CC", row[3] == '2' ? 22.0f / 128.0f : 23.0f / 128.0f);
        }
    }

    // Both LFOs on: LFO 1 sends controller 20, LFO 2 modulates row 1's pitch; free rate,
    // sine lobe, full depth.
    void setLfos (KoPluginHost& host)
    {
        setByName (host, "LFO1 Target Main", 0.75f);
        setByName (host, "LFO1 Target CC", 20.0f / 128.0f);
        setByName (host, "LFO2 Target Main", 0.25f);
        setByName (host, "LFO2 Target SEQ", 1.0f / 7.0f);

        for (const char* lfo : { "LFO1", "LFO2" })
            setByName (host, std::string (lfo) + " Depth", 1.0f);
    }

    int playBlocks (const std::string& scenario, int count, double sampleRate)
    {
        const auto host = loadPlugin();

        if (host == nullptr)
            return 1;

        if (scenario == "modulated")
            setModulated (*host);
        else if (scenario == "lfos")
            setLfos (*host);
        else if (scenario != "default" && scenario != "stopped")
            return 2;

        KoTransportPlayer player (*host, { sampleRate, blockSize, 120.0 });

        if (scenario != "stopped")
            player.play();

        player.processBlocks (200);   // playing for a while, or well past the countdown to silence
        player.clearEvents();

        std::size_t numEvents = 0;
        CALLGRIND_TOGGLE_COLLECT;

        for (int i = 0; i < count; ++i)
        {
            player.processBlock();
            numEvents += player.getEvents().size();
            player.clearEvents();
        }

        CALLGRIND_TOGGLE_COLLECT;
        std::printf ("%s: %zu MIDI events in %d blocks\n", scenario.c_str(), numEvents, count);
        return 0;
    }

    // Repeats one operation; under callgrind only the repeats are counted, for a profile of it.
    int profile (const std::string& operation, int count)
    {
        const auto resident = loadPlugin();

        if (resident == nullptr)
            return 1;

        auto chunk = resident->getChunk();
        std::function<void()> work;

        if (operation == "save")
            work = [&] { chunk = resident->getChunk(); };
        else if (operation == "restore")
            work = [&] { resident->setChunk (chunk); };
        else if (operation == "open")
            work = [&] { loadPlugin(); };
        else
            return 2;

        CALLGRIND_TOGGLE_COLLECT;

        for (int i = 0; i < count; ++i)
            work();

        CALLGRIND_TOGGLE_COLLECT;
        return 0;
    }

    int measureIdle (double seconds)
    {
        const auto host = loadPlugin();

        if (host == nullptr)
            return 1;

        KoTransportPlayer player (*host, { 44100.0, blockSize, 120.0 });
        std::this_thread::sleep_for (std::chrono::seconds (1));
        koPrintIdleUsage ("idle instance (stopped, no editor)", seconds,
                          [] (double s) { std::this_thread::sleep_for (std::chrono::duration<double> (s)); });
        return 0;
    }

    // The editor opened in an X11 window under a private Xvfb as a host opens it, timed until
    // it shows (the header's grey at its top left corner), and closed again: the first
    // opening (fonts and caches loaded) and the medians of the later ones, the instance kept.
    int measureEditor (int cycles)
    {
        KoXvfb xvfb;

        if (! xvfb.start())
        {
            std::fprintf (stderr, "%s\n", xvfb.getError().c_str());
            return 1;
        }

        const auto host = loadPlugin();

        if (host == nullptr)
            return 1;

        KoX11EditorWindow window (*host);
        std::vector<double> opens, closes;

        for (int i = 0; i <= cycles; ++i)
        {
            const auto start = Clock::now();

            if (! window.open())
            {
                std::fprintf (stderr, "the editor did not open\n");
                return 1;
            }

            while (window.readPixel (4, 4) != 0x5c5c5c && Clock::now() - start < std::chrono::seconds (20))
                window.idle();

            opens.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
            closes.push_back (koMillisecondsOf ([&] { window.close(); }));
        }

        std::printf ("editor in an X11 window (until drawn)   first %8.1f ms, then median %8.1f ms; closing median %6.1f ms\n",
                     opens.front(), koMedian ({ opens.begin() + 1, opens.end() }), koMedian (closes));
        return 0;
    }

    int measureTimes()
    {
        // One instance stays open, as in a host with the plug-in in use: the library and the
        // framework's message thread are loaded once.
        const auto resident = loadPlugin();

        if (resident == nullptr)
            return 1;

        constexpr int repeats = 40;
        std::vector<double> opens, closes;
        std::vector<std::uint8_t> chunk;

        const double save = koMedianMilliseconds (repeats, [&] { chunk = resident->getChunk(); });
        const double restore = koMedianMilliseconds (repeats, [&] { resident->setChunk (chunk); });

        for (int i = 0; i < repeats / 2; ++i)
        {
            const auto instance = koCreatePluginHost (koBenchPluginPath());
            opens.push_back (koMillisecondsOf ([&] { instance->load (koBenchPluginPath()); }));
            closes.push_back (koMillisecondsOf ([&] { instance->close(); }));
        }

        const Recorded before;
        std::printf ("%-28s %10s %10s\n", "median of repeated runs", "now (ms)", "before (ms)");
        std::printf ("%-28s %10.3f %10.1f   (%zu-byte chunk)\n", "state save", save, before.saveMs, chunk.size());
        std::printf ("%-28s %10.3f %10.1f\n", "state restore", restore, before.restoreMs);
        std::printf ("%-28s %10.3f %10.1f\n", "new instance", koMedian (opens), before.newInstanceMs);
        std::printf ("%-28s %10.3f %10.1f\n", "closing an instance", koMedian (closes), before.closeMs);
        return 0;
    }
}

int main (int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";

    if (mode == "blocks" && argc > 3)
        return playBlocks (argv[2], std::max (1, std::atoi (argv[3])), argc > 4 ? std::atof (argv[4]) : 44100.0);

    if (mode == "profile" && argc > 3)
        return profile (argv[2], std::max (1, std::atoi (argv[3])));

    if (mode == "idle")
        return measureIdle (argc > 2 ? std::max (1.0, std::atof (argv[2])) : 10.0);

    if (mode == "editor")
        return measureEditor (argc > 2 ? std::max (1, std::atoi (argv[2])) : 10);

    if (mode.empty())
        return measureTimes();

    std::fprintf (stderr, "usage: %s [idle [seconds] | editor [cycles] | blocks default|lfos|modulated|stopped N [rate] | profile save|restore|open N]\n", argv[0]);
    return 2;
}
