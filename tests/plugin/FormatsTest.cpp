// The VST3 and LV2 bundles against the VST 2 library, each loaded by the headless host the
// way a host of its format loads it (the VST3 and LV2 through the framework's own plug-in
// hosting): the same identity and parameters, the same MIDI over a table of transports,
// block patterns and states, states that move between formats, and corrupt states refused.

#include <gtest/gtest.h>

#include "KoPluginMessages.h"
#include "common/KoTestHome.h"
#include "host/KoFormatHost.h"
#include "host/KoHostCommandLine.h"
#include "host/KoVstHost.h"
#include "KoParameterTable.h"

#ifdef KO_LV2_PATH
 #include "KoLv2DescriptorHost.h"
#endif

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace
{
struct Format
{
    const char* name;
    const char* path;
};

const Format vst2 { "VST 2", KO_PLUGIN_PATH };
const Format vst3 { "VST3", KO_VST3_PATH };

// LV2 is built on Linux only.
#ifdef KO_LV2_PATH
const Format lv2 { "LV2", KO_LV2_PATH };
const std::vector<Format> otherFormats { vst3, lv2 };
#else
const std::vector<Format> otherFormats { vst3 };
#endif

const std::vector<Format> allFormats = [] { auto all = otherFormats; all.insert (all.begin(), vst2); return all; }();

std::unique_ptr<KoPluginHost> load (const Format& format)
{
    auto host = koCreatePluginHost (format.path);

    if (! host->load (format.path))
        ADD_FAILURE() << format.name << ": " << host->getError();

    return host;
}

KoFormatHost& asFormatHost (KoPluginHost& host)
{
    return dynamic_cast<KoFormatHost&> (host);
}

std::vector<std::uint8_t> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// The 265 parameters of a format the framework hosts, in the plug-in's order, found by
// their identifiers: the VST3 numbers them as the VST 2 does, the LV2 names them by URI (the
// framework's LV2 host lists them in an order of its own). Null where one is missing.
std::vector<juce::AudioProcessorParameter*> inPluginOrder (KoFormatHost& host)
{
    std::map<juce::String, juce::AudioProcessorParameter*> byId;

    for (auto* p : host.getInstance()->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            byId[hosted->getParameterID()] = p;

    std::vector<juce::AudioProcessorParameter*> result;

    for (const auto& r : expectedParameters())
    {
        const auto id = host.getFormat() == KoFormatHost::Format::vst3 ? juce::String (r.index)
                                                                        : "des:" KO_LV2_URI ":" + juce::String (r.id);
        const auto found = byId.find (id);
        result.push_back (found != byId.end() ? found->second : nullptr);
    }

    return result;
}

// What the host received, byte for byte, and where.
struct Event
{
    std::int64_t samplePosition, block;
    std::vector<juce::uint8> bytes;

    bool operator== (const Event& other) const
    {
        return samplePosition == other.samplePosition && block == other.block && bytes == other.bytes;
    }
};

std::ostream& operator<< (std::ostream& out, const Event& e)
{
    out << e.samplePosition << " (block " << e.block << ")";

    for (auto b : e.bytes)
        out << " " << std::hex << (int) b << std::dec;

    return out;
}

struct Run
{
    std::vector<Event> events;
    std::vector<std::uint8_t> savedState;
};

std::vector<Event> eventsOf (const KoTransportPlayer& player)
{
    std::vector<Event> events;

    for (const auto& e : player.getEvents())
        events.push_back ({ e.samplePosition, e.block, { e.message.getRawData(), e.message.getRawData() + e.message.getRawDataSize() } });

    return events;
}

// Plays a command line's transport (its plug-in path aside) through a loaded host, as
// kovardelo-host plays it, after restoring the state (when given).
Run play (KoPluginHost& host, const std::string& arguments, const std::vector<std::uint8_t>& state)
{
    std::vector<std::string> args { "plug-in" };
    std::istringstream words (arguments);

    for (std::string word; words >> word;)
        args.push_back (word);

    KoHostOptions options;
    std::string error;
    EXPECT_TRUE (koParseHostArguments (args, options, error)) << error;

    if (! state.empty())
        EXPECT_TRUE (host.setChunk (state));

    KoTransportPlayer player (host, { options.sampleRate, options.blockSize, options.tempo });
    EXPECT_TRUE (koPlayBars (player, options));
    EXPECT_EQ (host.getNumOutOfBlockEvents(), 0);
    EXPECT_EQ (host.getNumMalformedEvents(), 0);

    Run run;
    run.events = eventsOf (player);
    run.savedState = host.getChunk();
    return run;
}

Run play (const Format& format, const std::string& arguments, const std::vector<std::uint8_t>& state)
{
    const auto host = load (format);
    return host->isLoaded() ? play (*host, arguments, state) : Run {};
}

// The VST 2's events as a format hands them to its host. The VST3 carries a note-on of
// velocity 0 (MIDI's other form of a note-off) as a note-off event: the framework's VST3
// wrapper makes one of it, and the host hands out a note-off.
std::vector<Event> asSentThrough (const Format& format, std::vector<Event> events)
{
    if (std::string (format.name) == vst3.name)
        for (auto& e : events)
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] == 0)
                e.bytes[0] = (juce::uint8) (0x80 | (e.bytes[0] & 0x0f));

    return events;
}

