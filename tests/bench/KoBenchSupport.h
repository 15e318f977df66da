#pragma once

// What the benchmark programs share: the plug-in they measure and median wall times.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#ifdef KO_PLUGIN_PATH
// The plug-in measured: the one built with the program, or KO_FIGURES_PLUGIN (another build
// of it, to measure two side by side).
inline const char* koBenchPluginPath()
{
    const char* other = std::getenv ("KO_FIGURES_PLUGIN");
    return other != nullptr && *other != 0 ? other : KO_PLUGIN_PATH;
}
#endif

// Wall time of one run of work, in milliseconds.
inline double koMillisecondsOf (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

// The median of values (the upper one of an even count); 0 for none.
inline double koMedian (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The median wall time of repeats runs of work, in milliseconds.
inline double koMedianMilliseconds (int repeats, const std::function<void()>& work)
{
    std::vector<double> times;

    for (int i = 0; i < repeats; ++i)
        times.push_back (koMillisecondsOf (work));

    return koMedian (times);
}

// What each thread of this process has used so far: CPU time and context switches (a thread
// that sleeps and is woken again counts one), by thread id. Linux only (/proc).
struct KoThreadUsage
{
    std::string name;
    double cpuSeconds = 0.0;
    long long switches = 0;
};

inline std::map<std::string, KoThreadUsage> koThreadUsage()
{
    std::map<std::string, KoThreadUsage> threads;

    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        KoThreadUsage usage;
        std::ifstream comm (entry.path() / "comm"), schedstat (entry.path() / "schedstat"), status (entry.path() / "status");
        double nanoseconds = 0.0;
        std::getline (comm, usage.name);
        schedstat >> nanoseconds;
        usage.cpuSeconds = nanoseconds * 1e-9;

        for (std::string line; std::getline (status, line);)
            if (line.find ("ctxt_switches:") != std::string::npos)
                usage.switches += std::atoll (line.c_str() + line.find (':') + 1);

        threads[entry.path().filename().string()] = usage;
    }

    return threads;
}

// Waits the given seconds on this thread while whatever runs in the process's other threads
// (or in wait, given) goes on, then prints each thread's CPU time and wake-ups a second.
inline void koPrintIdleUsage (const char* what, double seconds, const std::function<void (double)>& wait)
{
    const auto before = koThreadUsage();
    const auto start = std::chrono::steady_clock::now();
    wait (seconds);
    const auto after = koThreadUsage();
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

    double cpu = 0.0, wakeUps = 0.0;
    std::printf ("%s, over %.1f s, by thread:\n", what, wall);
    std::printf ("  %-26s %12s %16s\n", "thread", "CPU (ms)", "wake-ups a second");

    for (const auto& [tid, thread] : after)
    {
        const auto found = before.find (tid);
        const double used = thread.cpuSeconds - (found != before.end() ? found->second.cpuSeconds : 0.0);
        const double woken = (double) (thread.switches - (found != before.end() ? found->second.switches : 0)) / wall;
        cpu += used;
        wakeUps += woken;
        std::printf ("  %-26s %12.1f %16.1f\n", thread.name.c_str(), used * 1e3, woken);
    }

    std::printf ("  %-26s %12.1f %16.1f   (%.3f %% of one core)\n", "all", cpu * 1e3, wakeUps, 100.0 * cpu / wall);
}
