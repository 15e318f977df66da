#include "host/KoFormatHost.h"
#include "host/KoVstHost.h"
#include "platform/KoPlatform.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    constexpr std::size_t bankChunkOffset = offsetof (vst::fxBank, content);              // the chunk's size
    constexpr std::size_t bankHeaderSize = bankChunkOffset + sizeof (vst::VstInt32);      // the chunk itself

    // The VST3 wrapper's header before a VST 2 compatible record: "VstW", the length of the
    // rest of the header (8), a version (1) and the bypass flag.
    constexpr std::uint32_t vstwMagic = 0x56737457;
    constexpr std::size_t vstwHeaderSize = 16;

    // The framework's VST3 wrapper appends its own data to the plug-in's state: a zero
    // 64-bit word, its data, that data's 64-bit length and this marker.
    constexpr const char* frameworkTrailerMarker = "JUCEPrivateData";
    constexpr std::size_t frameworkTrailerMarkerLength = 15;

    // The LV2 wrapper keeps the whole state in this property of the plug-in, as text.
    constexpr const char* lv2StateProperty = ":StateString";

    // Messages dispatched at most in one go between blocks, so that a stream of timer
    // messages cannot hold the host.
    constexpr int maxMessagesAtOnce = 256;

    void writeBigEndian (std::uint8_t* p, std::uint32_t value) noexcept
    {
        p[0] = std::uint8_t (value >> 24);
        p[1] = std::uint8_t (value >> 16);
        p[2] = std::uint8_t (value >> 8);
        p[3] = std::uint8_t (value);
    }

    // Where the VST 2 compatible bank record starts in a VST3 state ("VstW" header or not),
    // or npos when there is none.
    std::size_t findBankRecord (const std::uint8_t* data, std::size_t size) noexcept
    {
        std::size_t at = 0;

        if (size >= 8 && juce::ByteOrder::bigEndianInt (data) == vstwMagic)
            at = 8 + juce::ByteOrder::bigEndianInt (data + 4);

        if (at > size || size - at < bankHeaderSize
             || juce::ByteOrder::bigEndianInt (data + at) != vst::cMagic
             || juce::ByteOrder::bigEndianInt (data + at + offsetof (vst::fxBank, fxMagic)) != vst::chunkBankMagic)
            return std::string::npos;

        return at;
    }

    // The plug-in's chunk inside a VST3 state written with a VST 2 compatible bank record,
    // without the framework's trailer; empty when the state has no such record.
    std::vector<std::uint8_t> chunkFromBankState (const std::uint8_t* data, std::size_t size)
    {
        const auto at = findBankRecord (data, size);

        if (at == std::string::npos)
            return {};

        const auto* chunk = data + at + bankHeaderSize;
        std::size_t length = std::min<std::size_t> (juce::ByteOrder::bigEndianInt (data + at + bankChunkOffset), size - at - bankHeaderSize);
        const std::size_t words = 2 * sizeof (std::uint64_t);

        if (length >= frameworkTrailerMarkerLength + words
             && std::memcmp (chunk + length - frameworkTrailerMarkerLength, frameworkTrailerMarker, frameworkTrailerMarkerLength) == 0)
        {
            const auto privateSize = juce::ByteOrder::littleEndianInt64 (chunk + length - frameworkTrailerMarkerLength - sizeof (std::uint64_t));

            if (privateSize <= length - frameworkTrailerMarkerLength - words)
                length -= frameworkTrailerMarkerLength + words + (std::size_t) privateSize;
        }

        return { chunk, chunk + length };
    }

    // A VST3 state holding the chunk in a VST 2 compatible bank record, with the plug-in
    // identifier and version taken from the record the plug-in wrote itself (if any).
    juce::MemoryBlock bankStateWithChunk (const void* chunk, std::size_t size, const juce::MemoryBlock& ownState)
    {
        std::vector<std::uint8_t> header (vstwHeaderSize + bankHeaderSize, 0);
        auto* bank = header.data() + vstwHeaderSize;

        writeBigEndian (header.data(), vstwMagic);
        writeBigEndian (header.data() + 4, 8);
        writeBigEndian (header.data() + 8, 1);

        const auto* own = static_cast<const std::uint8_t*> (ownState.getData());
        const auto ownAt = findBankRecord (own, ownState.getSize());

        if (ownAt != std::string::npos)
        {
            std::memcpy (bank + offsetof (vst::fxBank, fxID), own + ownAt + offsetof (vst::fxBank, fxID), 4);
            std::memcpy (bank + offsetof (vst::fxBank, fxVersion), own + ownAt + offsetof (vst::fxBank, fxVersion), 4);
        }

        writeBigEndian (bank, vst::cMagic);
        writeBigEndian (bank + offsetof (vst::fxBank, byteSize), std::uint32_t (bankHeaderSize - 8 + size));
        writeBigEndian (bank + offsetof (vst::fxBank, fxMagic), vst::chunkBankMagic);
        writeBigEndian (bank + offsetof (vst::fxBank, version), 2);
        writeBigEndian (bank + bankChunkOffset, std::uint32_t (size));

        juce::MemoryBlock state (header.data(), header.size());
        state.append (chunk, size);
        return state;
    }

    // The plug-in URI a bundle's manifest declares ("<uri> a lv2:Plugin").
    juce::String pluginUriInManifest (const juce::File& bundle)
    {
        const auto text = bundle.getChildFile ("manifest.ttl").loadFileAsString();

        for (int from = 0;;)
        {
            const int open = text.indexOfChar (from, '<');
            const int close = open < 0 ? -1 : text.indexOfChar (open, '>');

            if (close < 0)
                return {};

            if (text.substring (close + 1).trimStart().startsWith ("a lv2:Plugin"))
                return text.substring (open + 1, close);

            from = close + 1;
        }
    }

    bool isValidMidi (const juce::uint8* data, int size) noexcept
    {
        if (size < 1 || data[0] < 0x80 || data[0] == 0xf7)
            return false;

        if (data[0] == 0xf0)
            return size >= 2 && data[size - 1] == 0xf7;

        return size == juce::MidiMessage::getMessageLengthFromFirstByte (data[0]);
    }
}

