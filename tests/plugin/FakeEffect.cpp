/*
 * The fake plug-in behind a VST 2 entry point. entry asks the host callback for its version,
 * builds a FakeEffect and hands over its embedded AEffect, whose object field points back to the
 * instance so each static callback can find it. dispatcher and processReplacing log every call in
 * opcodes and keep what the host sends (rate, block size, MIDI, chunk) in public fields. Each
 * processed block also fetches time info and sends eventsPerBlock back to the host. effClose
 * deletes the instance, so nothing may touch it afterwards.
 */
#include "FakeEffect.h"

#include <cstdio>
#include <cstring>

vst::AEffect* FakeEffect::entry (vst::audioMasterCallback callback)
{
    // Like a real plug-in: ask for the host version before any effect exists.
    const auto version = callback (nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f);

    // A zero answer makes the entry fail with null and no instance is created.
    if (version == 0)
        return nullptr;

    // The host now owns this instance; it lives until effClose deletes it.
    auto* fake = new FakeEffect (callback);
    fake->versionAnswer = version;
    return &fake->effect;
}

FakeEffect::FakeEffect (vst::audioMasterCallback callback) : host (callback)
{
    effect.magic = kEffectMagic;
    effect.dispatcher = &FakeEffect::dispatcher;
    effect.processReplacing = &FakeEffect::processReplacing;
    effect.setParameter = &FakeEffect::setParameter;
    effect.getParameter = &FakeEffect::getParameter;
    effect.numParams = 2;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.numPrograms = 1;
    effect.flags = vst::effFlagsCanReplacing | vst::effFlagsIsSynth | vst::effFlagsProgramChunks;
    effect.uniqueID = 0x46616b65;   // 'Fake'
    // Every static callback recovers this instance through object, so it must be set before the
    // host calls any of them.
    effect.object = this;
}

void FakeEffect::automate (int index, float value)
{
    // The value goes out between begin edit and end edit on the same index, in that order.
    host (&effect, vst::audioMasterBeginEdit, index, 0, nullptr, 0.0f);
    host (&effect, vst::audioMasterAutomate, index, 0, nullptr, value);
    host (&effect, vst::audioMasterEndEdit, index, 0, nullptr, 0.0f);
}

void FakeEffect::setParameter (vst::AEffect* fx, vst::VstInt32 index, float value)
{
    // Indexes outside 0 and 1 are ignored here, and getParameter answers 0 for them.
    if (index >= 0 && index < 2)
        static_cast<FakeEffect*> (fx->object)->params[index] = value;
}

float FakeEffect::getParameter (vst::AEffect* fx, vst::VstInt32 index)
{
    return index >= 0 && index < 2 ? static_cast<FakeEffect*> (fx->object)->params[index] : 0.0f;
}

vst::VstIntPtr FakeEffect::dispatcher (vst::AEffect* fx, vst::VstInt32 opcode, vst::VstInt32 index,
                                       vst::VstIntPtr value, void* ptr, float opt)
{
    auto* self = static_cast<FakeEffect*> (fx->object);
    // The opcode is logged before it is handled, effClose included.
    self->opcodes.push_back (opcode);

    switch (opcode)
    {
        case vst::effClose:
            // self dangles from here on, so the case returns at once.
            delete self;
            return 1;

        case vst::effGetParamName:     std::snprintf (static_cast<char*> (ptr), 32, "Gate %d", index); return 0;
        case vst::effGetParamLabel:    std::snprintf (static_cast<char*> (ptr), 32, "%%"); return 0;
        // Shown in percent: a value of 0.5 reads "50".
        case vst::effGetParamDisplay:  std::snprintf (static_cast<char*> (ptr), 32, "%.0f", getParameter (fx, index) * 100.0f); return 0;

        case vst::effSetSampleRate:  self->sampleRate = opt; return 0;
        case vst::effSetBlockSize:   self->blockSize = static_cast<int> (value); return 0;

        case vst::effProcessEvents:
        {
            const auto* list = static_cast<const vst::VstEvents*> (ptr);
            vst::VstEvent* const* events = list->events;

            for (int i = 0; i < list->numEvents; ++i)
            {
                // Every event is read as a MIDI event, and its four data bytes and its offset are
                // kept in arrival order.
                const auto* e = reinterpret_cast<const vst::VstMidiEvent*> (events[i]);
                self->midiIn.emplace_back (e->midiData, e->midiData + 4);
                self->midiInDeltas.push_back (e->deltaFrames);
            }

            return 1;
        }

        case vst::effGetChunk:
            *static_cast<void**> (ptr) = self->chunkOut.data();
            return static_cast<vst::VstIntPtr> (self->chunkOut.size());

        case vst::effSetChunk:
            // value carries the chunk's byte count.
            self->chunkIn.assign (static_cast<unsigned char*> (ptr), static_cast<unsigned char*> (ptr) + value);
            return 0;

        default:
            return 0;
    }
}

void FakeEffect::processReplacing (vst::AEffect* fx, float**, float** outputs, vst::VstInt32 numSamples)
{
    auto* self = static_cast<FakeEffect*> (fx->object);
    // Process calls are logged as processMarker, so their order among dispatcher calls can be
    // checked.
    self->opcodes.push_back (processMarker);

    // A null answer records no time info for this block.
    if (auto* time = reinterpret_cast<const vst::VstTimeInfo*> (self->host (fx, vst::audioMasterGetTime, 0, 0, nullptr, 0.0f)))
        self->timeInfos.push_back (*time);

    for (int ch = 0; ch < fx->numOutputs; ++ch)
        std::memset (outputs[ch], 0, sizeof (float) * static_cast<std::size_t> (numSamples));

    if (self->eventsPerBlock.empty())
        return;

    auto& storage = self->outStorage;
    // The events live in the instance, so the pointers handed to the host stay valid after this
    // call returns.
    storage.assign (self->eventsPerBlock.size(), vst::VstMidiEvent {});

    for (std::size_t i = 0; i < storage.size(); ++i)
    {
        const auto& wanted = self->eventsPerBlock[i];
        storage[i].type = vst::kVstMidiType;
        storage[i].byteSize = sizeof (vst::VstMidiEvent);
        // With 512 samples, lastSample gives 511 and pastEnd gives 512, just outside the block.
        // Any other offset is sent as given.
        storage[i].deltaFrames = wanted.deltaFrames == lastSample ? numSamples - 1
                               : wanted.deltaFrames == pastEnd  ? numSamples
                                                                : wanted.deltaFrames;
        std::memcpy (storage[i].midiData, wanted.bytes, 4);
    }

    // Two zeroed words for the list's header, then one pointer slot per event.
    self->outList.assign (2 + storage.size(), 0);
    auto* list = reinterpret_cast<vst::VstEvents*> (self->outList.data());
    list->numEvents = static_cast<vst::VstInt32> (storage.size());
    vst::VstEvent** slots = list->events;

    for (std::size_t i = 0; i < storage.size(); ++i)
        slots[i] = reinterpret_cast<vst::VstEvent*> (&storage[i]);

    self->host (fx, vst::audioMasterProcessEvents, 0, 0, list, 0.0f);
}