// The transports of the comparison with the Windows build, longer stops for the post-stop
// burst, and rates from 44.1 to 192 kHz.
const char* const transports[] = {
    "--bars 4 --tempo 120 --sample-rate 44100 --block-size 512 --tail-blocks 60",
    "--bars 7 --tempo 97.5 --sample-rate 48000 --block-size 333",
    "--bars 16 --tempo 187 --sample-rate 96000 --block-size 64",
    "--bars 1 --tempo 60 --sample-rate 22050 --block-size 1",
    "--bars 6 --tempo 140 --sample-rate 44100 --blocks 0,1,256,0,17 --script b0=tempo:133,q6=jump:2,b200=stop,b230=play,q8=loop:8:12,b900=noloop",
    "--bars 8 --tempo 300 --sample-rate 192000 --blocks 0,4096,1 --script b3=stop,b9=play,q10=jump:0 --tail-blocks 60",
    "--bars 3 --tempo 72.25 --sample-rate 88200 --blocks 1000,0,24 --script q3=loop:1:3,b400=noloop,b500=tempo:180",
    "--bars 6 --tempo 128 --sample-rate 176400 --block-size 2048 --script q8=stop,b200=play,q14=tempo:90",
};

// The default state with these parameters written (identifier, normalised value).
std::vector<std::uint8_t> defaultStateWith (const std::vector<std::pair<std::string, float>>& writes)
{
    KoVstHost host;
    EXPECT_TRUE (host.load (vst2.path)) << host.getError();

    for (const auto& [id, value] : writes)
        host.setParameter (indexOf (id), value);

    return host.getChunk();
}

// The default state; changed step notes, velocities, gates and LFO 1; the custom scale
// with swing, other directions, speeds, a controller from row 2 and LFO 2; the default state
// with steps of velocity 0; and pitch bend from row 2 and LFO 1 with the mod wheel from
// row 3.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> states()
{
    std::vector<std::pair<std::string, float>> silentSteps, bends {
        { "vardelo_row2_targetmenu_main", 0.5f }, { "vardelo_row2_targetmenu_midi", 0.5f },      // pitch bend
        { "vardelo_row3_targetmenu_main", 0.5f }, { "vardelo_row3_targetmenu_midi", 0.25f },     // mod wheel
        { "vardelo_lfo1_targetmenu_main", 0.5f }, { "vardelo_lfo1_targetmenu_midi", 0.5f },      // pitch bend
        { "vardelo_lfo1_depth", 1.0f },
    };

    for (int step = 1; step <= 16; ++step)
    {
        bends.push_back ({ "vardelo_row2_step" + std::to_string (step) + "val", (float) (step % 5) / 4.0f });
        bends.push_back ({ "vardelo_row3_step" + std::to_string (step) + "val", (float) (step % 3) / 2.0f });
    }

    for (int step : { 1, 4, 6, 11 })
        silentSteps.push_back ({ "vardelo_row1_step" + std::to_string (step) + "velo", 0.0f });

    return { { "default", {} },
             { "changed", readFile (KO_STATE_DATA_DIR "/changed.kostate") },
             { "varied", readFile (KO_STATE_DATA_DIR "/varied.kostate") },
             { "silent steps", defaultStateWith (silentSteps) },
             { "bends", defaultStateWith (bends) } };
}
} // namespace

