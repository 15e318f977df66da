/*
 * A test harness that drives a KoVARDE_SeqEngine block by block and collects its MIDI output as
 * Event records placed on one absolute sample timeline. The constructor builds the engine at 120
 * BPM, dispatches every parameter default, fixes the random seed and only then applies any other
 * tempo. run() feeds processSamples in fixed-size blocks and offsets each message by the samples
 * already run, so several run() calls continue one timeline. filter keeps the events that a chosen
 * Event predicate accepts.
 */
#pragma once

#include "engine/KoVARDE_SeqEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// One MIDI message the engine produced, at an absolute sample position.
struct Event
{
    long long pos;
    int status;
    int d1;
    int d2;

    int type() const       { return status & 0xf0; }
    // Channels count from 1, so status 0x93 gives channel 4.
    int channel() const    { return (status & 0x0f) + 1; }
    bool isNoteOn() const  { return type() == 0x90 && d2 > 0; }
    // A note-on with velocity 0 counts as a note-off, so it never also counts as a note-on.
    bool isNoteOff() const { return type() == 0x80 || (type() == 0x90 && d2 == 0); }
    bool isCc (int n) const { return type() == 0xb0 && d1 == n; }
    bool isPitchWheel() const { return type() == 0xe0; }
    // Joins the two 7-bit bytes with d1 as the low part: d1 0x7f and d2 0x3f give 8191.
    int pitchWheel() const { return d1 | (d2 << 7); }
};

inline std::vector<Event> filter (const std::vector<Event>& events, bool (Event::*pred)() const)
{
    std::vector<Event> out;

    for (const auto& e : events)
        if ((e.*pred)())
            out.push_back (e);

    return out;
}

// Drives an engine block by block, the way the processor does, with the parameter
// defaults already dispatched.
class EngineHarness
{
public:
    explicit EngineHarness (float sampleRate = 44100.0f, float tempo = 120.0f)
        : engine (std::make_unique<KoVARDE_SeqEngine> (sampleRate, 120.0f))
    {
        applyDefaults();
        engine->setRandomSeed (1234);

        // Defaults and the seed are dispatched at 120 BPM first, and setTempo is called only when
        // the requested tempo differs from it.
        if (tempo != 120.0f)
            engine->setTempo (tempo);
    }

    void set (const juce::String& id, float plainValue) { engine->handleParameterChange (id, plainValue); }

    // Runs n samples in blocks of blockSize; returns the events with absolute positions.
    std::vector<Event> run (long long n, bool playing = true, bool startedOnBeat = true, int blockSize = 512)
    {
        std::vector<Event> events;
        juce::MidiBuffer buffer;

        for (long long done = 0; done < n;)
        {
            // The last block takes whatever is left: n 1000 with blockSize 512 gives blocks of 512
            // and 488, and n 0 runs no block.
            const int len = (int) std::min<long long> (blockSize, n - done);
            buffer.clear();

            engine->processSamples (buffer, len, playing, startedOnBeat);

            for (const auto meta : buffer)
            {
                const auto* d = meta.data;
                // position still holds the total from earlier calls, so a message at sample 10 of
                // the second block, after an earlier run(1000), lands at 1000 + 512 + 10. Bytes a
                // message lacks are stored as 0.
                events.push_back ({ position + done + meta.samplePosition, d[0],
                                    meta.numBytes > 1 ? d[1] : 0, meta.numBytes > 2 ? d[2] : 0 });
            }

            done += len;
        }

        // position is advanced only once the loop ends, which keeps the offsets above relative to
        // the start of this call.
        position += n;
        return events;
    }

    void applyDefaults() { applyDefaults (*engine); }

    // Dispatches every parameter's default to an engine, as the processor does at creation.
    static void applyDefaults (KoVARDE_SeqEngine& e)
    {
        auto set = [&e] (const juce::String& id, float v) { e.handleParameterChange (id, v); };

        // Global defaults; the row 2 and 3 parameters, the per-step fields and the custom scale
        // keys are set after them.
        static const std::pair<const char*, float> globals[] = {
            { "vardelo_row1_seqdir", 0 }, { "vardelo_row1_seqspd", 1 }, { "vardelo_row1_seqstepsize", 14 },
            { "vardelo_row1_seqstartstep", 0 }, { "vardelo_row1_root", 0 }, { "vardelo_row1_scale", 0 },
            { "vardelo_row1_knobrange", 0 }, { "vardelo_row1_goct", 2 }, { "vardelo_row1_tp", 12 },
            { "vardelo_lfo1_rate", 0.3f }, { "vardelo_lfo1_depth", 0.5f }, { "vardelo_lfo2_rate", 0.3f },
            { "vardelo_lfo2_depth", 0.5f }, { "vardelo_swing_polarity", 0 }, { "vardelo_swing_amount", 0 },
            { "vardelo_midi_midich", 0 }, { "vardelo_customscale", 0 }, { "vardelo_customscaleroot", 0 },
            { "vardelo_midimute", 0 },
        };

        for (const auto& [id, v] : globals)
            set (id, v);

        // Rows 2 and 3 share one set of parameter names, differing only in the row prefix; row 1
        // steps take note fields instead.
        for (int row = 2; row <= 3; ++row)
        {
            const juce::String p = "vardelo_row" + juce::String (row) + "_";

            for (auto [suffix, v] : { std::pair<const char*, float> { "seqdir", 0 }, { "seqspd", 1 }, { "seqstepsize", 14 },
                                      { "seqstartstep", 0 }, { "slave", 0 }, { "outputmin", 0 }, { "outputrange", 1 },
                                      { "targetmenu_main", 0 }, { "targetmenu_seq", 0 }, { "targetmenu_midi", 0 },
                                      { "targetmenu_cc", 0 } })
                set (p + suffix, v);

            for (int step = 1; step <= 16; ++step)
            {
                set (p + "step" + juce::String (step) + "val", 0);
                set (p + "step" + juce::String (step) + "onoff", 1);
            }
        }

        for (int step = 1; step <= 16; ++step)
        {
            const juce::String p = "vardelo_row1_step" + juce::String (step);

            for (auto [suffix, v] : { std::pair<const char*, float> { "note", 0 }, { "oct", 2 }, { "velo", 0.79f },
                                      { "gate", 0.5f }, { "prob", 1 }, { "tie", 0 }, { "mute", 0 } })
                set (p + suffix, v);
        }

        // The custom scale key ids carry no vardelo prefix, and every key starts enabled.
        for (int key = 1; key <= 12; ++key)
            set ("customkey" + juce::String (key), 1);
    }

    // Sets one field of all 16 row-1 steps.
    void setAllSteps (const char* field, float v)
    {
        for (int step = 1; step <= 16; ++step)
            set ("vardelo_row1_step" + juce::String (step) + field, v);
    }

    std::unique_ptr<KoVARDE_SeqEngine> engine;
    // Samples run so far across all run() calls; it is the base for the absolute event positions.
    long long position = 0;
};
