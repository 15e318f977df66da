#pragma once

// An in-process test double of a VST 2 effect: it records what the host tells it (opcodes,
// time info, incoming MIDI) and sends MIDI and automation back on request, so the host's
// own mechanics can be checked without the real plug-in.

#include "host/KoVstHost.h"

#include <vector>

class FakeEffect
{
public:
    /** The entry function, used like VSTPluginMain: KoVstHost::open (&FakeEffect::entry). */
    static vst::AEffect* entry (vst::audioMasterCallback callback);

    static FakeEffect& of (KoVstHost& host)   { return *static_cast<FakeEffect*> (host.getEffect()->object); }

    struct OutEvent
    {
        int deltaFrames;       // or one of the two markers below
        unsigned char bytes[4];
    };

    static constexpr int lastSample = -1000;   // numSamples - 1
    static constexpr int pastEnd = -1001;      // numSamples: outside the block

    // What the host did.
    vst::VstIntPtr versionAnswer = 0;
    std::vector<int> opcodes;                       // dispatcher calls, in order (process calls logged as -1)
    std::vector<vst::VstTimeInfo> timeInfos;        // one per processed block
    std::vector<std::vector<unsigned char>> midiIn; // bytes of each incoming event
    std::vector<int> midiInDeltas;
    std::vector<unsigned char> chunkIn;
    float sampleRate = 0.0f;
    int blockSize = 0;

    float params[2] = { 0.0f, 0.0f };     // two parameters, "Gate 0" and "Gate 1", in percent

    // What it sends back, in every block.
    std::vector<OutEvent> eventsPerBlock;
    std::vector<unsigned char> chunkOut;

    void automate (int index, float value);    // begin edit, automate, end edit

    static constexpr int processMarker = -1;

private:
    explicit FakeEffect (vst::audioMasterCallback callback);

    static vst::VstIntPtr dispatcher (vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32 index,
                                      vst::VstIntPtr value, void* ptr, float opt);
    static void setParameter (vst::AEffect*, vst::VstInt32 index, float value);
    static float getParameter (vst::AEffect*, vst::VstInt32 index);
    static void processReplacing (vst::AEffect*, float** inputs, float** outputs, vst::VstInt32 numSamples);

    vst::AEffect effect {};
    vst::audioMasterCallback host;
    std::vector<vst::VstMidiEvent> outStorage;
    std::vector<vst::VstIntPtr> outList;
};