//==============================================================================
// The transport as the framework's play head, read the way the VST 2 wrapper reads the
// VST 2 time info, so that every format starts from the same position.
class KoFormatHost::PlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override     { return position; }

    void set (const KoTransportInfo& t)
    {
        PositionInfo p;
        p.setBpm (t.tempo);
        p.setTimeSignature (TimeSignature { t.timeSigNumerator, t.timeSigDenominator });
        p.setTimeInSamples ((juce::int64) (t.samplePosition + 0.5));
        p.setTimeInSeconds (t.samplePosition / t.sampleRate);
        p.setPpqPosition (t.ppq);
        p.setPpqPositionOfLastBarStart (t.barStartPpq);
        p.setIsPlaying (t.playing);
        p.setIsLooping (t.looping);

        if (t.looping)
            p.setLoopPoints (LoopPoints { t.loopStartPpq, t.loopEndPpq });

        position = p;
    }

private:
    PositionInfo position;
};

//==============================================================================
KoFormatHost::KoFormatHost (Format f)
    : format (f),
      playHead (std::make_unique<PlayHead>())
{
    if (format == Format::vst3)
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
   #if JUCE_PLUGINHOST_LV2
    else
        pluginFormat = std::make_unique<juce::LV2PluginFormat>();
   #endif

    blockEvents.reserve (4096);
    midi.ensureSize (1 << 16);
}

KoFormatHost::~KoFormatHost()
{
    close();
}

bool KoFormatHost::fail (std::string message)
{
    error = std::move (message);
    return false;
}

