#pragma once

// A small headless VST 2 host: loads a plug-in library the way a host does, drives it
// block by block and records everything the plug-in hands back (MIDI, automation,
// display updates), so that tests and the command-line player can look at it.

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The interface definitions sit in the namespace the framework's wrapper puts them in, so
// that the host calls the entry point and the effect's functions through exactly the
// types the plug-in defines them with (clang's function sanitizer checks every such call).
namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
}

namespace vst = Vst2;

/** One MIDI event the plug-in sent to the host during a block. */
struct KoVstOutputEvent
{
    int deltaFrames = 0;      // sample offset inside the block, as the plug-in gave it
    juce::MidiMessage message;
};

/** A parameter write (or gesture) the plug-in reported to the host. */
struct KoVstAutomationRecord
{
    enum class Kind { automate, beginEdit, endEdit };

    Kind kind = Kind::automate;
    int index = 0;
    float value = 0.0f;       // only for automate
};

/** One loaded plug-in instance. Not copyable; several may live side by side. */
class KoVstHost
{
public:
    using EntryPoint = vst::AEffect* (*) (vst::audioMasterCallback);

    static constexpr const char* vendorString = "KO-Plugins";
    static constexpr const char* productString = "kovardelo-host";

    KoVstHost();
    ~KoVstHost();

    KoVstHost (const KoVstHost&) = delete;
    KoVstHost& operator= (const KoVstHost&) = delete;

    //==============================================================================
    // Loading

    /** Loads the library (dlopen, LoadLibrary), calls its VSTPluginMain with our callback and opens the
        effect (effOpen, then the current sample rate and block size). On failure returns
        false, leaves nothing loaded and puts the reason into getError(). */
    bool load (const std::string& libraryPath);

    /** The same as load() for an entry function already in the process (test doubles). */
    bool open (EntryPoint entry);

    /** Suspends if needed, sends effClose and unloads the library. Safe to call twice. */
    void close();

    bool isLoaded() const noexcept                  { return effect != nullptr; }
    const std::string& getError() const noexcept    { return error; }
    vst::AEffect* getEffect() const noexcept        { return effect; }

    /** Sends any opcode; 0 when nothing is loaded. */
    vst::VstIntPtr dispatch (int opcode, int index = 0, vst::VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    //==============================================================================
    // Identity (straight from the effect record or the dispatcher)

    int getUniqueId() const noexcept;
    int getVersion() const noexcept;
    int getFlags() const noexcept;
    bool hasFlag (int flag) const noexcept          { return (getFlags() & flag) != 0; }
    int getNumInputs() const noexcept;
    int getNumOutputs() const noexcept;
    int getNumParams() const noexcept;
    int getNumPrograms() const noexcept;

    std::string getEffectName();
    std::string getVendorName();
    std::string getProductName();
    int getVendorVersion();
    int getVstVersion();
    int getCategory();
    /** The plug-in's answer to effCanDo: 1 yes, -1 no, 0 don't know. */
    int canDo (const std::string& what);

    std::string getProgramName();
    std::string getParameterName (int index);
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);

    float getParameter (int index);
    void setParameter (int index, float normalisedValue);
    /** effString2Parameter: a value typed as text, which the plug-in reads and sets; true
        when the plug-in took the text. */
    bool setParameterFromText (int index, const std::string& text);

    //==============================================================================
    // State

    /** The whole-bank chunk (effGetChunk with index 0); empty when the plug-in gives none. */
    std::vector<std::uint8_t> getChunk();
    /** effSetChunk with a copy of the data; false when nothing is loaded. */
    bool setChunk (const void* data, std::size_t size);
    bool setChunk (const std::vector<std::uint8_t>& data)  { return setChunk (data.data(), data.size()); }

    //==============================================================================
    // Processing

    /** Sample rate and maximum block size. If the plug-in is running it is suspended,
        told the new value and resumed again, as hosts do. Block sizes below 1 count as 1. */
    void setSampleRate (double newRate);
    void setBlockSize (int newMaxBlockSize);
    double getSampleRate() const noexcept           { return sampleRate; }
    int getBlockSize() const noexcept               { return blockSize; }

    void resume();
    void suspend();
    bool isResumed() const noexcept                 { return resumed; }

    /** Queues a short MIDI message (1 to 3 bytes) for the next block; all queued events
        reach the plug-in through effProcessEvents just before that block's
        processReplacing. Returns false for anything else (SysEx, empty messages). */
    bool queueMidiIn (const juce::MidiMessage& message, int deltaFrames);

    /** The time info handed to the plug-in on audioMasterGetTime. Fill it before a block;
        by default the transport is stopped at 0 at 120 BPM. */
    vst::VstTimeInfo& timeInfo() noexcept           { return time; }

    /** Runs one block of numSamples (0 to getBlockSize(); hosts do call with no samples)
        through processReplacing with buffers owned by the host. Returns false when nothing is loaded or the size is
        out of range. */
    bool processBlock (int numSamples);

    /** An output channel of the last block (getBlockSize() samples), or nullptr. */
    float* getOutputChannel (int channel) noexcept;

    /** MIDI the plug-in sent during the last processBlock, in arrival order. */
    const std::vector<KoVstOutputEvent>& getBlockEvents() const noexcept   { return blockEvents; }

    //==============================================================================
    // What the plug-in told the host

    /** Output events whose deltaFrames lay outside 0 .. block size - 1 (or that arrived
        outside a block), and events that were no valid MIDI. */
    int getNumOutOfBlockEvents() const noexcept     { return outOfBlockEvents.load(); }
    int getNumMalformedEvents() const noexcept      { return malformedEvents.load(); }

    std::vector<KoVstAutomationRecord> getAutomation() const;
    void clearAutomation();

    int getNumVersionRequests() const noexcept      { return versionRequests.load(); }
    int getNumTimeRequests() const noexcept         { return timeRequests.load(); }
    int getNumDisplayUpdates() const noexcept       { return displayUpdates.load(); }
    int getNumIoChanges() const noexcept            { return ioChanges.load(); }

private:
    static vst::VstIntPtr VSTCALLBACK hostCallback (vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32 index,
                                                    vst::VstIntPtr value, void* ptr, float opt);
    vst::VstIntPtr handleCallback (vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value, void* ptr, float opt);
    bool openEntry (EntryPoint entry);
    void resetRecords();
    void receiveEvents (const vst::VstEvents* events);
    void sendQueuedMidi();
    void allocateBuffers();
    bool fail (std::string message);
    std::string getString (int opcode, int index);

    void* library = nullptr;
    vst::AEffect* effect = nullptr;
    std::string error;

    double sampleRate = 44100.0;
    int blockSize = 512;
    bool resumed = false;
    std::atomic<bool> processing { false };
    int currentBlockLength = 0;

    vst::VstTimeInfo time {};

    std::vector<std::vector<float>> inputBuffers, outputBuffers;
    std::vector<float*> inputPointers, outputPointers;

    std::vector<vst::VstMidiEvent> pendingMidi;
    std::vector<vst::VstIntPtr> eventListStorage;

    std::vector<KoVstOutputEvent> blockEvents;

    mutable std::mutex automationLock;
    std::vector<KoVstAutomationRecord> automation;

    std::atomic<int> outOfBlockEvents { 0 }, malformedEvents { 0 };
    std::atomic<int> versionRequests { 0 }, timeRequests { 0 }, displayUpdates { 0 }, ioChanges { 0 };
};
