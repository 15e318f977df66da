#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/KoCarriedPlayPosition.h"
#include "core/KoMidiInput.h"
#include "core/KoParamBase.h"
#include "core/KoPluginState.h"
#include "core/KoPluginStateHandler.h"
#include "core/MidiAllNoteOffGenerator.h"
#include "engine/KoMessageTimer.h"
#include "engine/KoVARDE_SeqEngine.h"
#include "engine/KoWholeNumbers.h"

#include <atomic>
#include <limits>
#include <memory>

// The plug-in's audio processor: the host drives it block by block; it clears the audio,
// follows the host's transport, runs the sequencer engine over the block (its tick as if on
// every sample) and hands the MIDI it produced back to the host. It receives every
// parameter change and routes it. Its timers run only while they have work. A host may build
// and delete it on any thread: neither waits for the message thread's event loop.
class KovardeloAudioProcessor : public juce::AudioProcessor,
                                public KoParamBase,
                                public KoMessageMultiTimer,
                                public KoPluginStateHandler,
                                public MidiAllNoteOffGenerator
{
public:
    KovardeloAudioProcessor();
    ~KovardeloAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override                  { return "KO-VARDELO"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override                             {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override                 { return 0.0; }
    bool acceptsMidi() const override                            { return true; }
    bool producesMidi() const override                           { return true; }
    bool isMidiEffect() const override                           { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                              { return true; }
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return getPresetName(); }
    void changeProgramName (int, const juce::String&) override   {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================
    void parameterChanged (const juce::String& identifier, float plainValue) override;
    void timerCallback (int timerId) override;

    //==============================================================================
    // Operations the editor calls on the message thread.
    const juce::String& getPluginVersion() const noexcept         { return versionText; }
    juce::Value getRowStepValue (int row) const                    { return engine->getRowStepValue (row); }
    void restartRow (int row) noexcept                             { engine->restartRow (row); }
    void requestAllNotesOff() noexcept                             { engine->requestAllNotesOff(); }
    juce::Value getCustomScaleOnValue() const                      { return engine->getCustomScaleOnValue(); }
    juce::Value getCustomScaleRootValue() const                    { return engine->getCustomScaleRootValue(); }
    juce::Value getCustomScaleMapValue() const                     { return engine->getCustomScaleMapValue(); }
    juce::String getCustomScaleKeys() const                        { return engine->getCustomScaleKeys(); }
    juce::String getCustomScaleMap() const                         { return engine->getCustomScaleMap(); }

    // The plug-in state element "KOVARDELO" (host state and presets).
    void buildStateXml (juce::XmlElement& element);
    std::unique_ptr<juce::XmlElement> getStateXml();
    void applyStateXml (const juce::XmlElement* element);
    void applyState (const KoStateElement& element);
    float getRandomRange (int row) const noexcept                  { return (row == 2 ? randomRange2 : randomRange3).load (std::memory_order_relaxed); }
    void setSetAllTarget (float value) noexcept                    { setAllTarget = koWholePart (value); }
    int getSetAllTarget() const noexcept                           { return setAllTarget; }

    // Kept here so they survive closing and reopening the editor.
    int selectedEditorTab = 0;
    std::atomic<int> knobRangeOctaves { 1 };

    // For tests and the host-facing identity.
    KoVARDE_SeqEngine& getEngine() noexcept                        { return *engine; }
    bool isStartedOnBeat() const noexcept                          { return startedOnBeat; }
    bool isBurstSent() const noexcept                              { return burstSent; }
    KoMidiInput& getMidiInput() noexcept                           { return midiInput; }

    enum TimerIds
    {
        undoGroupingTimer = 0,
        transpositionTimer = 2,
        learnedControllerTimer = 3
    };

private:
    void handleIncomingMidi (const juce::MidiBuffer& input, int numSamples) noexcept;
    juce::Optional<juce::AudioPlayHead::PositionInfo> readPlayPosition (int numSamples) noexcept;
    void handleTrigger (const juce::String& id);
    void restoreParameter (int index, double version, float normalisedValue);
    void restartUndoGroupingTimer() noexcept;
    bool hasTranspositionWork() const noexcept;
    void serveAudioThreadHandOvers();

    // Room for the MIDI one block produces, reserved ahead so that the audio thread never
    // has to grow it.
    static constexpr int outputReserveBytes = 1 << 16;

    const juce::String versionText { "1.4.2.3" };
    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    double lastHostTempo = std::numeric_limits<double>::quiet_NaN();   // as the host gave it, unchecked
    std::atomic<float> randomRange2 { 1.0f }, randomRange3 { 1.0f };
    int setAllTarget = 0;

    bool stopHandled = true;
    bool burstSent = false;
    int stopCountdown = 100;
    bool startedOnBeat = false;

    // Notes still held when the transport stopped wait for the next block that has samples
    // (a stop may last a single block of 0 samples, where no event can be placed).
    bool releaseHeldNotesPending = false;

    // Parameter changes on the audio thread ask the message thread to restart the
    // undo-grouping timer, rather than touching a timer there.
    std::atomic<bool> undoRestartRequested { false };

    // Incoming MIDI and its hand-overs to timers 2 and 3.
    KoMidiInput midiInput { *this, *this };

    juce::MidiBuffer outputMidi;
    std::unique_ptr<KoVARDE_SeqEngine> engine;

    // An LV2 host's last position, carried on through the blocks that bring none.
    KoCarriedPlayPosition carriedPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KovardeloAudioProcessor)
};
