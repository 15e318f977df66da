// The editor's figures, measured (not a test; run by hand):
//   kovardelo_editor_bench
// 1. In-process, headless: opening (construction, layout at 1126 x 684 and the first full
//    paint), closing, and the memory one open editor adds; with a plain preset name and with
//    one of 1,000 characters that no font has.
// 2. Through VSTPluginMain in a real X11 window under a private Xvfb, the host calling
//    effEditIdle every 16 ms: CPU over 10 s with no editor, with the editor idle (transport
//    stopped) and with the editor open while an audio thread plays the default sequence in
//    real time. CPU is that of this process (the host and the plug-in); the X server's is
//    given beside it.

#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include "common/KoTestPlatform.h"
#include "common/KoTestMessageLoop.h"
#include "host/KoTransportPlayer.h"
#include "host/KoVstHost.h"
#include "host/KoX11EditorWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

double processCpuSeconds()
{
    rusage u {};
    getrusage (RUSAGE_SELF, &u);
    return (double) u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + (double) u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double childCpuSeconds (pid_t pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod (field);
    return ticks / (double) ::sysconf (_SC_CLK_TCK);
}

// Opens the editor 11 times with the processor's preset name set to name: the first open,
// the median of the others, the median and worst close, and the memory of the second open.
void openFigures (KovardeloAudioProcessor& processor, const juce::String& name, const char* what)
{
    processor.setPresetName (name);
    koRunMessageLoop (5);

    std::vector<double> openMs, closeMs;
    long addedKb = 0;
    size_t addedHeap = 0;

    for (int run = 0; run < 11; ++run)
    {
        const long rssBefore = koResidentKilobytes();
        const size_t heapBefore = mallinfo2().uordblks;
        const auto start = Clock::now();

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (1126, 684);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        openMs.push_back (msSince (start));

        if (run == 1)
        {
            addedKb = koResidentKilobytes() - rssBefore;
            addedHeap = mallinfo2().uordblks - heapBefore;
        }

        const auto closeStart = Clock::now();
        processor.editorBeingDeleted (editor.get());
        editor = nullptr;
        closeMs.push_back (msSince (closeStart));
        koRunMessageLoop (5);
    }

    const double first = openMs.front();
    std::sort (openMs.begin() + 1, openMs.end());
    std::sort (closeMs.begin(), closeMs.end());
    std::printf ("%s:\n", what);
    std::printf ("  open (construct, lay out, first full paint at 1126 x 684): first %.1f ms, then median %.1f ms\n",
                 first, openMs[6]);
    std::printf ("  close: median %.2f ms, worst %.2f ms\n", closeMs[5], closeMs.back());
    std::printf ("  memory of one open editor (second open): %.1f MB resident, %.1f MB heap\n",
                 addedKb / 1024.0, (double) addedHeap / (1024.0 * 1024.0));
}

// In-process: the editor with a plain preset name (the first open is the process's first),
// then with a name of 1,000 characters that no installed font has (private use): its first
// open is the process's first text with characters that the embedded fonts lack, which
// reads the installed fonts' characters.
void inProcessFigures()
{
    juce::ScopedJuceInitialiser_GUI gui;

    KovardeloAudioProcessor processor;
    openFigures (processor, "Preset", "preset name \"Preset\"");

    juce::String unknown;
    for (juce::juce_wchar c = 0xf0000; c < 0xf0000 + 1000; ++c)
        unknown += juce::String::charToString (c);

    openFigures (processor, unknown, "preset name of 1,000 characters no font has (U+F0000 to U+F03E7)");
}

struct CpuFigure { double ours, server; };

CpuFigure measureCpu (KoXvfb& xvfb, KoX11EditorWindow* window, double seconds)
{
    const double cpu0 = processCpuSeconds();
    const double x0 = childCpuSeconds (xvfb.getPid());
    const auto start = Clock::now();
    auto next = start;

    while (msSince (start) < seconds * 1000.0)
    {
        if (window != nullptr)
            window->idle();
        next += std::chrono::milliseconds (16);
        std::this_thread::sleep_until (next);
    }

    const double wall = msSince (start) / 1000.0;
    return { 100.0 * (processCpuSeconds() - cpu0) / wall, 100.0 * (childCpuSeconds (xvfb.getPid()) - x0) / wall };
}

void windowFigures (const char* pluginPath, double seconds)
{
    KoXvfb xvfb;
    if (! xvfb.start())
    {
        std::printf ("no Xvfb: %s\n", xvfb.getError().c_str());
        return;
    }

    KoVstHost host;
    if (! host.load (pluginPath))
    {
        std::printf ("could not load the plug-in: %s\n", host.getError().c_str());
        return;
    }

    KoTransportPlayer player (host, { 44100.0, 512, 120.0 });
    KoX11EditorWindow window (host);

    const auto none = measureCpu (xvfb, nullptr, seconds);
    std::printf ("no editor, host idle:          %.2f%% of a core (X server %.2f%%)\n", none.ours, none.server);

    const long rssBefore = koResidentKilobytes();
    const auto openStart = Clock::now();
    window.open();
    for (int i = 0; i < 6; ++i)
        window.idle();
    const double openMs = msSince (openStart);
    std::printf ("open in a window (effEditOpen and 6 idle calls): %.1f ms, +%.1f MB resident\n", openMs,
                 (koResidentKilobytes() - rssBefore) / 1024.0);

    const auto idle = measureCpu (xvfb, &window, seconds);
    std::printf ("editor open, transport stopped: %.2f%% of a core (X server %.2f%%)\n", idle.ours, idle.server);

    std::atomic<bool> running { true };
    player.play();
    std::thread audio ([&]
    {
        auto next = Clock::now();
        const auto period = std::chrono::microseconds ((long long) (512.0 / 44100.0 * 1e6));
        while (running)
        {
            player.processBlock();
            next += period;
            std::this_thread::sleep_until (next);
        }
    });

    const auto playing = measureCpu (xvfb, &window, seconds);
    running = false;
    audio.join();
    std::printf ("editor open, playing:           %.2f%% of a core (X server %.2f%%)\n", playing.ours, playing.server);

    const auto closeStart = Clock::now();
    window.close();
    std::printf ("close in a window: %.1f ms\n", msSince (closeStart));
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;

    // The in-process figures are taken headless: a name that is no display (without one the
    // framework opens ":0.0", whichever program's server that is). The window figures start
    // a server of their own.
    ::setenv ("DISPLAY", "no-display", 1);
    inProcessFigures();
    windowFigures (KO_PLUGIN_PATH, seconds);
    return 0;
}
