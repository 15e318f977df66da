/*
 * Hosts one LV2 plug-in through its C entry points rather than through a world of bundle data.
 * load() finds the bundle's single lib*.so, takes descriptor 0, checks its URI, then instantiates
 * it with a URID map, a max-block-length option and the bounded-block feature, and wires every
 * port to member buffers. Each processBlock() forges an atom sequence into the control input (a
 * time position when due, then the queued MIDI), runs the plug-in and reads MIDI back from the
 * control output. State travels as one base64 string through the state interface, which lets a
 * rate or block-size change build a new instance that carries it over. The editor comes from
 * lv2ui_descriptor in the same library and is driven through its idle interface.
 */
#include "KoLv2DescriptorHost.h"

#include "platform/KoPlatform.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/time/time.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

namespace
{
// The ports as the bundle's data numbers them: two audio outputs, the control sequence in
// and out, latency, free-wheeling and enabled.
enum Port : std::uint32_t { audioOut1 = 0, audioOut2 = 1, controlInPort = 2, controlOutPort = 3,
                            latencyPort = 4, freeWheelingPort = 5, enabledPort = 6 };

// Room in bytes of each atom sequence, handed both to the forge for the input and as the declared
// size of the output.
constexpr std::size_t sequenceBytes = 1 << 16;

const LV2_Descriptor* asDescriptor (const void* d) { return static_cast<const LV2_Descriptor*> (d); }

// The only key that setChunk offers on restore; getChunk keeps whatever value save stores, under
// any key.
std::string stateKey() { return KO_LV2_URI ":StateString"; }
} // namespace

KoLv2DescriptorHost::~KoLv2DescriptorHost()
{
    close();
}

// Ids are handed out from 1 in the order URIs are first asked for, and an id is never 0: "a" gives
// 1, "b" gives 2, and "a" again gives 1.
std::uint32_t KoLv2DescriptorHost::map (const char* uri)
{
    const auto found = uris.find (uri);

    if (found != uris.end())
        return found->second;

    uriNames.push_back (uri);
    const auto id = (std::uint32_t) uriNames.size();
    uris.emplace (uri, id);
    return id;
}

bool KoLv2DescriptorHost::load (const std::string& bundlePath)
{
    // Any previous instance, editor and library go first, so a failed load leaves nothing of the
    // last one behind.
    close();
    bundle = bundlePath;
    const auto libraryFile = juce::File (bundlePath).findChildFiles (juce::File::findFiles, false, "lib*.so");

    // A bundle with no library, or with several, is refused rather than guessed at.
    if (libraryFile.size() != 1)
    {
        error = "no single library in " + bundlePath;
        return false;
    }

    library = KoPlatform::loadLibrary (libraryFile[0].getFullPathName().toStdString(), error);

    if (library == nullptr)
        return false;

    using Entry = const LV2_Descriptor* (*) (std::uint32_t);
    const auto entry = reinterpret_cast<Entry> (KoPlatform::findSymbol (library, "lv2_descriptor"));
    descriptor = entry != nullptr ? entry (0) : nullptr;

    // Only index 0 is asked for, and it must carry this plug-in's URI.
    if (descriptor == nullptr || std::strcmp (asDescriptor (descriptor)->URI, KO_LV2_URI) != 0)
    {
        error = "no descriptor for " KO_LV2_URI;
        // Frees the library that was just loaded, so a failure leaves no library open.
        close();
        return false;
    }

    if (! instantiate())
    {
        close();
        return false;
    }

    return true;
}

bool KoLv2DescriptorHost::instantiate()
{
    // The map callback is a plain function, so the handle carries this back to map().
    uridMap.handle = this;
    uridMap.map = [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<KoLv2DescriptorHost*> (h)->map (uri); };

    // The option and the map are members, so whatever the plug-in keeps from these features stays
    // valid for the instance's life even though the feature structs are locals.
    maxBlockOption = blockSize;
    options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (std::int64_t), map (LV2_ATOM__Long), &maxBlockOption };
    // An all-zero entry ends the option list.
    options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

    LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    const auto* d = asDescriptor (descriptor);
    // The bundle path gets a trailing slash, as LV2 hands bundle paths over.
    instance = d->instantiate (d, sampleRate, (bundle + "/").c_str(), features);

    if (instance == nullptr)
    {
        error = "instantiate failed";
        return false;
    }

    // The audio outputs are one block long, which is why processBlock refuses more than blockSize
    // samples.
    for (auto& channel : audioOut)
        channel.assign ((std::size_t) blockSize, 0.0f);

    controlIn.assign (sequenceBytes / 8, 0);
    controlOut.assign (sequenceBytes / 8, 0);

    d->connect_port (instance, audioOut1, audioOut[0].data());
    d->connect_port (instance, audioOut2, audioOut[1].data());
    d->connect_port (instance, controlInPort, controlIn.data());
    d->connect_port (instance, controlOutPort, controlOut.data());
    d->connect_port (instance, latencyPort, &latency);
    d->connect_port (instance, freeWheelingPort, &freeWheeling);
    d->connect_port (instance, enabledPort, &enabled);

    // A new instance starts deactivated and with no position sent, so in onChanges mode its first
    // block sends one.
    resumed = false;
    sentAny = false;
    return true;
}

