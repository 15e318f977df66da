// The binary interface between a VST 2 host and a plug-in: the effect record, its
// callbacks and the basic opcodes and flags.
//
// Written for this project from the publicly known ABI, covering what the framework's
// VST 2 wrapper and our headless host use. It is included inside a namespace by the
// framework, so it must not include anything itself and uses only built-in types.

#ifndef KO_VST2_AEFFECT_H
#define KO_VST2_AEFFECT_H

#ifndef VSTCALLBACK
 #define VSTCALLBACK
#endif

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;
typedef long long VstIntPtr;   // pointer sized on the 64-bit targets we build for

static_assert (sizeof (VstIntPtr) == sizeof (void*), "VstIntPtr must be pointer sized");

#define kEffectMagic 0x56737450   // 'VstP'

// Version of the interface a host reports for audioMasterVersion / a plug-in for effGetVstVersion.
#define kVstVersion 2400

struct AEffect;

typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// The effect record a plug-in hands to the host. Field order and sizes are the ABI.
struct AEffect
{
    VstInt32 magic;                           // kEffectMagic
    AEffectDispatcherProc dispatcher;         // host -> plug-in opcodes
    AEffectProcessProc process;               // accumulating process (unused, may be null)
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;                           // effFlags...

    VstIntPtr resvd1;
    VstIntPtr resvd2;

    VstInt32 initialDelay;                    // latency in samples
    VstInt32 realQualities;                   // unused
    VstInt32 offQualities;                    // unused
    float ioRatio;                            // unused

    void* object;                             // the plug-in's own instance pointer
    void* user;                               // free for the host

    VstInt32 uniqueID;
    VstInt32 version;

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56];
};

// Effect flags.
enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Basic opcodes the host sends to the plug-in (values are the ABI; gaps are retired codes).
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24
};

// Basic opcodes the plug-in sends to the host.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3
};

// Lengths of the fixed text fields.
enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#endif
