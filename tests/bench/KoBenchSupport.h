#pragma once

// What the benchmark programs share: the plug-in they measure and median wall times.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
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
