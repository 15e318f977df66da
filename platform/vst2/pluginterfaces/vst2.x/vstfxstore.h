// The records of VST 2 program and bank files, in which hosts also store a plug-in's state
// and hand it over to the plug-in's VST3 version when that replaces the VST 2 one.
//
// Written for this project from the publicly known binary layout, covering what the
// framework's VST3 wrapper (reading and writing a VST 2 compatible state) and our headless
// host use. Every 32-bit field is big-endian in the data; the structures give only the
// offsets. Like aeffect.h it includes nothing and uses only built-in types (int is 32 bits
// on every target we build for), because the framework includes it inside a namespace on
// its own.

#ifndef KO_VST2_VSTFXSTORE_H
#define KO_VST2_VSTFXSTORE_H

// Four-character codes of the records, as big-endian 32-bit values.
enum VstFxStoreMagic
{
    cMagic           = 0x43636E4B,   // 'CcnK', the start of every record
    fMagic           = 0x4678436B,   // 'FxCk', a program of parameter values
    bankMagic        = 0x4678426B,   // 'FxBk', a bank of such programs
    chunkPresetMagic = 0x46504368,   // 'FPCh', a program holding an opaque chunk
    chunkBankMagic   = 0x46424368    // 'FBCh', a bank holding an opaque chunk
};

// One program. The content starts at byte 56.
struct fxProgram
{
    int chunkMagic;          // cMagic
    int byteSize;            // bytes of the record after this field
    int fxMagic;             // fMagic or chunkPresetMagic
    int version;             // 1
    int fxID;                // the plug-in's unique identifier
    int fxVersion;           // the plug-in's version
    int numParams;
    char prgName[28];

    union
    {
        float params[1];     // numParams values (fMagic)
        struct
        {
            int size;        // bytes of the chunk
            char chunk[1];   // size bytes (chunkPresetMagic)
        } data;
    } content;
};

// A bank. The content starts at byte 156; an opaque chunk at byte 160.
struct fxBank
{
    int chunkMagic;          // cMagic
    int byteSize;            // bytes of the record after this field
    int fxMagic;             // bankMagic or chunkBankMagic
    int version;             // 1, or 2 with currentProgram
    int fxID;                // the plug-in's unique identifier
    int fxVersion;           // the plug-in's version
    int numPrograms;
    int currentProgram;      // version 2
    char future[124];

    union
    {
        fxProgram programs[1];   // numPrograms programs (bankMagic)
        struct
        {
            int size;        // bytes of the chunk
            char chunk[1];   // size bytes (chunkBankMagic)
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the records' fields are 32 bits");

#endif
