/*
 * Loads a VST 2 plug-in, either from a library or from an entry function already in the process,
 * opens its effect and drives it without a window. Opening sends effOpen, then the sample rate and
 * block size, and allocates host-owned channel buffers; processBlock then delivers queued MIDI
 * through effProcessEvents, rebuilds the VstTimeInfo from transportInfo and calls
 * processReplacing. The static hostCallback routes each plug-in callback to its host through
 * effect->user, or through a thread-local pointer while VSTPluginMain runs. handleCallback records
 * automation gestures, counts version, time, display and IO requests, and turns the plug-in's
 * output events into MIDI messages. Sample rate and block size changes suspend a running plug-in
 * and resume it afterwards, and close suspends before effClose and only then frees the library.
 */
#include "host/KoVstHost.h"
#include "platform/KoPlatform.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace
{
    // VSTPluginMain asks for the host version before the effect exists (its effect
    // argument is null), so the host being loaded is found through this pointer.
    thread_local KoVstHost* loadingHost = nullptr;

    // Values of audioMasterGetCurrentProcessLevel.
    constexpr vst::VstIntPtr processLevelUser = 1;
    constexpr vst::VstIntPtr processLevelRealtime = 2;

    // Output buffers beyond this count are not believed (a broken effect record).
    constexpr int maxChannels = 64;

    // The plug-in writes names with up to 64 characters plus a terminator, more than the
    // nominal field lengths; give it plenty of room.
    constexpr std::size_t stringBufferSize = 256;

    // Copies at most kVstMaxVendorStrLen - 1 characters and writes the terminator into the last
    // slot, so the write never goes past kVstMaxVendorStrLen bytes. It returns false only for a
    // null destination.
    bool copyHostString (void* destination, const char* text)
    {
        if (destination == nullptr)
            return false;

        std::strncpy (static_cast<char*> (destination), text, vst::kVstMaxVendorStrLen - 1);
        static_cast<char*> (destination)[vst::kVstMaxVendorStrLen - 1] = 0;
        return true;
    }

    // Compares exactly and case-sensitively against the fixed list. A null or unknown string gives
    // false, which handleCallback answers as 0.
    bool hostCanDo (const char* what)
    {
        if (what == nullptr)
            return false;

        for (const char* supported : { "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                       "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow" })
            if (std::strcmp (what, supported) == 0)
                return true;

        return false;
    }

    // A running plug-in is suspended around the change and resumed again, as hosts do.
    template <typename Change>
    void whileSuspended (KoVstHost& host, Change&& change)
    {
        // The state is captured first so that a suspended plug-in stays suspended after the
        // change; only one that was running gets resumed.
        const bool wasResumed = host.isResumed();

        if (wasResumed)
            host.suspend();

        change();

        if (wasResumed)
            host.resume();
    }

    // Saves the previous loadingHost and restores it in the destructor. Nested loads on one thread
    // and an exception thrown out of VSTPluginMain therefore leave the pointer as it was.
    struct LoadingScope
    {
        explicit LoadingScope (KoVstHost* host) : previous (loadingHost)  { loadingHost = host; }
        ~LoadingScope()                                                  { loadingHost = previous; }
        KoVstHost* previous;
    };
}

// sendQueuedMidi writes the event list into a vector of VstIntPtr, with numEvents at slot 0 and
// the event pointers from slot 2 on. That layout matches the real struct only if this offset
// holds.
static_assert (offsetof (vst::VstEvents, events) == 2 * sizeof (vst::VstIntPtr),
               "the event list header is two pointer-sized slots");

KoVstHost::KoVstHost()
{
    blockEvents.reserve (4096);
    pendingMidi.reserve (256);
}

KoVstHost::~KoVstHost()
{
    // close suspends and sends effClose while the library is still mapped, and only then unloads
    // it.
    close();
}

//==============================================================================
bool KoVstHost::fail (std::string message)
{
    // Stores the reason and returns false, so a caller can write `return fail (...)`.
    error = std::move (message);
    return false;
}

bool KoVstHost::load (const std::string& libraryPath)
{
    // Any previous instance is closed first, so the host holds at most one effect and one library
    // at a time.
    close();
    error.clear();

    if (libraryPath.empty())
        return fail ("no plug-in path given");

    std::string reason;
    library = KoPlatform::loadLibrary (libraryPath, reason);

    if (library == nullptr)
        return fail ("cannot load " + libraryPath + ": " + (reason.empty() ? "unknown error" : reason));

    auto entry = reinterpret_cast<EntryPoint> (KoPlatform::findSymbol (library, "VSTPluginMain"));

    // When openEntry fails it has already set the error, so only the missing-entry case sets it
    // here. In both cases the library is freed, so nothing stays loaded.
    if (entry == nullptr || ! openEntry (entry))
    {
        if (entry == nullptr)
            fail (libraryPath + " has no VSTPluginMain entry point");

        KoPlatform::freeLibrary (library);
        library = nullptr;
        return false;
    }

    return true;
}

bool KoVstHost::open (EntryPoint entry)
{
    close();
    error.clear();
    // No library is involved here, so library stays null and a later close only sends effClose.
    return entry != nullptr ? openEntry (entry) : fail ("no entry point given");
}

bool KoVstHost::openEntry (EntryPoint entry)
{
    // Runs before the entry call, so the version request VSTPluginMain makes is counted for this
    // instance.
    resetRecords();

    vst::AEffect* created = nullptr;

    try
    {
        // The scope lasts only for the entry call. Afterwards the callback finds the host through
        // effect->user, which is set below.
        LoadingScope scope (this);
        created = entry (&KoVstHost::hostCallback);
    }
    catch (...)
    {
        // An exception from the entry becomes a failure; when the call came from load, load frees
        // the library.
        return fail ("VSTPluginMain threw an exception");
    }

    if (created == nullptr)
        return fail ("VSTPluginMain returned no effect");

    // Anything other than an effect record is rejected before any of its fields are written or
    // called.
    if (created->magic != kEffectMagic)
        return fail ("VSTPluginMain returned something that is not a VST 2 effect");

    // user is set before effOpen, so callbacks during open and every later callback reach this
    // host even though loadingHost has already been restored.
    created->user = this;
    effect = created;

    // The time info is valid, with the current sample rate, before effOpen, so an
    // audioMasterGetTime during open already gets consistent values.
    transportInfo = {};
    transportInfo.sampleRate = sampleRate;
    fillTimeInfo();

    // Buffers are allocated last, so allocateBuffers reads the input and output counts only after
    // the plug-in has handled effOpen and the new rate and block size.
    dispatch (vst::effOpen);
    dispatch (vst::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (vst::effSetBlockSize, 0, blockSize);
    allocateBuffers();
    return true;
}

void KoVstHost::close()
{
    // Suspending before effClose keeps the mains-off, then close order. effect is cleared right
    // after because the record no longer exists.
    if (effect != nullptr)
    {
        if (resumed)
            suspend();

        // The plug-in deletes its effect record here.
        dispatch (vst::effClose);
        effect = nullptr;
    }

    if (library != nullptr)
    {
        KoPlatform::freeLibrary (library);
        library = nullptr;
    }

    // These are reset even when nothing was loaded, so MIDI queued for one plug-in never reaches
    // the next.
    resumed = false;
    pendingMidi.clear();
    blockEvents.clear();
}

void KoVstHost::resetRecords()
{
    clearAutomation();
    clearRecords();
    versionRequests = 0;
    timeRequests = 0;
    displayUpdates = 0;
    ioChanges = 0;
}

vst::VstIntPtr KoVstHost::dispatch (int opcode, int index, vst::VstIntPtr value, void* ptr, float opt)
{
    // Returns 0 with nothing loaded or without a dispatcher; every getter built on it reads 0 as
    // no answer.
    if (effect == nullptr || effect->dispatcher == nullptr)
        return 0;

    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
int KoVstHost::getUniqueId() const noexcept    { return effect != nullptr ? effect->uniqueID : 0; }
int KoVstHost::getVersion() const noexcept     { return effect != nullptr ? effect->version : 0; }
int KoVstHost::getFlags() const noexcept       { return effect != nullptr ? effect->flags : 0; }
int KoVstHost::getNumInputs() const noexcept   { return effect != nullptr ? effect->numInputs : 0; }
int KoVstHost::getNumOutputs() const noexcept  { return effect != nullptr ? effect->numOutputs : 0; }
int KoVstHost::getNumParams()                  { return effect != nullptr ? effect->numParams : 0; }
int KoVstHost::getNumPrograms() const noexcept { return effect != nullptr ? effect->numPrograms : 0; }

std::string KoVstHost::getString (int opcode, int index)
{
    // The buffer starts zeroed and its last byte is forced to 0 after the call. A name without a
    // terminator is therefore cut at 255 characters, and with nothing loaded the result is empty.
    char buffer[stringBufferSize] = {};
    dispatch (opcode, index, 0, buffer);
    buffer[stringBufferSize - 1] = 0;
    return buffer;
}

std::string KoVstHost::getEffectName()                 { return getString (vst::effGetEffectName, 0); }
std::string KoVstHost::getVendorName()                 { return getString (vst::effGetVendorString, 0); }
std::string KoVstHost::getProductName()                { return getString (vst::effGetProductString, 0); }
std::string KoVstHost::getProgramName()                { return getString (vst::effGetProgramName, 0); }
std::string KoVstHost::getParameterName (int index)    { return getString (vst::effGetParamName, index); }
std::string KoVstHost::getParameterLabel (int index)   { return getString (vst::effGetParamLabel, index); }
std::string KoVstHost::getParameterDisplay (int index) { return getString (vst::effGetParamDisplay, index); }

int KoVstHost::getVendorVersion()   { return static_cast<int> (dispatch (vst::effGetVendorVersion)); }
int KoVstHost::getVstVersion()      { return static_cast<int> (dispatch (vst::effGetVstVersion)); }
int KoVstHost::getCategory()        { return static_cast<int> (dispatch (vst::effGetPlugCategory)); }

int KoVstHost::canDo (const std::string& what)
{
    // dispatch takes a non-const void*, so the string's buffer is passed through a const_cast.
    return static_cast<int> (dispatch (vst::effCanDo, 0, 0, const_cast<char*> (what.c_str())));
}

float KoVstHost::getParameter (int index)
{
    if (effect == nullptr || effect->getParameter == nullptr)
        return 0.0f;

    return effect->getParameter (effect, index);
}

void KoVstHost::setParameter (int index, float normalisedValue)
{
    if (effect != nullptr && effect->setParameter != nullptr)
        effect->setParameter (effect, index, normalisedValue);
}

bool KoVstHost::setParameterFromText (int index, const std::string& text)
{
    // The plug-in gets a writable copy instead of the caller's string; a nonzero answer means it
    // accepted the text.
    std::string copy (text);
    return dispatch (vst::effString2Parameter, index, 0, copy.data()) != 0;
}

//==============================================================================
std::vector<std::uint8_t> KoVstHost::getChunk()
{
    void* data = nullptr;
    // The plug-in writes a pointer to its data into `data` and returns the size in bytes.
    const auto size = dispatch (vst::effGetChunk, 0, 0, &data);

    // A size of 0 or less, or no pointer, gives an empty vector.
    if (size <= 0 || data == nullptr)
        return {};

    // The plug-in keeps the memory only for a while: copy it at once.
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

bool KoVstHost::setChunk (const void* data, std::size_t size)
{
    // Sizes above INT_MAX, and null data with a nonzero size, are refused. Once the call is made
    // the result is true whatever the plug-in answers.
    if (effect == nullptr || size > static_cast<std::size_t> (INT_MAX) || (data == nullptr && size > 0))
        return false;

    std::vector<std::uint8_t> copy (static_cast<const std::uint8_t*> (data),
                                    static_cast<const std::uint8_t*> (data) + size);
    dispatch (vst::effSetChunk, 0, static_cast<vst::VstIntPtr> (size), copy.data());
    return true;
}

//==============================================================================
void KoVstHost::setSampleRate (double newRate)
{
    // The rate is stored in three places: the member that callbacks and reopening use,
    // transportInfo, and time, so the plug-in sees it even before the next fillTimeInfo.
    sampleRate = newRate;
    transportInfo.sampleRate = newRate;
    time.sampleRate = newRate;

    if (effect != nullptr)
        whileSuspended (*this, [this] { dispatch (vst::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate)); });
}

void KoVstHost::setBlockSize (int newMaxBlockSize)
{
    // For example setBlockSize (0) and setBlockSize (-5) both give 1.
    blockSize = newMaxBlockSize < 1 ? 1 : newMaxBlockSize;

    if (effect != nullptr)
    {
        // The buffers are rebuilt while the plug-in is suspended, so their length matches the new
        // maximum before any block can run.
        whileSuspended (*this, [this]
        {
            dispatch (vst::effSetBlockSize, 0, blockSize);
            allocateBuffers();
        });
    }
}

void KoVstHost::allocateBuffers()
{
    auto makeChannels = [this] (int count, std::vector<std::vector<float>>& buffers, std::vector<float*>& pointers)
    {
        // For example 100 reported outputs give 64 buffers, and a negative count gives none.
        count = count < 0 ? 0 : (count > maxChannels ? maxChannels : count);
        // Each channel holds blockSize zeros. assign replaces the old buffers, which leaves the
        // old pointers dangling, so the pointer list is rebuilt from scratch below.
        buffers.assign (static_cast<std::size_t> (count), std::vector<float> (static_cast<std::size_t> (blockSize), 0.0f));
        pointers.clear();

        for (auto& b : buffers)
            pointers.push_back (b.data());

        // Never hand the plug-in a null array, even with no channels.
        pointers.push_back (nullptr);
    };

    makeChannels (getNumInputs(), inputBuffers, inputPointers);
    makeChannels (getNumOutputs(), outputBuffers, outputPointers);
}

void KoVstHost::resume()
{
    // effMainsChanged 1 is sent only on the change from suspended to running, so repeated calls
    // send nothing.
    if (effect != nullptr && ! resumed)
    {
        dispatch (vst::effMainsChanged, 0, 1);
        resumed = true;
    }
}

void KoVstHost::suspend()
{
    if (effect != nullptr && resumed)
    {
        dispatch (vst::effMainsChanged, 0, 0);
        resumed = false;
    }
}

float* KoVstHost::getOutputChannel (int channel) noexcept
{
    // A channel outside the range gives nullptr. The pointer stays valid until the next
    // allocateBuffers.
    return channel >= 0 && channel < static_cast<int> (outputBuffers.size()) ? outputBuffers[static_cast<std::size_t> (channel)].data()
                                                                            : nullptr;
}

bool KoVstHost::queueMidiIn (const juce::MidiMessage& message, int deltaFrames)
{
    const int size = message.getRawDataSize();

    // Only short messages fit: a note-on (0x90 plus two data bytes) passes, while SysEx or an
    // empty message gives false.
    if (size < 1 || size > 3 || message.isSysEx())
        return false;

    // The event starts zeroed, so unused midiData bytes and the other fields are 0. deltaFrames is
    // stored without any check against the block length.
    vst::VstMidiEvent event {};
    event.type = vst::kVstMidiType;
    event.byteSize = static_cast<vst::VstInt32> (sizeof (vst::VstMidiEvent));
    event.deltaFrames = deltaFrames;
    std::memcpy (event.midiData, message.getRawData(), static_cast<std::size_t> (size));
    pendingMidi.push_back (event);
    return true;
}

void KoVstHost::sendQueuedMidi()
{
    if (pendingMidi.empty())
        return;

    // Header (numEvents, reserved) followed by one pointer per event.
    eventListStorage.assign (2 + pendingMidi.size(), 0);
    // For example 3 events fill 5 slots: numEvents in slot 0 and the event pointers in slots 2 to
    // 4.
    auto* list = reinterpret_cast<vst::VstEvents*> (eventListStorage.data());
    list->numEvents = static_cast<vst::VstInt32> (pendingMidi.size());

    vst::VstEvent** slots = list->events;

    for (std::size_t i = 0; i < pendingMidi.size(); ++i)
        slots[i] = reinterpret_cast<vst::VstEvent*> (&pendingMidi[i]);

    dispatch (vst::effProcessEvents, 0, 0, list);
    // Cleared after sending, so each queued event reaches the plug-in exactly once.
    pendingMidi.clear();
}

bool KoVstHost::processBlock (int numSamples)
{
    // Sizes from 0 to blockSize are accepted; 0 runs an empty block.
    if (effect == nullptr || effect->processReplacing == nullptr || numSamples < 0 || numSamples > blockSize)
        return false;

    // The order matters: the previous block's output events are dropped, queued MIDI is delivered,
    // then the time info is rebuilt, and only then does audio run.
    blockEvents.clear();
    sendQueuedMidi();
    fillTimeInfo();

    // Both fields are set around processReplacing. Events the plug-in sends during the call are
    // then recorded with this block's length, and the process level reads as realtime.
    currentBlockLength = numSamples;
    processing = true;
    effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), numSamples);
    processing = false;
    return true;
}

void KoVstHost::fillTimeInfo()
{
    const auto& t = transportInfo;

    // Cleared for every block, so the changed and cycle flags of the previous block do not carry
    // over.
    time = {};
    time.samplePos = t.samplePosition;
    time.sampleRate = t.sampleRate;
    time.ppqPos = t.ppq;
    time.tempo = t.tempo;
    time.barStartPos = t.barStartPpq;
    time.timeSigNumerator = t.timeSigNumerator;
    time.timeSigDenominator = t.timeSigDenominator;
    // Position, tempo, bars and time signature are always marked valid; playing, changed and cycle
    // are added only when set.
    time.flags = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstBarsValid | vst::kVstTimeSigValid;

    if (t.playing)
        time.flags |= vst::kVstTransportPlaying;

    if (t.changed)
        time.flags |= vst::kVstTransportChanged;

    // Without a loop the cycle positions stay 0 from the reset above.
    if (t.looping)
    {
        time.cycleStartPos = t.loopStartPpq;
        time.cycleEndPos = t.loopEndPpq;
        time.flags |= vst::kVstTransportCycleActive | vst::kVstCyclePosValid;
    }
}

void KoVstHost::dispatchMessages()
{
    KoPlatform::dispatchWindowMessages();
}

//==============================================================================
bool KoVstHost::getEditorSize (int& width, int& height)
{
    vst::ERect* rect = nullptr;

    // A zero answer or a null rectangle means no size. A rectangle of zero or negative area also
    // gives false, even though width and height have already been written.
    if (dispatch (vst::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
        return false;

    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return width > 0 && height > 0;
}

bool KoVstHost::openEditor (void* parentWindow)
{
    return dispatch (vst::effEditOpen, 0, 0, parentWindow) != 0;
}

void KoVstHost::idleEditor()
{
    dispatch (vst::effEditIdle);
}

void KoVstHost::closeEditor()
{
    dispatch (vst::effEditClose);
}

//==============================================================================
void KoVstHost::receiveEvents (const vst::VstEvents* events)
{
    // A null list or an event count of 0 or less is ignored.
    if (events == nullptr || events->numEvents <= 0)
        return;

    vst::VstEvent* const* list = events->events;

    for (int i = 0; i < events->numEvents; ++i)
    {
        const auto* event = list[i];

        // A null entry is counted as malformed and the remaining entries are still read.
        if (event == nullptr)
        {
            recordMalformedEvent();
            continue;
        }

        juce::MidiMessage message;

        if (event->type == vst::kVstMidiType)
        {
            // Only the bytes the status byte calls for are valid: the plug-in reuses its
            // event records without clearing them.
            const auto* midi = reinterpret_cast<const vst::VstMidiEvent*> (event);
            const auto status = static_cast<juce::uint8> (midi->midiData[0]);

            // Bytes below 0x80 are data bytes, and 0xf0 and 0xf7 belong to SysEx, so none of them
            // can start a short event.
            if (status < 0x80 || status == 0xf0 || status == 0xf7)
            {
                recordMalformedEvent();
                continue;
            }

            // The length follows the status byte: 0x90 takes 3 bytes and 0xC0 takes 2, so leftover
            // bytes are not copied.
            message = juce::MidiMessage (midi->midiData, juce::MidiMessage::getMessageLengthFromFirstByte (status));
        }
        else if (event->type == vst::kVstSysExType)
        {
            const auto* sysex = reinterpret_cast<const vst::VstMidiSysexEvent*> (event);

            // SysEx with no data or with a length of 0 or less is rejected.
            if (sysex->sysexDump == nullptr || sysex->dumpBytes <= 0)
            {
                recordMalformedEvent();
                continue;
            }

            message = juce::MidiMessage (sysex->sysexDump, sysex->dumpBytes);
        }
        else
        {
            recordMalformedEvent();
            continue;
        }

        // Events that arrive outside processReplacing are recorded with a block length of 0.
        recordOutputEvent (event->deltaFrames, std::move (message), processing ? currentBlockLength : 0);
    }
}

std::vector<KoVstAutomationRecord> KoVstHost::getAutomation() const
{
    // The copy is taken under the same lock the callback records with, so the caller gets a
    // consistent snapshot.
    const std::lock_guard<std::mutex> lock (automationLock);
    return automation;
}

void KoVstHost::clearAutomation()
{
    const std::lock_guard<std::mutex> lock (automationLock);
    automation.clear();
}

vst::VstIntPtr VSTCALLBACK KoVstHost::hostCallback (vst::AEffect* fx, vst::VstInt32 opcode, vst::VstInt32 index,
                                                    vst::VstIntPtr value, void* ptr, float opt)
{
    // Before effect->user is set, for instance when VSTPluginMain passes a null effect, the
    // thread-local loadingHost is used. With neither, only the version is answered.
    auto* host = fx != nullptr && fx->user != nullptr ? static_cast<KoVstHost*> (fx->user) : loadingHost;

    if (host == nullptr)
        return opcode == vst::audioMasterVersion ? kVstVersion : 0;

    return host->handleCallback (opcode, index, value, ptr, opt);
}

// The value argument is not used by any opcode handled here.
vst::VstIntPtr KoVstHost::handleCallback (vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr, void* ptr, float opt)
{
    auto record = [this] (KoVstAutomationRecord::Kind kind, int paramIndex, float value)
    {
        const std::lock_guard<std::mutex> lock (automationLock);
        automation.push_back ({ kind, paramIndex, value });
    };

    switch (opcode)
    {
        case vst::audioMasterVersion:
            ++versionRequests;
            return kVstVersion;

        case vst::audioMasterAutomate:
            record (KoVstAutomationRecord::Kind::automate, index, opt);
            return 0;

        case vst::audioMasterBeginEdit:
            record (KoVstAutomationRecord::Kind::beginEdit, index, 0.0f);
            return 1;

        case vst::audioMasterEndEdit:
            record (KoVstAutomationRecord::Kind::endEdit, index, 0.0f);
            return 1;

        case vst::audioMasterGetTime:
            ++timeRequests;
            // Hands out the address of the member `time`, rebuilt on each processBlock. The flags
            // the plug-in asks for in value are not looked at.
            return reinterpret_cast<vst::VstIntPtr> (&time);

        case vst::audioMasterProcessEvents:
            receiveEvents (static_cast<const vst::VstEvents*> (ptr));
            return 1;

        // The rate is truncated to an integer: 44100.0 gives 44100, and 88200.5 gives 88200.
        case vst::audioMasterGetSampleRate:           return static_cast<vst::VstIntPtr> (sampleRate);
        case vst::audioMasterGetBlockSize:            return blockSize;
        // processing is true only inside processReplacing, so calls from any other moment get the
        // user level.
        case vst::audioMasterGetCurrentProcessLevel:  return processing ? processLevelRealtime : processLevelUser;
        case vst::audioMasterGetVendorString:         return copyHostString (ptr, vendorString) ? 1 : 0;
        case vst::audioMasterGetProductString:        return copyHostString (ptr, productString) ? 1 : 0;
        case vst::audioMasterGetVendorVersion:        return 1;
        case vst::audioMasterCanDo:                   return hostCanDo (static_cast<const char*> (ptr)) ? 1 : 0;

        case vst::audioMasterUpdateDisplay:
            ++displayUpdates;
            return 1;

        case vst::audioMasterIOChanged:
            ++ioChanges;
            return 1;

        // Headless: any editor size is fine.
        case vst::audioMasterSizeWindow:              return 1;

        // Any opcode not listed is answered with 0.
        default:                                      return 0;
    }
}