void KoLv2DescriptorHost::destroy()
{
    // The UI was given the instance through instance-access, so it goes before the instance does.
    closeEditor();

    if (instance != nullptr)
    {
        // A running instance is deactivated before cleanup.
        suspend();
        asDescriptor (descriptor)->cleanup (instance);
        instance = nullptr;
    }
}

void KoLv2DescriptorHost::close()
{
    // The descriptor's code lives in the library, so the instance ends before the library is
    // freed.
    destroy();
    descriptor = nullptr;

    if (library != nullptr)
    {
        KoPlatform::freeLibrary (library);
        library = nullptr;
    }
}

std::vector<std::uint8_t> KoLv2DescriptorHost::getChunk()
{
    const auto* d = asDescriptor (descriptor);
    // Without an instance or a state interface there is nothing to save, and the result is empty.
    const auto* state = instance != nullptr ? static_cast<const LV2_State_Interface*> (d->extension_data (LV2_STATE__interface)) : nullptr;

    if (state == nullptr)
        return {};

    std::string text;
    // Each stored value replaces the last, so only one value is kept; it is read as base64 and
    // decoded into the returned bytes.
    const auto store = [] (LV2_State_Handle h, std::uint32_t, const void* value, std::size_t size, std::uint32_t, std::uint32_t)
    {
        static_cast<std::string*> (h)->assign (static_cast<const char*> (value), size);
        return LV2_STATE_SUCCESS;
    };
    state->save (instance, store, &text, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);

    juce::MemoryBlock block;
    block.fromBase64Encoding (juce::String (text.c_str()));
    return { static_cast<const std::uint8_t*> (block.getData()), static_cast<const std::uint8_t*> (block.getData()) + block.getSize() };
}

bool KoLv2DescriptorHost::setChunk (const void* data, std::size_t size)
{
    const auto* d = asDescriptor (descriptor);
    const auto* state = instance != nullptr ? static_cast<const LV2_State_Interface*> (d->extension_data (LV2_STATE__interface)) : nullptr;

    if (state == nullptr)
        return false;

    // Turns getChunk's bytes back into base64 and offers them under stateKey as an atom string;
    // Stored lives on the stack for the whole restore call.
    struct Stored { std::uint32_t key, stringType; std::string text; } stored {
        map (stateKey().c_str()), map (LV2_ATOM__String), juce::MemoryBlock (data, size).toBase64Encoding().toStdString() };

    const auto retrieve = [] (LV2_State_Handle h, std::uint32_t key, std::size_t* valueSize, std::uint32_t* type, std::uint32_t* flags) -> const void*
    {
        auto& s = *static_cast<Stored*> (h);

        // Any other key is reported as absent.
        if (key != s.key)
            return nullptr;

        *valueSize = s.text.size() + 1;
        *type = s.stringType;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return s.text.c_str();
    };

    return state->restore (instance, retrieve, &stored, 0, nullptr) == LV2_STATE_SUCCESS;
}

void KoLv2DescriptorHost::setSampleRate (double newRate)
{
    // An unchanged rate costs no new instance.
    if (newRate == sampleRate)
        return;

    sampleRate = newRate;
    reinstantiate();
}

void KoLv2DescriptorHost::setBlockSize (int newMaxBlockSize)
{
    // Zero or negative sizes become 1.
    const auto size = std::max (1, newMaxBlockSize);

    if (size == blockSize)
        return;

    blockSize = size;
    reinstantiate();
}

// An LV2 instance has its rate and maximum block size for life: a new one takes over the
// state.
void KoLv2DescriptorHost::reinstantiate()
{
    // With no instance only the stored value changes, and load's instantiate picks it up later.
    // The new instance has no editor and is not activated until resume().
    if (instance != nullptr)
    {
        const auto state = getChunk();
        destroy();

        if (instantiate())
            setChunk (state.data(), state.size());
    }
}

