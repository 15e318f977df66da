// The two LFOs: rates, wave tables, sample-and-hold, smoothing, and every target.
#include "EngineHarness.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
// A settled LFO 1: square wave at the slowest free rate, so its phase stays in the first
// half (the wave's 1) while the output climbs to 1 at 5 % per computation.
void settleLfo1 (EngineHarness& h, int main, int sub, float depthPlain)
{
    h.set ("vardelo_lfo1_shape", 0.8f);   // square
    h.set ("vardelo_lfo1_rate", 0.0f);
    h.set ("vardelo_lfo1_depth", depthPlain);
    h.set ("vardelo_lfo1_targetmenu_main", (float) main);

    if (main == 1) h.set ("vardelo_lfo1_targetmenu_seq", (float) sub);
    if (main == 2) h.set ("vardelo_lfo1_targetmenu_midi", (float) sub);
    if (main >= 3) h.set ("vardelo_lfo1_targetmenu_cc", (float) sub);
}
} // namespace

TEST (Lfo, RatesAndTheirNames)
{
    KoVARDE_SeqEngine e (44100.0f, 120.0f);

    // Free: 0.1 Hz to 20 Hz, exponentially.
    for (auto [knob, hz] : { std::pair<float, double> { 0.0f, 0.1 }, { 1.0f, 20.0 }, { 0.3f, 0.49012742 } })
    {
        e.setLfoRate (0, knob);
        EXPECT_NEAR (e.getLfoPhaseIncrement (0) * 44100.0, hz, hz * 1e-5) << knob;
    }

    // Synchronised: index trunc(21 r); dotted rates use 0.67.
    e.setLfoRateSync (0, 1.0f);
    e.setLfoRate (0, 0.5f);
    EXPECT_EQ (getTempoSyncRateName (getTempoSyncRateIndex (0.5f)), "1/4D");
    EXPECT_NEAR (e.getLfoPhaseIncrement (0) * 44100.0, 1.34, 1e-5);
    EXPECT_EQ (getTempoSyncRateName (getTempoSyncRateIndex (1.0f)), "1/32T");
    EXPECT_EQ (getTempoSyncRateName (getTempoSyncRateIndex (0.0f)), "8Bar");
    EXPECT_EQ (getTempoSyncRateName (22), "none");
    EXPECT_EQ (getTempoSyncRateName (-1), "none");
    EXPECT_FLOAT_EQ (getTempoSyncRateHz (0, 120.0f), 1.0f / 16.0f);
    EXPECT_FLOAT_EQ (getTempoSyncRateHz (21, 120.0f), 1.0f / 0.0625f * 1.5f);

    // A tempo change moves synchronised LFOs only; LFO 2 keeps its own knob.
    e.setLfoRate (1, 0.3f);
    e.setTempo (60.0f);
    EXPECT_NEAR (e.getLfoPhaseIncrement (0) * 44100.0, 0.67, 1e-5);
    EXPECT_NEAR (e.getLfoPhaseIncrement (1) * 44100.0, 0.49012742, 1e-5);
    e.setLfoRateSync (1, 1.0f);
    EXPECT_NEAR (e.getLfoPhaseIncrement (1) * 44100.0, 0.25, 1e-5);   // 0.3 is "1Bar": 4 s at 60 BPM
}

