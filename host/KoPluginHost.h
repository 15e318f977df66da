#pragma once

// What the headless host does with a loaded plug-in, whatever its format: a VST 2 library
// through its entry point (KoVstHost), or a VST3 or LV2 bundle through the framework's
// plug-in hosting (KoFormatHost). The transport player, the command line and the editor
// windows drive a plug-in through this interface only.

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** One MIDI event the plug-in sent to the host during a block. */
struct KoPluginOutputEvent
{
    int deltaFrames = 0;      // sample offset inside the block, as the plug-in gave it
    juce::MidiMessage message;
};

/** The transport as the host hands it to the plug-in before a block; each format's host
    translates it into its own form (VST 2 time info, the framework's play head). */
struct KoTransportInfo
{
    double samplePosition = 0.0;   // song position in samples
    double sampleRate = 44100.0;
    double ppq = 0.0;              // song position in quarter notes
    double tempo = 120.0;          // beats per minute
    double barStartPpq = 0.0;      // quarter-note position of the last bar line
    int timeSigNumerator = 4, timeSigDenominator = 4;
    bool playing = false;
    bool changed = false;          // the transport moved or started or stopped since the last block
    bool looping = false;
    double loopStartPpq = 0.0, loopEndPpq = 0.0;
};

class KoPluginHost
{
public:
    virtual ~KoPluginHost() = default;

    //==============================================================================
    // Loading

    /** Loads the plug-in file and opens one instance. On failure returns false, leaves
        nothing loaded and puts the reason into getError(). */
    virtual bool load (const std::string& path) = 0;
    /** Closes the instance and unloads the plug-in. Safe to call twice. */
    virtual void close() = 0;
    virtual bool isLoaded() const noexcept = 0;
    virtual const std::string& getError() const noexcept = 0;

    /** The plug-in's name, as the host lists it. */
    virtual std::string getName() = 0;

    //==============================================================================
    // Parameters, by index in the plug-in's order; values normalised to 0..1.

    virtual int getNumParams() = 0;
    virtual std::string getParameterName (int index) = 0;
    virtual float getParameter (int index) = 0;
    virtual void setParameter (int index, float normalisedValue) = 0;

    //==============================================================================
    // State

    /** The plug-in's own state data, taken out of whatever the format wraps it in; empty
        when the plug-in gives none. */
    virtual std::vector<std::uint8_t> getChunk() = 0;
    /** Hands the plug-in state data the way a host of this format does. False when nothing
        is loaded. */
    virtual bool setChunk (const void* data, std::size_t size) = 0;
    bool setChunk (const std::vector<std::uint8_t>& data)  { return setChunk (data.data(), data.size()); }

    //==============================================================================
    // Processing

    /** Sample rate and maximum block size. If the plug-in is running it is stopped, told
        the new value and started again, as hosts do. Block sizes below 1 count as 1. */
    virtual void setSampleRate (double newRate) = 0;
    virtual void setBlockSize (int newMaxBlockSize) = 0;
    virtual double getSampleRate() const noexcept = 0;
    virtual int getBlockSize() const noexcept = 0;

    virtual void resume() = 0;
    virtual void suspend() = 0;
    virtual bool isResumed() const noexcept = 0;

    /** The host's bypass, from the next block on: effSetBypass for a VST 2, the VST3's
        bypass parameter, the LV2's "enabled" port. */
    virtual void setBypassed (bool shouldBeBypassed) = 0;

    /** Queues a short MIDI message (1 to 3 bytes) for the next block. Returns false for
        anything else (SysEx, empty messages). */
    virtual bool queueMidiIn (const juce::MidiMessage& message, int deltaFrames) = 0;

    /** The transport handed to the plug-in in the next block; by default stopped at 0 at
        120 BPM in 4/4. */
    KoTransportInfo& transport() noexcept          { return transportInfo; }

    /** Runs one block of numSamples (0 to getBlockSize(); hosts do call with no samples).
        Returns false when nothing is loaded or the size is out of range. */
    virtual bool processBlock (int numSamples) = 0;

    /** MIDI the plug-in sent during the last processBlock, in arrival order. */
    const std::vector<KoPluginOutputEvent>& getBlockEvents() const noexcept   { return blockEvents; }

    /** Output events whose position lay outside the block (or that arrived outside a
        block), and events that were no valid MIDI. */
    int getNumOutOfBlockEvents() const noexcept    { return outOfBlockEvents; }
    int getNumMalformedEvents() const noexcept     { return malformedEvents; }

    /** Runs what the host's message loop would run between blocks: the window messages of
        this thread on Windows, the framework's pending messages for hosted formats. */
    virtual void dispatchMessages() = 0;

    //==============================================================================
    // The editor, embedded in a window of the host's (an X11 window, a Win32 HWND)

    /** The size the editor asks for; false when the plug-in has none. */
    virtual bool getEditorSize (int& width, int& height) = 0;
    /** Opens the editor inside the given native window. */
    virtual bool openEditor (void* parentWindow) = 0;
    /** What a host does about every 16 ms while an editor is open. */
    virtual void idleEditor() = 0;
    virtual void closeEditor() = 0;

protected:
    /** Keeps an event the plug-in sent; one outside the block of blockLength samples being
        processed (0 when none is) is counted. */
    void recordOutputEvent (int deltaFrames, juce::MidiMessage message, int blockLength);
    void recordMalformedEvent() noexcept           { ++malformedEvents; }
    void clearRecords() noexcept                   { outOfBlockEvents = 0; malformedEvents = 0; }

    KoTransportInfo transportInfo;
    std::vector<KoPluginOutputEvent> blockEvents;

private:
    std::atomic<int> outOfBlockEvents { 0 }, malformedEvents { 0 };
};

/** A host for the plug-in file at path, by its form: a ".vst3" bundle or an ".lv2" bundle
    through the framework's hosting, anything else as a VST 2 library. Nothing is loaded
    yet. */
std::unique_ptr<KoPluginHost> koCreatePluginHost (const std::string& path);
