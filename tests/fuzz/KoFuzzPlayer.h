#pragma once

// What the fuzz targets share: one plug-in instance driven in-process the way a host
// drives it, and the checks every target makes after its input: every note-on ends with
// its note-off, every event lies inside its block, and the plug-in still plays.

#include "core/KovardeloAudioProcessor.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

// Ends the fuzz run with a report when a requirement does not hold.
#define KO_FUZZ_REQUIRE(condition) \
    do { if (! (condition)) koFuzzFail (#condition, __FILE__, __LINE__); } while (false)

[[noreturn]] void koFuzzFail (const char* what, const char* file, int line);

class KoFuzzPlayer
{
public:
    static constexpr int maxBlockSize = 512;
    static constexpr double sampleRate = 44100.0;

    KoFuzzPlayer();
    ~KoFuzzPlayer();

    KovardeloAudioProcessor& processor() noexcept   { return *plugin; }

    void play (double ppq) noexcept                  { playHead.playing = true; playHead.ppq = ppq; }
    void stop() noexcept                             { playHead.playing = false; }
    void setPosition (double ppq) noexcept           { playHead.ppq = ppq; }
    void setTempo (double bpm) noexcept              { playHead.bpm = bpm; }
    bool isPlaying() const noexcept                  { return playHead.playing; }

    // One block of numSamples (0 to maxBlockSize) with the given incoming MIDI. Checks that
    // every event it produced lies inside it and keeps count of the notes left on.
    void runBlock (int numSamples, const juce::MidiBuffer& input = {});

    // Stops the transport and requires every note to have ended before the post-stop
    // note-off burst could end it.
    void requireNoHangingNote();

    // Plays the first bar of the song from its start and requires notes, then stops with
    // no note left on.
    void requireStillPlays();

    juce::MemoryBlock saveState();

    // Replaces a file of the per-user settings folder (below the test HOME) with the bytes.
    juce::File writeSettingsFolderFile (const char* name, const void* data, size_t size);

    // Brings the parameters back to the state the instance had when it was created.
    void restoreInitialState();

    int notesStarted() const noexcept                { return noteOns; }

private:
    struct PlayHead : juce::AudioPlayHead
    {
        bool playing = false;
        double ppq = 0.0, bpm = 120.0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            info.setBpm (bpm);
            return info;
        }
    };

    juce::ScopedJuceInitialiser_GUI gui;
    PlayHead playHead;
    std::unique_ptr<KovardeloAudioProcessor> plugin;
    juce::AudioBuffer<float> audio { 2, maxBlockSize };
    juce::MidiBuffer midi;
    std::map<std::pair<int, int>, int> open;   // (channel, note) -> notes on
    int noteOns = 0;
    juce::MemoryBlock initialState;
};

// The fuzz target's one instance, created at the first call and kept for the whole run.
KoFuzzPlayer& koFuzzPlayer();