TEST (PluginFormats, EachFormatShowsTheSameInstrument)
{
    const auto rows = expectedParameters();
    ASSERT_EQ (rows.size(), 265u);

    for (const auto& format : otherFormats)
    {
        SCOPED_TRACE (format.name);
        const auto host = load (format);
        ASSERT_TRUE (host->isLoaded());
        auto& formatHost = asFormatHost (*host);
        auto* instance = formatHost.getInstance();
        const auto description = instance->getPluginDescription();

        EXPECT_EQ (host->getName(), "KO-VARDELO");
        EXPECT_EQ (description.manufacturerName, "KO-Plugins");
        EXPECT_TRUE (description.isInstrument);
        EXPECT_TRUE (instance->acceptsMidi());
        EXPECT_TRUE (instance->producesMidi());
        EXPECT_TRUE (instance->hasEditor());

        // The framework's LV2 host reads no version; hosts find it in the bundle's data.
        if (formatHost.getFormat() == KoFormatHost::Format::vst3)
            EXPECT_EQ (description.version, "1.4.2.3");
        else
            EXPECT_TRUE (juce::File (format.path).getChildFile ("dsp.ttl").loadFileAsString().contains ("doap:revision \"1.4.2.3\""));

        // The 265 with the VST 2's names and defaults. The LV2 data files give the defaults
        // as plain values with six digits. A VST3 host shows each value as the VST 2's does
        // (an LV2 host shows the plain numbers).
        const auto parameters = inPluginOrder (formatHost);
        const bool vst3 = formatHost.getFormat() == KoFormatHost::Format::vst3;

        for (const auto& r : rows)
        {
            auto* p = parameters[(size_t) r.index];
            ASSERT_NE (p, nullptr) << r.id;
            EXPECT_EQ (p->getName (1024).toStdString(), r.name) << r.index;
            EXPECT_NEAR (p->getDefaultValue(), r.normalisedDefault, 1.0e-6f) << r.index;
            EXPECT_NEAR (p->getValue(), r.normalisedDefault, 1.0e-6f) << r.index;
            EXPECT_TRUE (p->isAutomatable()) << r.index;

            if (vst3)
                EXPECT_EQ (p->getText (p->getValue(), 1024).toStdString(), r.display) << r.index;
        }

        // Typed into a VST3 host, text reads as the VST 2 reads it.
        if (vst3)
        {
            auto* scale = parameters[(size_t) indexOf ("vardelo_row1_scale")];
            const float lydian = scale->getValueForText ("lydian");
            EXPECT_EQ (scale->getText (lydian, 1024), "Lydian");

            auto* channel = parameters[(size_t) indexOf ("vardelo_midi_midich")];
            EXPECT_FLOAT_EQ (channel->getValueForText ("99"), 1.0f);
        }

        // Besides them, the host's bypass (the VST3 wrapper's parameter, the LV2's "enabled"
        // port) and, in the VST3, one parameter per controller and channel for incoming
        // controllers, which a host cannot automate.
        int bypasses = 0, controllers = 0;

        for (auto* p : instance->getParameters())
        {
            if (std::find (parameters.begin(), parameters.end(), p) != parameters.end())
                continue;

            if (p == instance->getBypassParameter())
                ++bypasses;
            else if (p->getName (1024).startsWith ("MIDI CC ") && ! p->isAutomatable())
                ++controllers;
            else
                ADD_FAILURE() << "another parameter: " << p->getName (1024);
        }

        EXPECT_EQ (bypasses, 1);
        EXPECT_EQ (controllers, formatHost.getFormat() == KoFormatHost::Format::vst3 ? 16 * 130 : 0);
    }
}

// Every parameter written through each format's host lands as the same value: the states
// saved afterwards are the same bytes (the ranges, steps and identifiers agree). Left out:
// the triggers, which fire when written, and the snapshot selector, which rewrites the step
// parameters (how it meets writes of those in the same block depends on the format's order).
TEST (PluginFormats, ParameterWritesLandAlikeInEveryFormat)
{
    const auto value = [] (int index) { return (float) ((index * 7) % 5) / 4.0f; };   // exact in every range
    const auto written = [] (int index) { return index < indexOf ("rnd_seq1_note") && index != indexOf ("vardelo_snapshot"); };

    KoVstHost reference;
    ASSERT_TRUE (reference.load (vst2.path)) << reference.getError();

    for (int i = 0; i < 265; ++i)
        if (written (i))
            reference.setParameter (i, value (i));

    const auto expected = reference.getChunk();

    for (const auto& format : otherFormats)
    {
        const auto host = load (format);
        const auto parameters = inPluginOrder (asFormatHost (*host));

        for (int i = 0; i < 265; ++i)
            if (written (i) && parameters[(size_t) i] != nullptr)
                parameters[(size_t) i]->setValue (value (i));

        // The formats hand parameter changes over with the next block.
        host->resume();
        host->processBlock (0);
        EXPECT_EQ (host->getChunk(), expected) << format.name;
    }
}