// The free rate's text is the rate the LFO plays: measured from the controller stream of a
// triangle wave, whose smoothed output turns from falling to rising once a cycle (the
// controller values follow the output monotonically, so a run of equal values is no turn).
TEST (Lfo, FreeRateTextIsTheRateTheControllerStreamPlays)
{
    constexpr double sampleRate = 44100.0;
    const struct { float knob; const char* text; } cases[] = {
        { 0.0f, "0.1Hz" }, { 0.3f, "0.49Hz" }, { 0.5f, "1.41Hz" }, { 0.75f, "5.32Hz" }, { 1.0f, "20Hz" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        EXPECT_EQ (getFreeRateText (c.knob), c.text);

        EngineHarness h;
        h.set ("vardelo_lfo1_shape", 0.2f);   // triangle
        h.set ("vardelo_lfo1_rate", c.knob);
        h.set ("vardelo_lfo1_depth", 1.0f);
        h.set ("vardelo_lfo1_targetmenu_main", 3.0f);
        h.set ("vardelo_lfo1_targetmenu_cc", 20.0f);

        // Ten seconds, or three and a half cycles of the slowest rates.
        const double hz = getFreeRateHz (c.knob);
        const auto samples = (long long) (sampleRate * std::max (10.0, 3.5 / hz));

        std::vector<long long> turns;
        int last = -1, direction = 0;

        for (const auto& e : h.run (samples))
        {
            if (! e.isCc (20))
                continue;

            if (last >= 0 && e.d2 != last)
            {
                const int now = e.d2 > last ? 1 : -1;

                if (direction < 0 && now > 0)
                    turns.push_back (e.pos);

                direction = now;
            }

            last = e.d2;
        }

        ASSERT_GE (turns.size(), 3u);
        const double played = (double) (turns.size() - 1) * sampleRate / (double) (turns.back() - turns.front());
        EXPECT_NEAR (played, hz, 0.004 * hz);
    }
}

TEST (Lfo, WaveTablesAndShapes)
{
    using O = KoVARDE_LfoOscillator;
    EXPECT_NEAR (O::tableValue (O::sineLobe, 0), 0.0f, 1e-7f);
    EXPECT_NEAR (O::tableValue (O::sineLobe, 128), 0.99998132f, 1e-6f);
    EXPECT_NEAR (O::tableValue (O::sineLobe, 256), 0.0122244f, 1e-6f);
    EXPECT_FLOAT_EQ (O::tableValue (O::triangle, 64), 0.5f);
    EXPECT_FLOAT_EQ (O::tableValue (O::triangle, 128), 1.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::triangle, 192), 0.5f);
    EXPECT_FLOAT_EQ (O::tableValue (O::triangle, 256), 0.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::rampUp, 64), 0.25f);
    EXPECT_FLOAT_EQ (O::tableValue (O::rampUp, 256), 0.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::rampDown, 64), 0.75f);
    EXPECT_FLOAT_EQ (O::tableValue (O::rampDown, 256), 1.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::square, 127), 1.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::square, 128), 0.0f);
    EXPECT_FLOAT_EQ (O::tableValue (O::square, 256), 1.0f);

    KoVARDE_SeqEngine e (44100.0f, 120.0f);
    e.setLfoShape (0, 0.99f);
    EXPECT_EQ (e.getLfoOscillator (0).getShape(), O::square);
    e.setLfoShape (0, 1.0f);
    EXPECT_EQ (e.getLfoOscillator (0).getShape(), O::sampleAndHold);
    e.setLfoDepth (0, 0.5f);
    EXPECT_EQ (e.getLfoSettings (0).depth.get(), 0.0f);
    e.setLfoDepth (0, 0.0f);
    EXPECT_EQ (e.getLfoSettings (0).depth.get(), -1.0f);
}

TEST (Lfo, SmoothingAndSampleAndHold)
{
    KoVARDE_LfoOscillator osc (44100.0f);
    osc.setShape (KoVARDE_LfoOscillator::square);
    osc.setPhase (0.1f);
    EXPECT_FLOAT_EQ (osc.computeOutput(), 0.05f);     // 5 % of the way to the new level
    EXPECT_FLOAT_EQ (osc.computeOutput(), 0.0975f);

    // Sample and hold: a new value only at the first computation after a wrap, from the
    // recurrence s := 0.5 s + 0.5 (s + 19)^2, whole part dropped, starting at 1900 / 99.
    KoVARDE_LfoOscillator sh (44100.0f);
    sh.setShape (KoVARDE_LfoOscillator::sampleAndHold);
    sh.setIncrement (0.3f);
    std::vector<float> held;
    float smoothed = 0.0f;

    for (float expected : { 0.90730536f, 0.60405636f, 0.46154135f })
    {
        for (int i = 0; i < 4; ++i)   // wraps once over these four samples
            sh.advancePhase();

        const float out = sh.computeOutput();
        smoothed = smoothed * 0.95f + 0.05f * expected;
        EXPECT_NEAR (out, smoothed, 1e-6f);
        const float again = sh.computeOutput();      // no wrap: the held value stays
        smoothed = smoothed * 0.95f + 0.05f * expected;
        EXPECT_NEAR (again, smoothed, 1e-6f);
    }
}

