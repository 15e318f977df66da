#pragma once

#include "core/KovardeloAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A play head whose position the test sets before each block.
struct FakePlayHead : juce::AudioPlayHead
{
    bool available = true;
    bool playing = false;
    double ppq = 0.0;
    double bpm = 120.0;
    bool hasBpm = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! available)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);

        if (hasBpm)
            info.setBpm (bpm);

        return info;
    }
};

// One MIDI message the processor produced.
struct OutEvent
{
    long long pos;      // absolute sample position
    int block;          // block number
    int offset;         // position inside the block
    std::vector<juce::uint8> bytes;

    int type() const        { return bytes[0] & 0xf0; }
    int channel() const     { return (bytes[0] & 0x0f) + 1; }
    bool isNoteOn() const   { return type() == 0x90 && bytes[2] > 0; }
    bool isNoteOff() const  { return type() == 0x80 || (type() == 0x90 && bytes[2] == 0); }
};

// Runs a processor in-process the way a host does: the play head advances the song
// position by the samples played while the transport runs.
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 44100.0, int blockSize = 512)
        : sr (sampleRate), block (blockSize)
    {
        processor = std::make_unique<KovardeloAudioProcessor>();
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (sr, block);
        processor->prepareToPlay (sr, block);
        audio.setSize (2, block);
    }

    ~ProcessorHarness() { processor->setPlayHead (nullptr); }

    void play (double fromPpq) { playHead.playing = true; playHead.ppq = fromPpq; }
    void stop()                { playHead.playing = false; }

    // Runs numBlocks blocks; returns their output events.
    std::vector<OutEvent> run (int numBlocks, const juce::MidiBuffer* input = nullptr)
    {
        std::vector<OutEvent> events;

        for (int b = 0; b < numBlocks; ++b)
            runBlock (block, b == 0 ? input : nullptr, events);

        return events;
    }

    // Runs one block of numSamples (0 to the prepared block size), appending its output
    // events; the song position advances by the block's length while the host plays.
    void runBlock (int numSamples, const juce::MidiBuffer* input, std::vector<OutEvent>& events)
    {
        juce::MidiBuffer midi;

        if (input != nullptr)
            midi = *input;

        audio.setSize (2, numSamples, false, false, true);
        processor->processBlock (audio, midi);

        for (const auto meta : midi)
        {
            EXPECT_GE (meta.samplePosition, 0);
            EXPECT_LT (meta.samplePosition, numSamples);
            events.push_back ({ samplePos + meta.samplePosition, blockCount, meta.samplePosition,
                                std::vector<juce::uint8> (meta.data, meta.data + meta.numBytes) });
        }

        samplePos += numSamples;
        ++blockCount;

        if (playHead.playing)
            playHead.ppq += numSamples / sr * playHead.bpm / 60.0;
    }

    // Runs whole blocks covering at least the given number of samples.
    std::vector<OutEvent> runSamples (double samples) { return run ((int) std::ceil (samples / block)); }

    double samplesPerBeat() const { return sr * 60.0 / playHead.bpm; }

    juce::ScopedJuceInitialiser_GUI gui;
    FakePlayHead playHead;
    std::unique_ptr<KovardeloAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
    double sr;
    int block;
    long long samplePos = 0;
    int blockCount = 0;
};

inline std::vector<OutEvent> noteOns (const std::vector<OutEvent>& events)
{
    std::vector<OutEvent> out;

    for (const auto& e : events)
        if (e.isNoteOn())
            out.push_back (e);

    return out;
}