TEST (PluginFormats, EachFormatPlaysTheVst2sMidi)
{
    for (const auto& [stateName, state] : states())
    {
        for (const auto* transport : transports)
        {
            SCOPED_TRACE (stateName + " state, " + transport);
            const auto reference = play (vst2, transport, state);
            ASSERT_FALSE (reference.events.empty());
            ASSERT_FALSE (reference.savedState.empty());

            if (stateName == "silent steps")
                EXPECT_NE (asSentThrough (vst3, reference.events), reference.events) << "no note-on of velocity 0 played";

            if (stateName == "bends")
            {
                const auto sends = [&] (juce::uint8 status, int controller)
                {
                    return std::any_of (reference.events.begin(), reference.events.end(), [&] (const Event& e)
                                        { return (e.bytes[0] & 0xf0) == status && (controller < 0 || e.bytes[1] == controller); });
                };

                EXPECT_TRUE (sends (0xe0, -1)) << "no pitch bend played";
                EXPECT_TRUE (sends (0xb0, 1)) << "no mod wheel played";
            }

            for (const auto& format : otherFormats)
            {
                const auto run = play (format, transport, state);
                EXPECT_EQ (run.events, asSentThrough (format, reference.events)) << format.name;
                EXPECT_EQ (run.savedState, reference.savedState) << format.name;
            }
        }
    }
}

// A state saved through any format restores through any other: it plays what the original
// played and is saved as the same state again.
TEST (PluginFormats, StatesMoveBetweenFormats)
{
    const auto* transport = "--bars 4 --tempo 133 --sample-rate 48000 --block-size 256 --tail-blocks 60";
    const auto reference = play (vst2, transport, readFile (KO_STATE_DATA_DIR "/varied.kostate"));
    for (const auto& from : allFormats)
    {
        const auto host = load (from);
        host->setChunk (reference.savedState);
        const auto saved = host->getChunk();
        EXPECT_EQ (saved, reference.savedState) << "saved through " << from.name;

        for (const auto& to : allFormats)
        {
            SCOPED_TRACE (std::string ("saved through ") + from.name + ", restored through " + to.name);
            const auto run = play (to, transport, saved);
            EXPECT_EQ (run.events, asSentThrough (to, reference.events));
            EXPECT_EQ (run.savedState, reference.savedState);
        }
    }
}

namespace
{
// A VST 2 bank record holding the chunk, as a host keeps a VST 2 plug-in's state (the
// fields big-endian), with the "VstW" header of a VST3's VST 2 compatible state or without.
std::vector<std::uint8_t> bankRecord (const std::vector<std::uint8_t>& chunk, bool withVstwHeader)
{
    const auto bigEndian = [] (std::uint32_t v) { return (int) juce::ByteOrder::swapIfLittleEndian (v); };

    vst::fxBank bank {};
    bank.chunkMagic = bigEndian (vst::cMagic);
    bank.byteSize = bigEndian ((std::uint32_t) (offsetof (vst::fxBank, content.data.chunk) - 8 + chunk.size()));
    bank.fxMagic = bigEndian (vst::chunkBankMagic);
    bank.version = bigEndian (1);
    bank.fxID = bigEndian (0x4B6F3134);
    bank.fxVersion = bigEndian (0x01040203);
    bank.numPrograms = bigEndian (1);
    bank.content.data.size = bigEndian ((std::uint32_t) chunk.size());

    const auto* record = reinterpret_cast<const std::uint8_t*> (&bank);
    std::vector<std::uint8_t> result;

    if (withVstwHeader)
        for (std::uint32_t word : { 0x56737457u, 8u, 1u, 0u })
            for (int shift = 24; shift >= 0; shift -= 8)
                result.push_back ((std::uint8_t) (word >> shift));

    result.insert (result.end(), record, record + offsetof (vst::fxBank, content.data.chunk));
    result.insert (result.end(), chunk.begin(), chunk.end());
    return result;
}

// A VST3 preset file holding the state (some hosts hand a whole file over): a 48-byte header
// ("VST3", a version, the class identifier as text, the chunk list's offset), the state,
// then the list with its one "Comp" entry (offset and size), numbers little-endian.
std::vector<std::uint8_t> presetFile (const std::vector<std::uint8_t>& state)
{
    const auto littleEndian = [] (std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back ((std::uint8_t) (value >> (8 * i)));
    };

    std::vector<std::uint8_t> file { 'V', 'S', 'T', '3' };
    littleEndian (file, 1, 4);
    file.insert (file.end(), 32, '0');
    littleEndian (file, 48 + state.size(), 8);
    file.insert (file.end(), state.begin(), state.end());
    file.insert (file.end(), { 'L', 'i', 's', 't' });
    littleEndian (file, 1, 4);
    file.insert (file.end(), { 'C', 'o', 'm', 'p' });
    littleEndian (file, 48, 8);
    littleEndian (file, state.size(), 8);
    return file;
}
} // namespace