void KoLv2DescriptorHost::resume()
{
    if (instance != nullptr && ! resumed)
    {
        // activate is optional in a descriptor.
        if (asDescriptor (descriptor)->activate != nullptr)
            asDescriptor (descriptor)->activate (instance);

        // Tracking this keeps repeated resume() calls from activating twice.
        resumed = true;
    }
}

void KoLv2DescriptorHost::suspend()
{
    if (instance != nullptr && resumed)
    {
        if (asDescriptor (descriptor)->deactivate != nullptr)
            asDescriptor (descriptor)->deactivate (instance);

        resumed = false;
    }
}

bool KoLv2DescriptorHost::queueMidiIn (const juce::MidiMessage& message, int deltaFrames)
{
    // Only short channel messages of 1 to 3 bytes are queued; they go out at their delta frames in
    // the next processBlock.
    if (message.getRawDataSize() < 1 || message.getRawDataSize() > 3 || message.isSysEx())
        return false;

    pendingMidi.emplace_back (deltaFrames, message);
    return true;
}

// A host that sends the position only on changes sends it when nothing was sent yet, when
// the transport starts or stops, changes tempo or metre, or stands anywhere else than where
// the last position sent has moved on to since.
bool KoLv2DescriptorHost::shouldSendPosition (const KoTransportInfo& t) const
{
    switch (positionSent)
    {
        case PositionSent::everyBlock: return true;
        case PositionSent::never:      return false;
        case PositionSent::onChanges:  break;
    }

    if (! sentAny || t.playing != lastSent.playing || t.tempo != lastSent.tempo
         || t.timeSigNumerator != lastSent.timeSigNumerator || t.timeSigDenominator != lastSent.timeSigDenominator)
        return true;

    // For example, a last position of 8.0 playing at 120 bpm and 44100 Hz, 22050 samples ago, is
    // expected to stand at 9.0: a ppq of 9.0 sends nothing, while 10.0 sends. While stopped the
    // expected position stays where it was.
    const double beatsPerSample = lastSent.playing && lastSent.tempo > 0.0 ? lastSent.tempo / 60.0 / sampleRate : 0.0;
    const double expected = lastSent.ppq + (double) samplesSinceSent * beatsPerSample;
    return std::abs (t.ppq - expected) > 1.0e-6;
}

bool KoLv2DescriptorHost::processBlock (int numSamples)
{
    // The block cannot exceed the audio buffers or the maximum the plug-in was promised.
    if (instance == nullptr || numSamples < 0 || numSamples > blockSize)
        return false;

    blockEvents.clear();
    const auto& t = transportInfo;

    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &uridMap);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<std::uint8_t*> (controlIn.data()), sequenceBytes);

    LV2_Atom_Forge_Frame sequence;
    // Unit 0 makes event times frame offsets within the block.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    if (shouldSendPosition (t))
    {
        // The time extension's position: frame, speed, bar and beat in the bar (counted in
        // the metre's beats, as a 32-bit float), beat (the song position in quarter notes),
        // metre and tempo.
        const double quartersPerBar = t.timeSigNumerator * 4.0 / t.timeSigDenominator;
        // The 1e-9 keeps a division that lands just under a whole number on its bar: in 4/4 a bar
        // start of 8 quarters gives bar 2, counted from 0.
        const double bar = quartersPerBar > 0.0 ? std::floor (t.barStartPpq / quartersPerBar + 1.0e-9) : 0.0;

        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, map (LV2_TIME__Position));
        lv2_atom_forge_key (&forge, map (LV2_TIME__frame));          lv2_atom_forge_long (&forge, (std::int64_t) t.samplePosition);
        lv2_atom_forge_key (&forge, map (LV2_TIME__speed));          lv2_atom_forge_float (&forge, t.playing ? 1.0f : 0.0f);
        lv2_atom_forge_key (&forge, map (LV2_TIME__bar));            lv2_atom_forge_long (&forge, (std::int64_t) bar);
        // In 6/8, a ppq of 9.5 with a bar start of 8 gives 1.5 quarters, that is 3 eighth-note
        // beats.
        lv2_atom_forge_key (&forge, map (LV2_TIME__barBeat));        lv2_atom_forge_float (&forge, (float) ((t.ppq - t.barStartPpq) * t.timeSigDenominator / 4.0));

        if (beatSent)
        {
            lv2_atom_forge_key (&forge, map (LV2_TIME__beat));       lv2_atom_forge_double (&forge, t.ppq);
        }

        lv2_atom_forge_key (&forge, map (LV2_TIME__beatUnit));       lv2_atom_forge_int (&forge, t.timeSigDenominator);
        lv2_atom_forge_key (&forge, map (LV2_TIME__beatsPerBar));    lv2_atom_forge_float (&forge, (float) t.timeSigNumerator);
        lv2_atom_forge_key (&forge, map (LV2_TIME__beatsPerMinute)); lv2_atom_forge_float (&forge, (float) t.tempo);
        lv2_atom_forge_pop (&forge, &object);

        // These feed shouldSendPosition's check on the next block.
        sentAny = true;
        lastSent = t;
        samplesSinceSent = 0;
        ++positionsSent;
    }

    for (const auto& [frame, message] : pendingMidi)
    {
        // MIDI events follow the position, in the order they were queued.
        lv2_atom_forge_frame_time (&forge, frame);
        lv2_atom_forge_atom (&forge, (std::uint32_t) message.getRawDataSize(), map (LV2_MIDI__MidiEvent));
        lv2_atom_forge_write (&forge, message.getRawData(), (std::uint32_t) message.getRawDataSize());
    }

    pendingMidi.clear();
    lv2_atom_forge_pop (&forge, &sequence);

    // The output sequence's size is its room, as hosts hand it over.
    auto* out = reinterpret_cast<LV2_Atom_Sequence*> (controlOut.data());
    // The plug-in reads this size as the room it may fill, and overwrites it with what it wrote.
    out->atom.size = (std::uint32_t) (sequenceBytes - sizeof (LV2_Atom));
    out->atom.type = map (LV2_ATOM__Chunk);

    asDescriptor (descriptor)->run (instance, (std::uint32_t) numSamples);
    // Counted from the last position sent, so the expected position moves on between sends.
    samplesSinceSent += numSamples;

    const auto midiType = map (LV2_MIDI__MidiEvent);

    // Events that are not MIDI are skipped; MIDI bodies outside 1 to 3 bytes count as malformed
    // instead of being turned into messages.
    LV2_ATOM_SEQUENCE_FOREACH (out, event)
    {
        if (event->body.type != midiType)
            continue;

        const auto* bytes = reinterpret_cast<const std::uint8_t*> (event + 1);

        if (event->body.size < 1 || event->body.size > 3)
            recordMalformedEvent();
        else
            recordOutputEvent ((int) event->time.frames, juce::MidiMessage (bytes, (int) event->body.size), numSamples);
    }

    return true;
}

