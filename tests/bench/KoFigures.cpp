// The plug-in's cost figures through the headless host and the built plug-in (the VST 2
// library, or the VST3 or LV2 bundle KO_FIGURES_PLUGIN names), beside the figures measured
// before the engine skipped its quiet samples (recorded below).
//
//   kovardelo_figures                      times state save and restore, a new instance and
//                                          closing one (medians of repeated runs)
//   kovardelo_figures idle [seconds]       CPU time of one idle instance (stopped, no editor)
//   kovardelo_figures editor [cycles]      the editor opened in an X11 window until drawn, and closed
//   kovardelo_figures blocks <scenario> N  plays N blocks of a scenario ("default" or
//                                          "modulated"); under callgrind only those blocks
//                                          are counted (see count_instructions.sh)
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
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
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

    int playBlocks (const std::string& scenario, int count)
    {
        const auto host = loadPlugin();

        if (host == nullptr)
            return 1;

        if (scenario == "modulated")
            setModulated (*host);
        else if (scenario != "default")
            return 2;

        KoTransportPlayer player (*host, { 44100.0, blockSize, 120.0 });
        player.play();
        player.processBlocks (100);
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

    // CPU time so far of each thread of this process, in seconds, by thread id, with its name.
    std::map<std::string, std::pair<std::string, double>> threadCpuSeconds()
    {
        std::map<std::string, std::pair<std::string, double>> threads;

        for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::ifstream comm (entry.path() / "comm"), schedstat (entry.path() / "schedstat");
            std::string name;
            double nanoseconds = 0.0;
            std::getline (comm, name);
            schedstat >> nanoseconds;
            threads[entry.path().filename().string()] = { name, nanoseconds * 1e-9 };
        }

        return threads;
    }

    int measureIdle (double seconds)
    {
        const auto host = loadPlugin();

        if (host == nullptr)
            return 1;

        KoTransportPlayer player (*host, { 44100.0, blockSize, 120.0 });
        std::this_thread::sleep_for (std::chrono::seconds (1));

        timespec cpuStart {}, cpuEnd {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
        const auto before = threadCpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
        const auto after = threadCpuSeconds();
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
        const double processCpu = (double) (cpuEnd.tv_sec - cpuStart.tv_sec) + (double) (cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;
        const double wall = std::chrono::duration<double> (Clock::now() - start).count();

        double total = 0.0;
        std::printf ("idle instance (stopped, no editor), CPU over %.1f s by thread:\n", wall);

        for (const auto& [tid, thread] : after)
        {
            const auto found = before.find (tid);
            const double used = thread.second - (found != before.end() ? found->second.second : 0.0);
            total += used;
            std::printf ("  %-20s %8.1f ms\n", thread.first.c_str(), used * 1e3);
        }

        std::printf ("  %-20s %8.1f ms (%.3f %% of one core; the process's CPU clock says %.1f ms)\n",
                     "all", total * 1e3, 100.0 * total / wall, processCpu * 1e3);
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
        return playBlocks (argv[2], std::max (1, std::atoi (argv[3])));

    if (mode == "profile" && argc > 3)
        return profile (argv[2], std::max (1, std::atoi (argv[3])));

    if (mode == "idle")
        return measureIdle (argc > 2 ? std::max (1.0, std::atof (argv[2])) : 10.0);

    if (mode == "editor")
        return measureEditor (argc > 2 ? std::max (1, std::atoi (argv[2])) : 10);

    if (mode.empty())
        return measureTimes();

    std::fprintf (stderr, "usage: %s [idle [seconds] | editor [cycles] | blocks default|modulated N | profile save|restore|open N]\n", argv[0]);
    return 2;
}