// A project saved with the VST 2, opened by a host that replaces it with the VST3: the host
// hands the VST 2's chunk to the VST3 as a bank record (with the VST3's "VstW" header or
// without, or in a preset file), or as it stands. The VST3 restores the same state and plays
// the same MIDI.
TEST (PluginFormats, TheVst3TakesOverTheVst2sState)
{
    const auto* transport = "--bars 2 --tempo 110 --sample-rate 44100 --block-size 512";
    const auto reference = play (vst2, transport, readFile (KO_STATE_DATA_DIR "/varied.kostate"));
    const auto& chunk = reference.savedState;

    const std::pair<const char*, std::vector<std::uint8_t>> forms[] = {
        { "bank record with header", bankRecord (chunk, true) },
        { "bank record", bankRecord (chunk, false) },
        { "preset file", presetFile (bankRecord (chunk, true)) },
        { "chunk alone", chunk },
    };

    for (const auto& [form, state] : forms)
    {
        SCOPED_TRACE (form);
        const auto host = load (vst3);
        asFormatHost (*host).setFormatState (juce::MemoryBlock (state.data(), state.size()));
        EXPECT_EQ (host->getChunk(), chunk);
        EXPECT_EQ (play (*host, transport, {}).events, reference.events);
    }
}

// A corrupt VST3 or LV2 state is refused as a corrupt VST 2 chunk is: the plug-in keeps its
// state and plays on as before.
TEST (PluginFormats, CorruptStatesChangeNothing)
{
    const auto* transport = "--bars 1 --tempo 120 --sample-rate 44100 --block-size 512";
    const auto varied = readFile (KO_STATE_DATA_DIR "/varied.kostate");
    const auto reference = play (vst2, transport, varied);
    std::mt19937 random (21);

    const auto randomBytes = [&random] (std::size_t n)
    {
        std::vector<std::uint8_t> bytes (n);

        for (auto& b : bytes)
            b = (std::uint8_t) random();

        return bytes;
    };

    const auto setBigEndian = [] (std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4 && at + (std::size_t) i < bytes.size(); ++i)
            bytes[at + (std::size_t) i] = (std::uint8_t) (value >> (24 - 8 * i));

        return bytes;
    };

    for (const auto& format : otherFormats)
    {
        const auto host = load (format);
        auto& formatHost = asFormatHost (*host);
        host->setChunk (varied);

        const auto good = formatHost.getFormatState();
        const std::vector<std::uint8_t> goodBytes (static_cast<const std::uint8_t*> (good.getData()),
                                                   static_cast<const std::uint8_t*> (good.getData()) + good.getSize());
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> corrupt;

        if (formatHost.getFormat() == KoFormatHost::Format::vst3)
        {
            // Cut short anywhere in the header, the bank record or the chunk.
            for (std::size_t length : { (std::size_t) 3, (std::size_t) 12, (std::size_t) 40, (std::size_t) 159,
                                        (std::size_t) 175, (std::size_t) 180, goodBytes.size() / 2, goodBytes.size() - 40 })
                corrupt.push_back ({ "cut to " + std::to_string (length), { goodBytes.begin(), goodBytes.begin() + (long) length } });

            corrupt.push_back ({ "header length past the end", setBigEndian (goodBytes, 4, 0x7ffffff0) });
            corrupt.push_back ({ "chunk size -1", setBigEndian (goodBytes, 16 + 156, 0xffffffff) });
            corrupt.push_back ({ "chunk size past the end", setBigEndian (goodBytes, 16 + 156, (std::uint32_t) goodBytes.size()) });
            corrupt.push_back ({ "the framework's data size past the end", setBigEndian (setBigEndian (goodBytes, goodBytes.size() - 23, 0xffffff00), goodBytes.size() - 19, 0x7fffffff) });
            corrupt.push_back ({ "chunk magic wrong", setBigEndian (goodBytes, 16 + 160, 0x12345678) });
            corrupt.push_back ({ "a preset file's header, its list past the end", setBigEndian (setBigEndian (randomBytes (64), 0, 0x56535433), 40, 0x7ffffff0) });

            for (std::size_t length : { (std::size_t) 7, (std::size_t) 170, (std::size_t) 5000 })
                corrupt.push_back ({ std::to_string (length) + " random bytes", randomBytes (length) });

            auto afterHeaders = std::vector<std::uint8_t> (goodBytes.begin(), goodBytes.begin() + 176);
            const auto tail = randomBytes (3000);
            afterHeaders.insert (afterHeaders.end(), tail.begin(), tail.end());
            corrupt.push_back ({ "random bytes after the headers", afterHeaders });
        }
        else
        {
            const auto text = good.toString();
            const juce::String property ("<" KO_LV2_URI ":StateString>");
            const auto asText = [] (const juce::String& t) { return std::vector<std::uint8_t> (t.toRawUTF8(), t.toRawUTF8() + t.getNumBytesAsUTF8()); };
            const auto withValue = [&] (const juce::String& value)
            {
                return asText ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                               "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
                               "<urn:corrupt> a pset:Preset ; lv2:appliesTo <" KO_LV2_URI "> ; state:state [ "
                               + property + " " + value + " ] .\n");
            };

            corrupt.push_back ({ "not a saved state", asText ("hello") });
            corrupt.push_back ({ "cut in half", asText (text.substring (0, text.length() / 2)) });
            corrupt.push_back ({ "no state property", asText (text.replace (property, "<urn:other>")) });
            corrupt.push_back ({ "not the framework's base 64", withValue ("\"!!not base sixty-four!!\"") });
            corrupt.push_back ({ "random bytes in base 64", withValue ("\"" + juce::MemoryBlock (randomBytes (3000).data(), 3000).toBase64Encoding() + "\"") });
            corrupt.push_back ({ "base 64 cut short", withValue ("\"" + juce::MemoryBlock (varied.data(), varied.size()).toBase64Encoding().dropLastCharacters (900) + "\"") });
            corrupt.push_back ({ "a number, not text", withValue ("\"5\"^^xsd:int") });
            corrupt.push_back ({ "random bytes", randomBytes (2000) });
        }

        for (const auto& [what, bytes] : corrupt)
        {
            SCOPED_TRACE (std::string (format.name) + ": " + what);
            formatHost.setFormatState (juce::MemoryBlock (bytes.data(), bytes.size()));
            EXPECT_EQ (host->getChunk(), reference.savedState);
        }

        EXPECT_EQ (play (*host, transport, {}).events, reference.events) << format.name;
    }
}