//==============================================================================
bool KoLv2DescriptorHost::getEditorSize (int& width, int& height)
{
    // The size is whatever the UI last asked for through the resize feature; the result is true
    // only while a UI is open.
    width = uiWidth;
    height = uiHeight;
    return ui != nullptr;
}

bool KoLv2DescriptorHost::openEditor (void* parentWindow)
{
    // Opening again replaces any open UI; without an instance no UI is made.
    closeEditor();

    using Entry = const LV2UI_Descriptor* (*) (std::uint32_t);
    const auto entry = instance != nullptr ? reinterpret_cast<Entry> (KoPlatform::findSymbol (library, "lv2ui_descriptor")) : nullptr;
    const auto* d = entry != nullptr ? entry (0) : nullptr;

    if (d == nullptr)
        return false;

    uiDescriptor = d;

    // The UI asks for its size through the resize feature.
    uiResize = { this, [] (LV2UI_Feature_Handle h, int width, int height)
    {
        auto& self = *static_cast<KoLv2DescriptorHost*> (h);
        self.uiWidth = width;
        self.uiHeight = height;
        return 0;
    } };
    LV2_Options_Option noOptions[] { { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    LV2_Feature parentFeature { LV2_UI__parent, parentWindow };
    LV2_Feature resizeFeature { LV2_UI__resize, &uiResize };
    LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, instance };
    LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, noOptions };
    const LV2_Feature* features[] { &parentFeature, &resizeFeature, &instanceFeature, &mapFeature, &idleFeature, &optionsFeature, nullptr };

    LV2UI_Widget widget = nullptr;
    // Values that the UI writes to ports are dropped.
    const auto write = [] (LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {};
    ui = d->instantiate (d, KO_LV2_URI, (bundle + "/").c_str(), write, this, &widget, features);
    return ui != nullptr;
}

void KoLv2DescriptorHost::idleEditor()
{
    const auto* d = static_cast<const LV2UI_Descriptor*> (uiDescriptor);

    // A UI without the idle interface is never driven here.
    if (ui != nullptr)
        if (const auto* idle = static_cast<const LV2UI_Idle_Interface*> (d->extension_data (LV2_UI__idleInterface)))
            idle->idle (ui);
}

void KoLv2DescriptorHost::closeEditor()
{
    // Clearing ui makes a second call, and the destructor's call through close, do nothing.
    if (ui != nullptr)
    {
        static_cast<const LV2UI_Descriptor*> (uiDescriptor)->cleanup (ui);
        ui = nullptr;
    }
}