bool KoFormatHost::findDescription (const juce::File& bundle, juce::PluginDescription& description)
{
    const auto path = bundle.getFullPathName();
    juce::String identifier = path;

    if (pluginFormat == nullptr)
        return fail ("cannot load " + path.toStdString() + ": this build hosts no LV2 plug-ins");

    if (format == Format::vst3 && bundle.isDirectory() && KoPlatform::vst3ModuleFolderToHost != nullptr)
        identifier = bundle.getChildFile ("Contents").getChildFile (KoPlatform::vst3ModuleFolderToHost)
                           .getChildFile (bundle.getFileName()).getFullPathName();

    if (format == Format::lv2)
    {
        // LV2 plug-ins are known by URI: the bundle's folder is added to those the format
        // reads. The format has already read its default folders (~/.lv2, /usr/lib/lv2,
        // /usr/local/lib/lv2), and of two bundles with one URI it keeps the first.
        identifier = pluginUriInManifest (bundle);

        if (identifier.isEmpty())
            return fail ("cannot load " + path.toStdString() + ": its manifest.ttl names no LV2 plug-in");

        const auto folder = bundle.getParentDirectory();
        const auto known = pluginFormat->searchPathsForPlugins ({}, false);

        if (known.contains (identifier) && ! pluginFormat->getDefaultLocationsToSearch().isFileInPath (bundle, false))
            return fail ("cannot load " + path.toStdString() + ": another bundle with the plug-in "
                         + identifier.toStdString() + " is installed in an LV2 folder the framework reads first ("
                         + pluginFormat->getDefaultLocationsToSearch().toString().toStdString() + ")");

        pluginFormat->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false);
    }

    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, identifier);

    if (found.isEmpty())
        return fail ("cannot load " + path.toStdString() + ": no " + (format == Format::vst3 ? "VST3" : "LV2")
                     + " plug-in found in it");

    description = *found.getFirst();
    return true;
}

bool KoFormatHost::load (const std::string& bundlePath)
{
    close();
    error.clear();
    clearRecords();

    if (bundlePath.empty())
        return fail ("no plug-in path given");

    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (bundlePath));

    if (! bundle.exists())
        return fail ("cannot load " + bundlePath + ": no such file or folder");

    juce::PluginDescription description;

    if (! findDescription (bundle, description))
        return false;

    juce::String message;
    instance = pluginFormat->createInstanceFromDescription (description, sampleRate, blockSize, message);

    if (instance == nullptr)
        return fail ("cannot load " + bundlePath + ": " + (message.isEmpty() ? "the framework made no instance" : message.toStdString()));

    instance->setPlayHead (playHead.get());
    transportInfo = {};
    transportInfo.sampleRate = sampleRate;
    allocateBuffers();
    return true;
}

void KoFormatHost::close()
{
    closeEditor();

    if (instance != nullptr && resumed)
        instance->releaseResources();

    instance.reset();
    resumed = false;
    midi.clear();
    blockEvents.clear();
}

std::string KoFormatHost::getName()
{
    return instance != nullptr ? instance->getName().toStdString() : std::string();
}

//==============================================================================
int KoFormatHost::getNumParams()
{
    return instance != nullptr ? instance->getParameters().size() : 0;
}

std::string KoFormatHost::getParameterName (int index)
{
    if (instance == nullptr)
        return {};

    auto* parameter = instance->getParameters()[index];
    return parameter != nullptr ? parameter->getName (1024).toStdString() : std::string();
}

