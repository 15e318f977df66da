#pragma once

// A small headless VST 2 host: loads a plug-in library the way a host does, drives it
// block by block and records everything the plug-in hands back (MIDI, automation,
// display updates), so that tests and the command-line player can look at it.

#include "host/KoPluginHost.h"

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
#include "pluginterfaces/vst2.x/vstfxstore.h"
}

namespace vst = Vst2;

/** A parameter write (or gesture) the plug-in reported to the host. */
struct KoVstAutomationRecord
{
    enum class Kind { automate, beginEdit, endEdit };

    Kind kind = Kind::automate;
    int index = 0;
    float value = 0.0f;       // only for automate
};

/** One loaded plug-in instance. Not copyable; several may live side by side. */
class KoVstHost : public KoPluginHost
{
public:
    using EntryPoint = vst::AEffect* (*) (vst::audioMasterCallback);

    static constexpr const char* vendorString = "KO-Plugins";
    static constexpr const char* productString = "kovardelo-host";

    KoVstHost();
    ~KoVstHost() override;

    KoVstHost (const KoVstHost&) = delete;
    KoVstHost& operator= (const KoVstHost&) = delete;

    //==============================================================================
    // Loading

    /** Loads the library (dlopen, LoadLibrary), calls its VSTPluginMain with our callback and opens the
        effect (effOpen, then the current sample rate and block size). On failure returns
        false, leaves nothing loaded and puts the reason into getError(). */
    bool load (const std::string& libraryPath) override;

    /** The same as load() for an entry function already in the process (test doubles). */
    bool open (EntryPoint entry);

    /** Suspends if needed, sends effClose and unloads the library. Safe to call twice. */
    void close() override;

    bool isLoaded() const noexcept override         { return effect != nullptr; }
    const std::string& getError() const noexcept override { return error; }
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
    int getNumParams() override;
    int getNumPrograms() const noexcept;

    std::string getEffectName();
    std::string getName() override                  { return getEffectName(); }
    std::string getVendorName();
    std::string getProductName();
    int getVendorVersion();
    int getVstVersion();
    int getCategory();
    /** The plug-in's answer to effCanDo: 1 yes, -1 no, 0 don't know. */
    int canDo (const std::string& what);

    std::string getProgramName();
    std::string getParameterName (int index) override;
    std::string getParameterLabel (int index);
    std::string getParameterDisplay (int index);

    float getParameter (int index) override;
    void setParameter (int index, float normalisedValue) override;
    /** effString2Parameter: a value typed as text, which the plug-in reads and sets; true
        when the plug-in took the text. */
    bool setParameterFromText (int index, const std::string& text);

    //==============================================================================
    // State

    /** The whole-bank chunk (effGetChunk with index 0); empty when the plug-in gives none. */
    std::vector<std::uint8_t> getChunk() override;
    /** effSetChunk with a copy of the data; false when nothing is loaded. */
    bool setChunk (const void* data, std::size_t size) override;
    using KoPluginHost::setChunk;

    //==============================================================================
    // Processing

    /** Sample rate and maximum block size. If the plug-in is running it is suspended,
        told the new value and resumed again, as hosts do. Block sizes below 1 count as 1. */
    void setSampleRate (double newRate) override;
    void setBlockSize (int newMaxBlockSize) override;
    double getSampleRate() const noexcept override  { return sampleRate; }
    int getBlockSize() const noexcept override      { return blockSize; }

    void resume() override;
    void suspend() override;
    bool isResumed() const noexcept override        { return resumed; }

    void setBypassed (bool shouldBeBypassed) override  { dispatch (vst::effSetBypass, 0, shouldBeBypassed ? 1 : 0); }

    /** Queues a short MIDI message (1 to 3 bytes) for the next block; all queued events
        reach the plug-in through effProcessEvents just before that block's
        processReplacing. Returns false for anything else (SysEx, empty messages). */
    bool queueMidiIn (const juce::MidiMessage& message, int deltaFrames) override;

    /** Runs one block of numSamples (0 to getBlockSize(); hosts do call with no samples)
        through processReplacing with buffers owned by the host; the plug-in reads the
        transport() as time info on audioMasterGetTime. Returns false when nothing is loaded
        or the size is out of range. */
    bool processBlock (int numSamples) override;

    /** An output channel of the last block (getBlockSize() samples), or nullptr. */
    float* getOutputChannel (int channel) noexcept;

    /** The window messages of this thread (Windows; nothing to do elsewhere). */
    void dispatchMessages() override;

    /** effEditGetRect, effEditOpen, effEditIdle, effEditClose. */
    bool getEditorSize (int& width, int& height) override;
    bool openEditor (void* parentWindow) override;
    void idleEditor() override;
    void closeEditor() override;

    //==============================================================================
    // What the plug-in told the host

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
    void fillTimeInfo();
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

    mutable std::mutex automationLock;
    std::vector<KoVstAutomationRecord> automation;

    std::atomic<int> versionRequests { 0 }, timeRequests { 0 }, displayUpdates { 0 }, ioChanges { 0 };
};
