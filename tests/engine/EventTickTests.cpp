// The engine, whose tick jumps from one sample where something happens to the next and finds
// the phases in between in closed form, against the same engine ticking every sample with
// one addition per sample to every phase. Both run the same randomised settings (every
// speed, direction, swing, slaved rows, both LFOs free and synchronised with every shape and
// target) and the same host transport (rates from 8 to 192 kHz and their changes, plays,
// stops, jumps, loops, tempo changes, block sizes 0 to 8192) and must produce the same MIDI, byte for byte and
// sample for sample, and the same state.
//
// KO_SAMENESS_CASES sets the number of cases (a longer soak than the default).
#include "EngineHarness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace
{
// The engine driven by the tick on every sample.
class ReferenceTickEngine : public KoVARDE_SeqEngine
{
public:
    using KoVARDE_SeqEngine::KoVARDE_SeqEngine;
    using KoVARDE_SeqEngine::processSamplesEverySample;
};

struct Setting
{
    juce::String id;
    float value;
};

// One random plain value for each engine setting, leaning towards what makes things happen
// (LFOs and value rows with targets, ties, mutes, probabilities below one).
std::vector<Setting> randomSettings (juce::Random& r)
{
    std::vector<Setting> out;
    auto whole = [&r] (int hi) { return (float) r.nextInt (hi + 1); };
    auto flag = [&r] (float chance) { return r.nextFloat() < chance ? 1.0f : 0.0f; };
    auto add = [&out] (const juce::String& id, float v) { out.push_back ({ id, v }); };

    for (int row = 1; row <= 3; ++row)
    {
        const juce::String p = "vardelo_row" + juce::String (row) + "_";
        add (p + "seqdir", whole (6));
        add (p + "seqspd", whole (11));
        add (p + "seqstepsize", r.nextFloat() < 0.5f ? 14.0f : whole (14));
        add (p + "seqstartstep", r.nextFloat() < 0.5f ? 0.0f : whole (15));

        if (row == 1)
            continue;

        add (p + "slave", flag (0.3f));
        add (p + "outputmin", r.nextFloat() * 0.5f);
        add (p + "outputrange", 0.5f + r.nextFloat() * 0.5f);
        add (p + "targetmenu_seq", whole (row == 2 ? 7 : 4));
        add (p + "targetmenu_midi", whole (4));
        add (p + "targetmenu_cc", whole (128));
        add (p + "targetmenu_main", whole (4));

        for (int step = 1; step <= 16; ++step)
        {
            add (p + "step" + juce::String (step) + "val", r.nextFloat());
            add (p + "step" + juce::String (step) + "onoff", flag (0.8f));
        }
    }

    for (int step = 1; step <= 16; ++step)
    {
        const juce::String p = "vardelo_row1_step" + juce::String (step);
        add (p + "note", r.nextFloat());
        add (p + "oct", whole (4));
        add (p + "velo", r.nextFloat());
        add (p + "gate", r.nextFloat() < 0.1f ? 1.0f : r.nextFloat());
        add (p + "prob", r.nextFloat() < 0.5f ? 1.0f : r.nextFloat());
        add (p + "tie", flag (0.2f));
        add (p + "mute", flag (0.1f));
    }

    add ("vardelo_row1_root", whole (12));
    add ("vardelo_row1_scale", whole (22));
    add ("vardelo_row1_knobrange", whole (4));
    add ("vardelo_row1_goct", whole (4));
    add ("vardelo_row1_tp", whole (24));

    for (int lfo = 1; lfo <= 2; ++lfo)
    {
        const juce::String p = "vardelo_lfo" + juce::String (lfo) + "_";
        add (p + "rate", r.nextFloat());
        add (p + "ratesync", flag (0.4f));
        add (p + "phase", r.nextFloat() < 0.6f ? 0.0f : r.nextFloat() * (r.nextBool() ? 0.001f : 1.0f));
        add (p + "shape", r.nextFloat());
        add (p + "depth", r.nextFloat());
        add (p + "targetmenu_seq", whole (7));
        add (p + "targetmenu_midi", whole (4));
        add (p + "targetmenu_cc", whole (128));
        add (p + "targetmenu_main", r.nextFloat() < 0.3f ? 0.0f : whole (4));
    }

    add ("vardelo_swing_polarity", flag (0.5f));
    add ("vardelo_swing_amount", r.nextFloat() < 0.4f ? 0.0f : r.nextFloat());
    add ("vardelo_midi_midich", whole (15));
    add ("vardelo_midimute", flag (0.05f));
    add ("vardelo_customscaleroot", whole (11));

    for (int key = 1; key <= 12; ++key)
        add ("customkey" + juce::String (key), flag (0.6f));

    add ("vardelo_customscale", flag (0.3f));
    return out;
}

int randomBlockSize (juce::Random& r)
{
    const float x = r.nextFloat();

    if (x < 0.05f) return 0;
    if (x < 0.15f) return 1 + r.nextInt (16);
    if (x < 0.35f) return 512;
    if (x < 0.80f) return 17 + r.nextInt (1008);
    if (x < 0.97f) return 1025 + r.nextInt (3072);
    return 4097 + r.nextInt (4096);
}

std::string describe (const juce::MidiBuffer& buffer)
{
    std::ostringstream text;

    for (const auto meta : buffer)
    {
        text << meta.samplePosition << ":";

        for (int i = 0; i < meta.numBytes; ++i)
            text << " " << (int) meta.data[i];

        text << "; ";
    }

    return text.str();
}

bool sameMidi (const juce::MidiBuffer& a, const juce::MidiBuffer& b)
{
    auto i = a.begin(), j = b.begin();

    for (; i != a.end() && j != b.end(); ++i, ++j)
    {
        const auto x = *i, y = *j;

        if (x.samplePosition != y.samplePosition || x.numBytes != y.numBytes
            || std::memcmp (x.data, y.data, (size_t) x.numBytes) != 0)
            return false;
    }

    return i == a.end() && j == b.end();
}

// What must agree after every block besides the MIDI.
std::string stateOf (const KoVARDE_SeqEngine& e)
{
    std::ostringstream text;
    text.precision (17);
    text << "held " << e.getNumHeldNotes() << " tempo " << e.getTempoClock().getPhase() << " armed " << e.getTempoClock().isArmed();

    for (int row = 0; row < 3; ++row)
    {
        const auto& clock = e.getRowClock (row);
        const auto& state = e.getRowState (row);
        text << " | row " << row << " step " << state.currentStep << " counter " << state.stepCounter
             << " index " << clock.getStepIndex() << " phase " << clock.getPhase()
             << " flags " << clock.getStepFlag() << clock.getResyncFlag();
    }

    for (int lfo = 0; lfo < 2; ++lfo)
        text << " | lfo " << lfo << " phase " << e.getLfoPhase (lfo) << " output " << e.getLfoSettings (lfo).currentOutput
             << " countdown " << e.getLfoOutputCountdown (lfo);

    return text.str();
}

// The generator's seed for a case. Neighbouring seeds give a juce::Random nearly the same
// first draws (its high bits barely move), so the case number is scattered over all 64 bits
// first (the finaliser of splitmix64).
juce::int64 caseSeed (int caseNumber)
{
    auto z = (juce::uint64) caseNumber + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return (juce::int64) (z ^ (z >> 31));
}

// What the cases started from and played, so a test can see that they vary.
struct CaseSpread
{
    std::set<float> startRates;
    float minStartTempo = 1.0e9f, maxStartTempo = 0.0f;
    int minBlock = 1 << 30, maxBlock = 0;

    void noteStart (float rate, float tempo)
    {
        startRates.insert (rate);
        minStartTempo = std::min (minStartTempo, tempo);
        maxStartTempo = std::max (maxStartTempo, tempo);
    }

    void noteBlock (int n)
    {
        minBlock = std::min (minBlock, n);
        maxBlock = std::max (maxBlock, n);
    }
};

// Runs one case; returns an empty text or what differed first.
// events counts the MIDI events the block engine sent, so a run where nothing plays shows.
std::string runCase (int caseNumber, int numBlocks, long long& events, CaseSpread& spread)
{
    juce::Random r (caseSeed (caseNumber));
    static const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 22050.0f, 192000.0f, 8000.0f };
    float sampleRate = rates[r.nextInt (6)];

    KoVARDE_SeqEngine fast (sampleRate, 120.0f);
    ReferenceTickEngine reference (sampleRate, 120.0f);
    KoVARDE_SeqEngine* const both[] = { &fast, &reference };

    for (auto* e : both)
    {
        EngineHarness::applyDefaults (*e);
        e->setRandomSeed (caseNumber);
    }

    auto applyToBoth = [&both] (const std::vector<Setting>& settings)
    {
        for (auto* e : both)
            for (const auto& s : settings)
                e->handleParameterChange (s.id, s.value);
    };

    const auto settings = randomSettings (r);
    applyToBoth (settings);

    // The host transport and the processor's per-block calls.
    auto randomTempo = [&r] { return r.nextFloat() < 0.1f ? (r.nextBool() ? 999.0f : 1.0f + r.nextFloat() * 10.0f)
                                                          : 40.0f + r.nextFloat() * 260.0f; };
    float tempo = randomTempo();
    for (auto* e : both) e->setTempo (tempo);
    spread.noteStart (sampleRate, tempo);
    bool playing = r.nextFloat() < 0.9f, stopHandled = true, startedOnBeat = false;
    double songSamples = r.nextFloat() < 0.7f ? 0.0 : r.nextFloat() * 200000.0;
    const bool looping = r.nextBool();
    const double loopStart = (double) r.nextInt (8), loopEnd = loopStart + 0.25 * (1 + r.nextInt (32));

    for (int block = 0; block < numBlocks; ++block)
    {
        // Between blocks: changes from the editor or automation, requests, transport moves.
        if (r.nextFloat() < 0.08f)
            applyToBoth ({ settings[(size_t) r.nextInt ((int) settings.size())] });

        if (r.nextFloat() < 0.05f)
            applyToBoth (randomSettings (r));

        if (r.nextFloat() < 0.03f)
        {
            const int row = r.nextInt (3);
            for (auto* e : both) e->restartRow (row);
        }

        if (r.nextFloat() < 0.02f)
        {
            const int row = r.nextInt (3), index = r.nextInt (12);
            for (auto* e : both) e->setRowSpeedIndex (row, index);
        }

        if (r.nextFloat() < 0.02f)
            for (auto* e : both) e->requestAllNotesOff();

        if (r.nextFloat() < 0.02f)
            playing = ! playing;

        if (r.nextFloat() < 0.03f)
            songSamples = r.nextFloat() * 500000.0;

        const int n = randomBlockSize (r);
        spread.noteBlock (n);
        const float baseNote = r.nextFloat() < 0.9f ? 36.0f : (float) (24 + r.nextInt (25));

        if (playing)
        {
            if (r.nextFloat() < 0.04f)
            {
                tempo = randomTempo();
                for (auto* e : both) e->setTempo (tempo);
            }

            double ppq = songSamples / sampleRate * tempo / 60.0;

            if (looping && ppq >= loopEnd)
            {
                ppq = loopStart + (ppq - loopEnd);
                songSamples = ppq * 60.0 / tempo * sampleRate;
            }

            for (auto* e : both)
            {
                for (int lfo = 0; lfo < 2; ++lfo)
                {
                    if (e->isLfoRateSynced (lfo))
                    {
                        const double x = (double) (sampleRate * 60.0f / tempo * e->getLfoPhaseIncrement (lfo)) * ppq;
                        e->setLfoPhasePosition (lfo, (float) (x - std::floor (x)));
                    }
                }

                const double fraction = ppq - std::floor (ppq);

                if (ppq != 0.0)
                    e->syncTempoClockToPpq ((float) fraction);
            }

            if (ppq - std::floor (ppq) < 0.1)
                startedOnBeat = true;

            stopHandled = false;
            songSamples += n;
        }
        else if (! stopHandled)
        {
            for (auto* e : both) e->resetOnStop();
            stopHandled = true;
            startedOnBeat = false;

            // The host's sample rate, read again at a stop.
            if (r.nextFloat() < 0.2f)
            {
                sampleRate = rates[r.nextInt (6)];
                for (auto* e : both) e->setSampleRate (sampleRate);
            }
        }

        juce::MidiBuffer fastOut, referenceOut;
        fast.setBaseNote (baseNote);
        reference.setBaseNote (baseNote);
        fast.processSamples (fastOut, n, playing, startedOnBeat);
        events += fastOut.getNumEvents();
        reference.processSamplesEverySample (referenceOut, n, playing, startedOnBeat);

        const auto where = "case " + std::to_string (caseNumber) + ", block " + std::to_string (block) + " of "
                           + std::to_string (n) + " samples (" + (playing ? "playing" : "stopped") + "): ";

        if (! sameMidi (fastOut, referenceOut))
            return where + "MIDI\n  block:     " + describe (fastOut) + "\n  reference: " + describe (referenceOut);

        if (stateOf (fast) != stateOf (reference))
            return where + "state\n  block:     " + stateOf (fast) + "\n  reference: " + stateOf (reference);

        fast.publishDisplayValues();
        reference.publishDisplayValues();

        for (int row = 0; row < 3; ++row)
                if (fast.getRowStepValue (row) != reference.getRowStepValue (row))
                    return where + "published step of row " + std::to_string (row);
    }

    return {};
}
} // namespace

TEST (EventTick, MatchesTheTickOnEverySampleOverRandomisedCases)
{
    const char* env = std::getenv ("KO_SAMENESS_CASES");
    const int numCases = env != nullptr ? std::max (1, std::atoi (env)) : 500;

    long long events = 0;
    CaseSpread spread;

    for (int c = 0; c < numCases; ++c)
    {
        const auto difference = runCase (c, 200, events, spread);

        if (! difference.empty())
        {
            ADD_FAILURE() << difference;
            return;
        }
    }

    // The cases must play: on average more than one event each.
    EXPECT_GT (events, (long long) numCases);

    // The cases start at every rate and at tempos far apart, and play blocks from 0 samples
    // to beyond 4096 (enough cases make each near certain; the default makes it so).
    if (numCases >= 200)
    {
        EXPECT_EQ (spread.startRates.size(), 6u);
        EXPECT_LT (spread.minStartTempo, 20.0f);
        EXPECT_GT (spread.maxStartTempo, 280.0f);
        EXPECT_EQ (spread.minBlock, 0);
        EXPECT_GT (spread.maxBlock, 4096);
    }
}