// The host's bypass in each format: the notes sounding end at once (no note hangs), no step
// plays while bypassed, incoming MIDI passes through, and the sequence plays on afterwards.
TEST (PluginFormats, BypassEndsTheSoundingNotes)
{
    for (const auto& format : allFormats)
    {
        SCOPED_TRACE (format.name);
        const auto host = load (format);
        KoTransportPlayer player (*host, { 44100.0, 512, 120.0 });
        player.play();

        // Play until a note sounds at a block's end.
        std::set<int> sounding;

        for (int block = 0; block < 400 && (block < 10 || sounding.empty()); ++block)
        {
            player.processBlock();

            for (const auto& e : host->getBlockEvents())
            {
                if (e.message.isNoteOn())
                    sounding.insert (e.message.getNoteNumber());
                else if (e.message.isNoteOff())
                    sounding.erase (e.message.getNoteNumber());
            }
        }

        ASSERT_FALSE (sounding.empty());

        host->setBypassed (true);
        host->queueMidiIn (juce::MidiMessage::noteOn (16, 100, (juce::uint8) 1), 3);
        player.processBlock();

        std::set<int> ended;
        bool passedThrough = false;

        for (const auto& e : host->getBlockEvents())
        {
            if (e.message.isNoteOff() && e.deltaFrames == 0)
                ended.insert (e.message.getNoteNumber());
            else if (e.message.isNoteOn() && e.message.getChannel() == 16 && e.deltaFrames == 3)
                passedThrough = true;
            else
                ADD_FAILURE() << "while bypassed: " << e.message.getDescription();
        }

        EXPECT_EQ (ended, sounding);
        EXPECT_TRUE (passedThrough);

        for (int block = 0; block < 100; ++block)
        {
            player.processBlock();
            EXPECT_TRUE (host->getBlockEvents().empty()) << "block " << block;
        }

        host->setBypassed (false);
        int notes = 0;

        for (int block = 0; block < 200; ++block)
        {
            player.processBlock();

            for (const auto& e : host->getBlockEvents())
                notes += e.message.isNoteOn() ? 1 : 0;
        }

        EXPECT_GT (notes, 0);
    }
}

