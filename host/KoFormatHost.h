#pragma once

// The headless host for the VST3 and LV2 bundles, through the framework's own plug-in
// hosting (its VST3 and LV2 formats): the same operations as the VST 2 host, so the same
// transport player, script and editor windows drive every format.
//
// Everything runs on the thread that creates the host, which becomes the framework's
// message thread (the formats ask for it): blocks, state, editor. Between blocks the host
// dispatches the framework's pending messages, as a host's message loop does.

#include "host/KoPluginHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class KoFormatHost : public KoPluginHost
{
public:
    enum class Format { vst3, lv2 };

    explicit KoFormatHost (Format format);
    ~KoFormatHost() override;

    KoFormatHost (const KoFormatHost&) = delete;
    KoFormatHost& operator= (const KoFormatHost&) = delete;

    Format getFormat() const noexcept               { return format; }

    /** The VST3 bundle (".vst3" folder) or the LV2 bundle (".lv2" folder). */
    bool load (const std::string& bundlePath) override;
    void close() override;
    bool isLoaded() const noexcept override         { return instance != nullptr; }
    const std::string& getError() const noexcept override { return error; }
    std::string getName() override;

    /** The hosted instance, for what the common interface does not cover. */
    juce::AudioPluginInstance* getInstance() const noexcept   { return instance.get(); }

    int getNumParams() override;
    std::string getParameterName (int index) override;
    float getParameter (int index) override;
    void setParameter (int index, float normalisedValue) override;

    /** VST3: the chunk inside the VST 2 compatible bank record of the component's state,
        without the framework's trailer (its bypass flag). LV2: the plug-in's state
        property, decoded. */
    std::vector<std::uint8_t> getChunk() override;
    /** VST3: the component's state set to the chunk in a VST 2 compatible bank record, as
        the VST3 writes it and as a host hands over a VST 2 plug-in's state when the VST3
        replaces it. LV2: a saved LV2 state holding the chunk as the plug-in's state
        property, restored. */
    bool setChunk (const void* data, std::size_t size) override;
    using KoPluginHost::setChunk;

    /** The component's state exactly as the format carries it (VST3: the component's
        getState; LV2: the saved state as text), and setting it again. */
    juce::MemoryBlock getFormatState();
    void setFormatState (const juce::MemoryBlock& state);

    void setSampleRate (double newRate) override;
    void setBlockSize (int newMaxBlockSize) override;
    double getSampleRate() const noexcept override  { return sampleRate; }
    int getBlockSize() const noexcept override      { return blockSize; }

    void resume() override;
    void suspend() override;
    bool isResumed() const noexcept override        { return resumed; }

    void setBypassed (bool shouldBeBypassed) override;
    bool queueMidiIn (const juce::MidiMessage& message, int deltaFrames) override;
    bool processBlock (int numSamples) override;

    void dispatchMessages() override;

    bool getEditorSize (int& width, int& height) override;
    bool openEditor (void* parentWindow) override;
    void idleEditor() override;
    void closeEditor() override;

private:
    class PlayHead;

    bool fail (std::string message);
    bool findDescription (const juce::File& bundle, juce::PluginDescription& description);
    void allocateBuffers();

    const Format format;
    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<PlayHead> playHead;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::string error;

    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;

    std::vector<std::vector<float>> channels;
    std::vector<float*> channelPointers;
    juce::MidiBuffer midi;
};
