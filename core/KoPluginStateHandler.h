#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/KoPublishedValue.h"

#include <array>
#include <atomic>

// Per-instance settings and preset bookkeeping: the preset name and path, the MIDI note
// assignments, the observable root and scale values, and the flags the state restore uses.
//
// Values the audio thread reads (the MIDI note assignments, the transpose-on copy, the
// channel lock) are atomics written whole.
class KoPluginStateHandler
{
public:
    KoPluginStateHandler();
    virtual ~KoPluginStateHandler() = default;

    // Preset bookkeeping.
    juce::Value& getPresetNameValue() noexcept              { return presetName; }
    juce::String getPresetName() const                      { return presetName.toString(); }
    void setPresetName (const juce::String& name)           { presetName = name; }
    const juce::String& getCurrentPresetPath() const noexcept { return currentPresetPath; }
    void setCurrentPresetPath (const juce::String& path)    { currentPresetPath = path; }

    // MIDI note assignments.
    int getBaseMidiNote() const noexcept                    { return baseMidiNote.load (std::memory_order_relaxed); }
    int getTransposeAssignedNote() const noexcept           { return transposeCentreNote.load (std::memory_order_relaxed); }
    int getRetriggerNote (int row) const noexcept;
    float getTransposeTableEntry (int k) const noexcept     { return transposeTable[(size_t) juce::jlimit (0, 24, k)]; }

    // Observable root and scale for the editor, written by the processor's parameter routing.
    juce::Value getRootNoteValue() const                    { return rootNote.makeValue(); }
    juce::Value getScaleValue() const                       { return scale.makeValue(); }

    // The processor's copies of "vardelo_midichlock" and "vardelo_midi_miditransp".
    bool isChannelLocked() const noexcept                   { return channelLock.load (std::memory_order_relaxed); }
    bool isMidiTransposeOnCopy() const noexcept             { return midiTransposeOn.load (std::memory_order_relaxed); }

    bool isFirstRestore() const noexcept                    { return firstRestore; }
    void setFirstRestore (bool b) noexcept                  { firstRestore = b; }

protected:
    void setChannelLock (bool b) noexcept                   { channelLock.store (b, std::memory_order_relaxed); }
    void setMidiTransposeOnCopy (bool b) noexcept           { midiTransposeOn.store (b, std::memory_order_relaxed); }
    void setRootNoteValue (int v) noexcept                  { rootNote.set (v); }
    void setScaleValue (int v) noexcept                     { scale.set (v); }

    // Publishes the root and scale values on the message thread.
    KoValuePublisher settingsPublisher;

private:
    void buildTransposeTable();

    juce::String currentPresetPath;
    juce::Value presetName { juce::var ("Preset") };
    std::array<float, 25> transposeTable {};
    std::atomic<int> transposeCentreNote { 60 };
    std::array<std::atomic<int>, 3> retriggerNotes;
    std::atomic<int> baseMidiNote { 36 };
    std::atomic<bool> midiTransposeOn { false };
    std::atomic<bool> channelLock { false };
    bool firstRestore = true;
    KoPublishedInt rootNote { 0 };
    KoPublishedInt scale { 0 };

    JUCE_DECLARE_NON_COPYABLE (KoPluginStateHandler)
};