// The per-user files are the same for every format: a base note set in the settings file and
// a controller learned in the MIDI-learn table take effect in each. (The learned controller
// moves its parameter without telling the host, in every format: a VST 2 host reads the new
// value when it asks for it; the state holds it in every format.)
TEST (PluginFormats, EveryFormatReadsTheSameSettingsAndLearnedControllers)
{
    KoScopedTestHome home;
    const auto folder = juce::File (home.applicationDataFolder()).getChildFile ("KO-Plugins");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("KO-VARDELO.settings").replaceWithText ("<KOVARDELO basemidinote=\"48\"/>"));
    ASSERT_TRUE (folder.getChildFile ("KO-VARDELO.miditable").replaceWithText ("<KOVARDELO_MIDITABLE vardelo_lfo1_depth=\"7\"/>"));

    for (const auto& format : allFormats)
    {
        SCOPED_TRACE (format.name);
        const auto host = load (format);
        KoTransportPlayer player (*host, { 44100.0, 512, 120.0 });
        player.play();
        player.processBlocks (2);

        const auto firstNote = std::find_if (player.getEvents().begin(), player.getEvents().end(),
                                             [] (const KoRecordedEvent& e) { return e.message.isNoteOn(); });
        ASSERT_NE (firstNote, player.getEvents().end());
        EXPECT_EQ (firstNote->message.getNoteNumber(), 48);   // 36 with the default base note

        const auto depthInState = [&]
        {
            const auto chunk = host->getChunk();
            const auto element = juce::parseXML (juce::String::fromUTF8 ((const char*) chunk.data() + 8, (int) chunk.size() - 9));
            return element != nullptr ? element->getStringAttribute ("vardelo_lfo1_depth") : juce::String();
        };

        EXPECT_EQ (depthInState(), "0.5");
        host->queueMidiIn (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
        EXPECT_TRUE (koPluginEventually ([&] { player.processBlock(); host->dispatchMessages(); return depthInState() == "1"; }))
            << "depth " << depthInState();
    }
}

#ifdef KO_LV2_PATH
// An LV2 host may send the position only when the transport changes (once, for a song that
// plays on): between positions the LV2 plays on from the last one, as it plays with the
// position every block, and the same MIDI as the VST 2 given its time info every block,
// whether the host sends the song position in beats or only the bar and the beat in the bar.
// The transports' states, speeds and block patterns, with a song of 100 seconds that gets a
// position when it starts and when it stops. (Hosts that send it every block are the
// framework's hosting above.)
TEST (PluginFormats, TheLv2PlaysOnBetweenPositionsSentOnlyOnChanges)
{
    const auto allStates = states();
    std::vector<std::string> cases (std::begin (transports), std::end (transports));
    cases.push_back ("--bars 50 --tempo 120 --sample-rate 44100 --block-size 512");

    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto& [stateName, state] = allStates[i % allStates.size()];
        SCOPED_TRACE (cases[i] + ", state " + stateName);

        const auto reference = play (vst2, cases[i], state);
        EXPECT_GT (std::count_if (reference.events.begin(), reference.events.end(),
                                  [] (const Event& e) { return (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0; }), 3);

        for (const auto beat : { KoLv2DescriptorHost::Beat::sent, KoLv2DescriptorHost::Beat::leftOut })
        {
            KoLv2DescriptorHost host (KoLv2DescriptorHost::PositionSent::onChanges, beat);
            ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();
            const auto run = play (host, cases[i], state);

            EXPECT_EQ (run.events, reference.events) << (beat == KoLv2DescriptorHost::Beat::sent ? "with" : "without") << " time:beat";
            EXPECT_LE (host.getNumPositionsSent(), 12);
        }
    }

    // The song of 100 seconds got a position twice: when it started and when it stopped.
    KoLv2DescriptorHost host (KoLv2DescriptorHost::PositionSent::onChanges);
    ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();
    play (host, cases.back(), {});
    EXPECT_EQ (host.getNumPositionsSent(), 2);
}