float KoFormatHost::getParameter (int index)
{
    if (instance == nullptr)
        return 0.0f;

    auto* parameter = instance->getParameters()[index];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void KoFormatHost::setParameter (int index, float normalisedValue)
{
    if (instance == nullptr)
        return;

    if (auto* parameter = instance->getParameters()[index])
        parameter->setValue (normalisedValue);
}

//==============================================================================
juce::MemoryBlock KoFormatHost::getFormatState()
{
    juce::MemoryBlock state;

    if (instance == nullptr)
        return state;

    instance->getStateInformation (state);

    if (format == Format::vst3)
    {
        // The framework keeps the component's and the controller's states in an element of
        // its own; the component's is the plug-in's.
        juce::MemoryBlock component;

        if (auto element = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
            if (auto* child = element->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());

        return component;
    }

    return state;
}

void KoFormatHost::setFormatState (const juce::MemoryBlock& state)
{
    if (instance == nullptr)
        return;

    if (format == Format::vst3)
    {
        juce::XmlElement element ("VST3PluginState");
        element.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());

        juce::MemoryBlock wrapped;
        juce::AudioProcessor::copyXmlToBinary (element, wrapped);
        instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
        return;
    }

    instance->setStateInformation (state.getData(), (int) state.getSize());
}

std::vector<std::uint8_t> KoFormatHost::getChunk()
{
    const auto state = getFormatState();
    const auto* bytes = static_cast<const std::uint8_t*> (state.getData());

    if (format == Format::vst3)
        return chunkFromBankState (bytes, state.getSize());

    // The saved LV2 state as text: the plug-in's property holds the state in the
    // framework's base-64 form ("length.digits"), quoted.
    const auto text = state.toString();
    const int property = text.indexOf (lv2StateProperty);
    const int open = property < 0 ? -1 : text.indexOfChar (property, '"');
    const int close = open < 0 ? -1 : text.indexOfChar (open + 1, '"');

    if (close < 0)
        return {};

    juce::MemoryBlock chunk;

    if (! chunk.fromBase64Encoding (text.substring (open + 1, close)))
        return {};

    const auto* data = static_cast<const std::uint8_t*> (chunk.getData());
    return { data, data + chunk.getSize() };
}

bool KoFormatHost::setChunk (const void* data, std::size_t size)
{
    if (instance == nullptr || (data == nullptr && size > 0))
        return false;

    if (format == Format::vst3)
    {
        setFormatState (bankStateWithChunk (data, size, getFormatState()));
        return true;
    }

    // A saved LV2 state (as a host keeps it in a session) with the plug-in's one property.
    const juce::String uri = instance->getPluginDescription().fileOrIdentifier;
    const auto text = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                      "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                      "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                      "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
                      "<urn:kovardelo-host:state>\n"
                      "\ta pset:Preset ;\n"
                      "\tlv2:appliesTo <" + uri + "> ;\n"
                      "\tstate:state [\n"
                      "\t\t<" + uri + lv2StateProperty + "> \""
                    + juce::MemoryBlock (data, size).toBase64Encoding() + "\"\n"
                      "\t] .\n";

    setFormatState (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return true;
}

//==============================================================================
void KoFormatHost::setSampleRate (double newRate)
{
    sampleRate = newRate;
    transportInfo.sampleRate = newRate;

    if (instance != nullptr && resumed)
    {
        suspend();
        resume();
    }
}

void KoFormatHost::setBlockSize (int newMaxBlockSize)
{
    blockSize = newMaxBlockSize < 1 ? 1 : newMaxBlockSize;

    if (instance != nullptr)
    {
        const bool wasResumed = resumed;

        if (wasResumed)
            suspend();

        allocateBuffers();

        if (wasResumed)
            resume();
    }
}

void KoFormatHost::allocateBuffers()
{
    const int count = instance != nullptr ? std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()) : 0;
    channels.assign ((std::size_t) count, std::vector<float> ((std::size_t) blockSize, 0.0f));
    channelPointers.clear();

    for (auto& c : channels)
        channelPointers.push_back (c.data());

    channelPointers.push_back (nullptr);
}

void KoFormatHost::resume()
{
    if (instance != nullptr && ! resumed)
    {
        instance->prepareToPlay (sampleRate, blockSize);
        resumed = true;
    }
}

void KoFormatHost::suspend()
{
    if (instance != nullptr && resumed)
    {
        instance->releaseResources();
        resumed = false;
    }
}

void KoFormatHost::setBypassed (bool shouldBeBypassed)
{
    if (instance == nullptr)
        return;

    if (auto* bypass = instance->getBypassParameter())
        bypass->setValue (shouldBeBypassed ? 1.0f : 0.0f);
}

bool KoFormatHost::queueMidiIn (const juce::MidiMessage& message, int deltaFrames)
{
    const int size = message.getRawDataSize();

    if (size < 1 || size > 3 || message.isSysEx())
        return false;

    midi.addEvent (message, deltaFrames);
    return true;
}

bool KoFormatHost::processBlock (int numSamples)
{
    if (instance == nullptr || numSamples < 0 || numSamples > blockSize)
        return false;

    blockEvents.clear();
    playHead->set (transportInfo);

    juce::AudioBuffer<float> audio (channelPointers.data(), (int) channels.size(), numSamples);
    instance->processBlock (audio, midi);

    for (const auto event : midi)
    {
        if (isValidMidi (event.data, event.numBytes))
            recordOutputEvent (event.samplePosition, juce::MidiMessage (event.data, event.numBytes), numSamples);
        else
            recordMalformedEvent();
    }

    midi.clear();
    return true;
}

void KoFormatHost::dispatchMessages()
{
    for (int i = 0; i < maxMessagesAtOnce && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {}
}

//==============================================================================
bool KoFormatHost::getEditorSize (int& width, int& height)
{
    if (instance == nullptr || ! instance->hasEditor())
        return false;

    if (editor == nullptr)
        editor.reset (instance->createEditorIfNeeded());

    if (editor == nullptr)
        return false;

    width = editor->getWidth();
    height = editor->getHeight();
    return width > 0 && height > 0;
}

bool KoFormatHost::openEditor (void* parentWindow)
{
    int width = 0, height = 0;

    if (! getEditorSize (width, height))
        return false;

    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0, parentWindow);
    editor->setVisible (true);

    // The framework's LV2 editor on Linux sizes the window it shows the plug-in's view in
    // only when the editor is resized after going on screen (until then the view is cut to
    // one pixel), as in a host's window that is laid out after the editor is placed in it.
    editor->setSize (width + 1, height);
    editor->setSize (width, height);

    // The framework's LV2 hosting embeds the plug-in's X11 window in components (one of them
    // a window of its own on the desktop) that take the keyboard focus back whenever the
    // plug-in's window takes it, and the plug-in's menus close as soon as its windows lose
    // the focus. The host's side of an LV2 editor takes no focus, so the plug-in's window
    // keeps what it takes, as in hosts that leave the focus to the plug-in's window. (The
    // VST3's keeps it: without it, under wine, the plug-in's window takes no clicks.)
    std::function<void (juce::Component&)> leaveFocus = [&] (juce::Component& c)
    {
        c.setWantsKeyboardFocus (false);

        for (auto* child : c.getChildren())
            leaveFocus (*child);
    };

    for (int i = 0; format == Format::lv2 && i < juce::Desktop::getInstance().getNumComponents(); ++i)
        leaveFocus (*juce::Desktop::getInstance().getComponent (i));

    dispatchMessages();
    return editor->isOnDesktop();
}

void KoFormatHost::idleEditor()
{
    dispatchMessages();
}

void KoFormatHost::closeEditor()
{
    if (editor == nullptr)
        return;

    // Deleted while still on the desktop, as a host closes a plug-in's window: the hosting's
    // window has the plug-in's view removed first, while the window the view lives in
    // still exists (taken off the desktop first, its X window and with it the view's would
    // be gone before the view is told).
    editor.reset();
    dispatchMessages();
}

//==============================================================================
std::unique_ptr<KoPluginHost> koCreatePluginHost (const std::string& path)
{
    const auto name = juce::String (path).trimCharactersAtEnd ("/\\").toLowerCase();

    if (name.endsWith (".vst3"))
        return std::make_unique<KoFormatHost> (KoFormatHost::Format::vst3);

    if (name.endsWith (".lv2"))
        return std::make_unique<KoFormatHost> (KoFormatHost::Format::lv2);

    return std::make_unique<KoVstHost>();
}