TEST (Lfo, PhaseOutOfRangeNeverLeavesTheTables)
{
    for (float phase : { -3.7f, -0.0001f, 1.0f, 1.5f, 1e9f, std::nanf (""), INFINITY })
    {
        KoVARDE_LfoOscillator osc (44100.0f);

        for (int shape = 0; shape < 6; ++shape)
        {
            osc.setShape (shape);
            osc.setPhase (phase);
            const float out = osc.computeOutput();
            EXPECT_TRUE (std::isfinite (out)) << phase << " shape " << shape;
            EXPECT_GE (out, 0.0f);
            EXPECT_LE (out, 1.0f);
        }
    }
}

TEST (Lfo, EveryTargetModulatesWhatItShould)
{
    using Check = std::function<void (const std::vector<Event>&)>;

    auto firstOn = [] (const std::vector<Event>& events)
    {
        for (const auto& e : events)
            if (e.isNoteOn())
                return e;

        return Event { -1, 0, 0, 0 };
    };

    struct Case
    {
        const char* what;
        int main, sub;
        float depthPlain;
        std::function<void (EngineHarness&)> setup;
        Check check;
    };

    const Case cases[] = {
        { "pitch", 1, 1, 0.75f, [] (EngineHarness& h) { h.setAllSteps ("note", 0.1f); },
          [&] (auto& e) { EXPECT_EQ (firstOn (e).d1, 43); } },                                           // note 0.1 + 0.5
        { "velocity", 1, 2, 0.25f, nullptr, [&] (auto& e) { EXPECT_EQ (firstOn (e).d2, 37); } },         // 0.79 - 0.5
        { "gate", 1, 3, 0.3f, nullptr, [&] (auto& e)
          {
              const auto on = firstOn (e);
              for (const auto& x : e)
                  if (x.isNoteOff() && x.pos > on.pos) { EXPECT_EQ (x.pos - on.pos, 551); return; }       // 0.5 - 0.4 of a step
              ADD_FAILURE() << "no note-off";
          } },
        { "probability", 1, 4, 0.0f, nullptr, [&] (auto& e) { EXPECT_TRUE (filter (e, &Event::isNoteOn).empty()); } },
        { "row-2 value", 1, 5, 0.75f,
          [] (EngineHarness& h)
          {
              h.set ("vardelo_row2_targetmenu_main", 3);
              h.set ("vardelo_row2_targetmenu_cc", 30);
              for (int step = 1; step <= 16; ++step)
                  h.set ("vardelo_row2_step" + juce::String (step) + "val", 0.2f);
          },
          [&] (auto& e)
          {
              for (const auto& x : e)
                  if (x.isCc (30)) { EXPECT_EQ (x.d2, 88); return; }   // 0.2 + 0.5
              ADD_FAILURE() << "no controller 30";
          } },
        { "mod wheel", 2, 1, 0.75f, nullptr, [&] (auto& e)
          {
              for (const auto& x : e)
                  if (x.isCc (1)) { EXPECT_EQ (x.d2, 63); return; }
              ADD_FAILURE() << "no mod wheel";
          } },
        { "pitch bend", 2, 2, 0.75f, nullptr, [&] (auto& e)
          {
              for (const auto& x : e)
                  if (x.isPitchWheel()) { EXPECT_EQ (x.pitchWheel(), 8191); return; }
              ADD_FAILURE() << "no pitch bend";
          } },
        { "aftertouch", 2, 3, 1.0f, nullptr, [&] (auto& e)
          {
              for (const auto& x : e)
                  EXPECT_TRUE (x.isNoteOn() || x.isNoteOff()) << std::hex << x.status;
          } },
        { "controller", 3, 20, 1.0f, nullptr, [&] (auto& e)
          {
              int n = 0;
              long long last = -1;
              for (const auto& x : e)
                  if (x.isCc (20))
                  {
                      EXPECT_GE (x.d2, 126);
                      // Every 256 samples; a row-1 step restarts the count.
                      if (last >= 0) { EXPECT_GE (x.pos - last, 256); EXPECT_LT (x.pos - last, 512); }
                      last = x.pos;
                      ++n;
                  }
              EXPECT_GE (n, 10);
          } },
        { "controller at depth 0 sends nothing", 3, 20, 0.5f, nullptr, [&] (auto& e)
          {
              for (const auto& x : e)
                  EXPECT_FALSE (x.isCc (20));
          } },
    };

    for (const auto& c : cases)
    {
        EngineHarness h;
        settleLfo1 (h, c.main, c.sub, c.depthPlain);

        if (c.setup)
            c.setup (h);

        h.run (3 * 44100);              // the output settles on the square's 1
        SCOPED_TRACE (c.what);
        c.check (h.run (6000));
    }
}