// Hosts that describe the transport by bar and beat in the bar and send no song position in
// beats (time:beat), with the beat in the bar as a 32-bit float, every block or only when it
// changes: through a tempo change and a loop, for 100 seconds at each rate, the LV2 plays the
// VST 2's MIDI to the sample. (Hosts that send time:beat every block are the framework's
// hosting above; only on changes, the test above.)
TEST (PluginFormats, TheLv2KeepsTimeFromBarAndBeatInTheBar)
{
    using Host = KoLv2DescriptorHost;
    const auto varied = readFile (KO_STATE_DATA_DIR "/varied.kostate");
    const char* const cases[] = {
        "--bars 50 --tempo 120 --sample-rate 44100 --block-size 512 --script q24=tempo:133,q40=loop:48:64,b4000=noloop",
        "--bars 55 --tempo 132 --sample-rate 48000 --blocks 480,1024,77 --script q30=tempo:97.5,q36=loop:32:44,b2600=noloop",
        "--bars 30 --tempo 72.25 --sample-rate 96000 --block-size 256 --script q8=loop:4:12,b9000=noloop,b12000=tempo:180",
    };

    for (const auto* transport : cases)
    {
        const auto reference = play (vst2, transport, varied);
        EXPECT_GT (std::count_if (reference.events.begin(), reference.events.end(),
                                  [] (const Event& e) { return (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0; }), 150) << transport;

        for (const auto sent : { Host::PositionSent::everyBlock, Host::PositionSent::onChanges })
        {
            SCOPED_TRACE (std::string (transport) + (sent == Host::PositionSent::everyBlock ? ", every block" : ", on changes"));
            Host host (sent, Host::Beat::leftOut);
            ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();
            const auto run = play (host, transport, varied);

            EXPECT_EQ (run.events.size(), reference.events.size());
            const auto difference = std::mismatch (run.events.begin(), run.events.end(), reference.events.begin(), reference.events.end());

            if (difference.first != run.events.end() && difference.second != reference.events.end())
                ADD_FAILURE() << "first difference: LV2 " << *difference.first << ", VST 2 " << *difference.second;
        }
    }
}

// The carried position moves on while the host bypasses the LV2 (its "enabled" port off),
// as the host's own does: afterwards it plays as the VST 2 bypassed as long.
TEST (PluginFormats, TheLv2CarriesThePositionThroughABypass)
{
    const auto varied = readFile (KO_STATE_DATA_DIR "/varied.kostate");
    KoLv2DescriptorHost lv2Host (KoLv2DescriptorHost::PositionSent::onChanges);
    ASSERT_TRUE (lv2Host.load (KO_LV2_PATH)) << lv2Host.getError();
    const auto vst2Host = load (vst2);
    std::vector<std::vector<Event>> played;

    for (KoPluginHost* host : { (KoPluginHost*) &lv2Host, vst2Host.get() })
    {
        ASSERT_TRUE (host->setChunk (varied));
        KoTransportPlayer player (*host, { 48000.0, 480, 133.0 });
        player.play();
        player.processBlocks (150);
        host->setBypassed (true);
        player.processBlocks (77);
        host->setBypassed (false);
        player.processBlocks (600);

        played.push_back (eventsOf (player));
    }

    EXPECT_GT (played[1].size(), 40u);
    EXPECT_EQ (played[0], played[1]);
    EXPECT_EQ (lv2Host.getNumPositionsSent(), 1);
}

// A host that sends no position at all gets the LV2 of a stopped transport: the VST 2's
// MIDI with its transport stopped (the all-notes-off burst once, after 100 blocks).
TEST (PluginFormats, TheLv2GivenNoPositionPlaysAsStopped)
{
    KoLv2DescriptorHost host (KoLv2DescriptorHost::PositionSent::never);
    ASSERT_TRUE (host.load (KO_LV2_PATH)) << host.getError();
    const auto reference = load (vst2);

    KoTransportPlayer player (host, { 44100.0, 512, 120.0 });
    KoTransportPlayer referencePlayer (*reference, { 44100.0, 512, 120.0 });
    player.play();
    player.processBlocks (300);
    referencePlayer.processBlocks (300);

    EXPECT_EQ (eventsOf (player), eventsOf (referencePlayer));
    EXPECT_EQ (player.getEvents().size(), 128u);
    EXPECT_EQ (host.getNumPositionsSent(), 0);
}
#endif