TEST (Lfo, SynchronisedPhaseFollowsTheSongPosition)
{
    KoVARDE_SeqEngine e (48000.0f, 120.0f);
    e.setLfoRateSync (0, 1.0f);
    e.setLfoRate (0, 6.0f / 21.0f);   // "1Bar": one cycle per four beats
    const float inc = e.getLfoPhaseIncrement (0);
    const float ppq = 5.0f;
    const double x = (double) (48000.0f * 60.0f / 120.0f * inc) * ppq;
    EXPECT_NEAR (x - std::floor (x), 0.25, 1e-4);
}

// Host automation of a synchronised LFO's rate (on the host's thread) and a tempo change
// (on the audio thread) at the same moment, many times over: afterwards the increment
// must belong to the latest rate and the latest tempo, whichever thread finished last.
// The rounds stop after a few seconds: on a single busy core each hand-over between the
// two threads can cost a whole time slice.
TEST (Lfo, RateAndTempoChangedTogetherGiveTheIncrementOfBoth)
{
    KoVARDE_SeqEngine e (44100.0f, 120.0f);
    e.handleParameterChange ("vardelo_lfo1_ratesync", 1.0f);
    e.handleParameterChange ("vardelo_lfo2_ratesync", 1.0f);

    constexpr int rounds = 200000, minimumRounds = 2000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (3);
    const auto rateOf = [] (int round) { return (float) (round % 22) / 21.0f; };
    const auto tempoOf = [] (int round) { return 60.0f + (float) (round % 13) * 10.0f; };

    std::atomic<int> started { 0 }, finished { 0 };
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int r = 1;; ++r)
        {
            while (started.load (std::memory_order_acquire) < r)
            {
                if (done.load (std::memory_order_acquire))
                    return;

                std::this_thread::yield();
            }

            e.handleParameterChange ("vardelo_lfo1_rate", rateOf (r));
            e.handleParameterChange ("vardelo_lfo2_rate", rateOf (r + 5));
            finished.store (r, std::memory_order_release);
        }
    });

    int wrong = 0, r = 0;

    while (r < rounds && (r < minimumRounds || std::chrono::steady_clock::now() < deadline))
    {
        ++r;
        started.store (r, std::memory_order_release);
        e.setTempo (tempoOf (r));

        while (finished.load (std::memory_order_acquire) < r)
            std::this_thread::yield();

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            const float rate = rateOf (r + 5 * lfo);
            const float expected = getTempoSyncRateHz (getTempoSyncRateIndex (rate), tempoOf (r)) / 44100.0f;

            if (e.getLfoPhaseIncrement (lfo) != expected || e.getLfoSettings (lfo).rate.get() != rate)
                ++wrong;
        }
    }

    done.store (true, std::memory_order_release);
    host.join();
    EXPECT_EQ (wrong, 0);
    EXPECT_EQ (e.getTempo(), tempoOf (r));
}
