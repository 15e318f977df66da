// The plug-in state: the host chunk byte for byte, round trips, restoring rules and
// version migration, snapshots in the state, and corrupt chunks.
#include "ProcessorHarness.h"
#include "core/KoPluginState.h"
#include "common/KoStateChunkBytes.h"
#include "common/KoTestPlatform.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <thread>

namespace
{
// Captures the chunk the processor hands a host: a 4-byte magic number, a 4-byte length with its
// low byte first, the state text and a terminating zero, as the tests below take it apart.
juce::MemoryBlock chunkOf (KovardeloAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Resolves a file in the test data folder given by KO_TEST_DATA_DIR.
juce::File dataFile (const char* name)
{
    return juce::File (KO_TEST_DATA_DIR).getChildFile (name);
}

// Converts the stored 0..1 value to the parameter's plain value, e.g. a channel stored as 3/15
// reads back as 3.
float plainOf (KovardeloAudioProcessor& p, const char* id)
{
    const int index = p.getParameterIds().indexOf (id);
    return p.KoParamBase::getParameter (index)->convertFrom0to1 (p.getParameterValue (index));
}

float valueOf (KovardeloAudioProcessor& p, const char* id)
{
    return p.getParameterValue (p.getParameterIds().indexOf (id));
}

void set (KovardeloAudioProcessor& p, const char* id, float normalised)
{
    p.setParameterValueById (id, normalised);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return juce::parseXML (text);
}
} // namespace

TEST (State, NewInstanceWritesTheGoldenChunk)
{
    ProcessorHarness h;
    const auto chunk = chunkOf (*h.processor);
    const auto text = dataFile ("default-state.xml").loadFileAsString();
    ASSERT_TRUE (text.isNotEmpty());

    // koWrapStateText adds the header and terminating zero, so the golden file holds only the
    // state text.
    const auto expected = koWrapStateText (text);

    // Sizes are compared first so a mismatch reports both lengths rather than only a failed byte
    // comparison.
    ASSERT_EQ (chunk.getSize(), expected.getSize());
    EXPECT_TRUE (chunk == expected);
}

TEST (State, NumbersHaveTwentySignificantDigitsWhateverTheLocale)
{
    struct Case { double value; const char* text; };
    // Each value must come out with up to 20 significant digits and no trailing zeros: 0.79f
    // widened to double prints as 0.79000002145767211914, while exactly representable values such
    // as 0.5 print as 0.5; small magnitudes switch to an exponent, e-05.
    const Case cases[] = {
        { 0.0, "0" }, { 1.0, "1" }, { 0.5, "0.5" }, { 0.25, "0.25" },
        { (double) 0.79f, "0.79000002145767211914" }, { (double) 0.3f, "0.30000001192092895508" },
        { (double) (1.0f / 11.0f), "0.090909093618392944336" }, { (double) 0.00005f, "4.9999998736893758178e-05" },
        { 1.4, "1.3999999999999999112" },
    };

    // A locale with decimal commas, built for this test when the system can; the process
    // goes back to the "C" locale and the folder is removed however the test ends.
    struct LocaleScope
    {
        juce::File folder = juce::File::createTempFile ("locale");
        LocaleScope()  { folder.createDirectory(); }
        ~LocaleScope() { std::setlocale (LC_ALL, "C"); folder.deleteRecursively(); }
    } scope;

    // The comma locale is checked to be in force only when it could be set; otherwise the cases
    // below run in the current locale.
    if (koUseDecimalCommaLocale (scope.folder.getFullPathName().toStdString()))
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%.1f", 0.5);
        EXPECT_STREQ (buffer, "0,5");   // the locale really is in force
    }

    // Every expected text uses a dot, so the formatter must ignore the process locale's decimal
    // comma.
    for (const auto& c : cases)
        EXPECT_EQ (koFormatStateNumber (c.value), c.text);

    ProcessorHarness h;
    // The whole default chunk keeps its size under the comma locale: 8 header bytes, the golden
    // text and the terminating zero.
    EXPECT_EQ (chunkOf (*h.processor).getSize(), 8 + dataFile ("default-state.xml").getSize() + 1);
}

TEST (State, SaveThenRestoreInAFreshInstanceGivesTheSameBytes)
{
    ProcessorHarness a;
    auto& p = *a.processor;
    set (p, "vardelo_row1_step3note", 0.4f);
    set (p, "vardelo_row2_seqdir", 3.0f / 6.0f);
    set (p, "vardelo_lfo2_rate", 0.123f);
    set (p, "customkey5", 0.0f);
    // Snapshot 2 is made current before step 9's velocity is set, so the 0.33 lands in snapshot 2
    // and is then copied to snapshot 6.
    set (p, "vardelo_snapshot", 2.0f / 7.0f);
    set (p, "vardelo_row1_step9velo", 0.33f);
    p.copySnapshot (2, 6);
    p.setPresetName ("My Groove");
    p.setCurrentPresetPath ("/presets/My Groove.kopreset");
    const auto saved = chunkOf (p);

    ProcessorHarness b;
    b.processor->setStateInformation (saved.getData(), (int) saved.getSize());
    // A restore followed by a save reproduces every byte, preset name, path, current snapshot and
    // all snapshot contents included.
    EXPECT_TRUE (chunkOf (*b.processor) == saved);
    EXPECT_EQ (b.processor->getPresetName(), "My Groove");
    EXPECT_FLOAT_EQ (valueOf (*b.processor, "vardelo_row1_step9velo"), 0.33f);
    EXPECT_EQ (b.processor->getCurrentSnapshot(), 2);
    // Column 32 + 8 is group 2 (velocity), step 9.
    EXPECT_FLOAT_EQ (b.processor->getSnapshotValue (6, 32 + 8), 0.33f);
}

TEST (State, ASavedStatePairsThePresetNameWithItsOwnPath)
{
    // A preset loaded on one thread (a host restoring a state, the editor loading a preset)
    // while the state is saved on another.
    ProcessorHarness h;
    auto& p = *h.processor;
    std::atomic<bool> done { false };

    std::thread loader ([&]
    {
        // Each call sets a name together with its matching path, alternating between the two
        // presets until done is set.
        for (int i = 0; ! done; ++i)
            p.setPreset (i % 2 == 0 ? "Bass" : "Lead", i % 2 == 0 ? "/presets/Bass.kopreset" : "/presets/Lead.kopreset");
    });

    int mixed = 0;
    for (int i = 0; i < 300; ++i)
    {
        const auto state = p.getStateXml();
        const auto name = state->getStringAttribute ("presetName");
        // A state still holding the initial name "Preset" has no matching path and is skipped; for
        // any other name the path must be the one set with it, or the state mixed two calls.
        if (name != "Preset" && state->getStringAttribute ("curPresetPath") != "/presets/" + name + ".kopreset")
            ++mixed;
    }

    done = true;
    loader.join();
    EXPECT_EQ (mixed, 0);
}

TEST (State, MigrationByVersion)
{
    struct Case
    {
        const char* version;   // nullptr: no attribute
        float octaveIn, octaveOut;
        float speedIn, speedOut;
        int speedIndex;
    };

    // Fields: version, octave in and expected out, speed in and expected out, and the row clock's
    // speed index. For version 1.0 and none, octave 0.3 becomes 0.25 and 0.7 becomes 0.75, while
    // 1.15 and 1.2 keep 0.3; speed is converted up to 1.15 (0.5 → 1/6) and kept from 1.2. In every
    // case the index is the expected speed times 12, e.g. 1/6 → 2 and 0.5 → 6.
    const Case cases[] = {
        { "1.0", 0.3f, 0.25f, 0.5f, 0.16666666666f, 2 },
        { "1.0", 0.5f, 0.5f, 0.1f, 0.0f, 0 },
        { "1.0", 0.7f, 0.75f, 0.9f, 0.24999999999f, 3 },
        { nullptr, 0.3f, 0.25f, 0.3f, 0.08333333333f, 1 },
        { "1.15", 0.3f, 0.3f, 0.5f, 0.16666666666f, 2 },
        { "1.2", 0.3f, 0.3f, 0.5f, 0.5f, 6 },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        juce::XmlElement e ("KOVARDELO");

        if (c.version != nullptr)
            e.setAttribute ("pluginVersion", c.version);

        e.setAttribute ("vardelo_row1_step3oct", c.octaveIn);
        e.setAttribute ("vardelo_row2_seqspd", c.speedIn);
        // applyStateXml takes the element directly, without a chunk header; one block is then run
        // before the row clock's index is read.
        h.processor->applyStateXml (&e);
        h.run (1);

        const auto v = c.version != nullptr ? c.version : "none";
        EXPECT_FLOAT_EQ (valueOf (*h.processor, "vardelo_row1_step3oct"), c.octaveOut) << v;
        EXPECT_FLOAT_EQ (valueOf (*h.processor, "vardelo_row2_seqspd"), c.speedOut) << v;
        EXPECT_EQ (h.processor->getEngine().getRowClock (1).getSpeedIndex(), c.speedIndex) << v;
    }
}

TEST (State, MissingAttributesReadAsFixedFallbacks)
{
    ProcessorHarness h;
    // No attributes at all: each value falls to the reader's own fallback, not to the parameter
    // default.
    juce::XmlElement e ("kovardelo");   // the tag is compared without regard to case
    h.processor->applyStateXml (&e);

    EXPECT_EQ (h.processor->getPresetName(), "Preset");
    EXPECT_EQ (h.processor->getCurrentPresetPath(), "");
    EXPECT_EQ (valueOf (*h.processor, "dummy1"), 0.0f);                  // 0, not the default 1
    EXPECT_EQ (valueOf (*h.processor, "vardelo_row1_step1velo"), 0.0f);
    EXPECT_EQ (valueOf (*h.processor, "customkey7"), 1.0f);             // keys fall back to on
    EXPECT_EQ (valueOf (*h.processor, "vardelo_midichlock"), 0.0f);     // first restore takes it
    // Even an empty state uses up the first restore, so a later one no longer takes the channel
    // lock.
    EXPECT_FALSE (h.processor->isFirstRestore());
}

TEST (State, ChannelLockAndChannelOnlyFromTheFirstRestoreWhileLocked)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    // Builds a version-1.4 state holding only the channel lock and the channel, both normalised;
    // the channel is stored as n/15.
    auto state = [] (float lock, float channel)
    {
        auto e = std::make_unique<juce::XmlElement> ("KOVARDELO");
        e->setAttribute ("pluginVersion", 1.4);
        e->setAttribute ("vardelo_midichlock", lock);
        e->setAttribute ("vardelo_midi_midich", channel);
        return e;
    };

    // The first restore takes both: channel 3 and the lock on.
    p.applyStateXml (state (1.0f, 3.0f / 15.0f).get());
    EXPECT_EQ (plainOf (p, "vardelo_midi_midich"), 3.0f);
    EXPECT_EQ (plainOf (p, "vardelo_midichlock"), 1.0f);

    p.applyStateXml (state (0.0f, 9.0f / 15.0f).get());               // locked: both kept
    EXPECT_EQ (plainOf (p, "vardelo_midi_midich"), 3.0f);
    EXPECT_EQ (plainOf (p, "vardelo_midichlock"), 1.0f);

    set (p, "vardelo_midichlock", 0.0f);                               // unlocked by the user
    // Once unlocked, a later restore sets the channel to 9 but leaves the lock off, since the lock
    // is taken only on the first restore.
    p.applyStateXml (state (1.0f, 9.0f / 15.0f).get());
    EXPECT_EQ (plainOf (p, "vardelo_midi_midich"), 9.0f);
    EXPECT_EQ (plainOf (p, "vardelo_midichlock"), 0.0f);
}

TEST (State, StoredSnapshotsDecideTheStepsAndAreFoundByName)
{
    ProcessorHarness a;
    set (*a.processor, "vardelo_row1_step1note", 0.9f);
    a.processor->copySnapshot (0, 5);
    set (*a.processor, "vardelo_snapshot", 5.0f / 7.0f);
    // Snapshot 0 keeps 0.9, and snapshot 5, now current, mirrors 0.6.
    set (*a.processor, "vardelo_row1_step1note", 0.6f);                 // snapshot 5 differs now
    auto element = a.processor->getStateXml();

    // Another child before the container must not be read as the snapshots.
    auto* decoy = new juce::XmlElement ("extra");
    decoy->setAttribute ("vardelo_row1_step1note", 0.1);
    // The decoy becomes child 0 and carries a note of 0.1, which would reach the steps if the
    // container were found by position; the parent element owns it from here.
    element->insertChildElement (decoy, 0);

    ProcessorHarness b;
    b.processor->applyStateXml (element.get());
    EXPECT_EQ (b.processor->getCurrentSnapshot(), 5);
    // The steps come from stored snapshot 5, the current one, not from the decoy, and snapshot 0
    // is restored as well.
    EXPECT_FLOAT_EQ (valueOf (*b.processor, "vardelo_row1_step1note"), 0.6f);
    EXPECT_FLOAT_EQ (b.processor->getSnapshotValue (0, 0), 0.9f);
    EXPECT_FLOAT_EQ (b.processor->getSnapshotValue (5, 0), 0.6f);
}

TEST (State, WithoutStoredSnapshotsTheRestoredStepsStay)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, "vardelo_row1_step2note", 0.2f);
    p.copySnapshot (0, 4);                       // snapshot 4 holds 0.2

    juce::XmlElement e ("KOVARDELO");
    e.setAttribute ("pluginVersion", 1.4);
    e.setAttribute ("vardelo_row1_step2note", 0.7);
    // A hand-built state has no snapshot container, so the stored snapshots are not replaced.
    e.setAttribute ("vardelo_snapshot", 4.0 / 7.0);
    p.applyStateXml (&e);

    EXPECT_EQ (p.getCurrentSnapshot(), 4);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_row1_step2note"), 0.7f);
    EXPECT_FLOAT_EQ (p.getSnapshotValue (4, 1), 0.7f);   // the current snapshot follows the steps
    EXPECT_FALSE (p.isFirstRestore());
}

TEST (State, CorruptChunksChangeNothing)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, "vardelo_row1_step1note", 0.42f);
    const auto before = chunkOf (p);
    const auto* bytes = static_cast<const char*> (before.getData());

    std::vector<juce::MemoryBlock> chunks;

    // Truncations: empty, one byte, only the header, one byte of text, and cuts at 100 bytes, at
    // half and 20 short of the end.
    for (size_t n : { (size_t) 0, (size_t) 1, (size_t) 8, (size_t) 9, (size_t) 100, before.getSize() / 2, before.getSize() - 20 })
        chunks.emplace_back (bytes, n);

    juce::MemoryBlock wrongMagic (before);
    // Flipping bits of the first byte breaks the magic number.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;
    chunks.push_back (wrongMagic);

    // Length field set to 0 and to -5, written low byte first: -5 gives 0xfb followed by three
    // 0xff.
    for (int length : { 0, -5 })
    {
        juce::MemoryBlock badLength (before);
        auto* lengthField = static_cast<juce::uint8*> (badLength.getData()) + 4;
        lengthField[0] = (juce::uint8) (length & 0xff);
        lengthField[1] = lengthField[2] = lengthField[3] = (juce::uint8) (length < 0 ? 0xff : 0);
        chunks.push_back (badLength);
    }

    // Well-framed chunks whose text is refused: a root tag other than KOVARDELO, no XML, and an
    // unclosed start tag.
    chunks.push_back (koWrapStateText ("<OTHER vardelo_row1_step1note=\"0.9\"/>"));
    chunks.push_back (koWrapStateText ("not xml at all"));
    chunks.push_back (koWrapStateText ("<KOVARDELO vardelo_row1_step1note=\"0.9\""));

    juce::Random random (7);

    for (int i = 0; i < 200; ++i)
    {
        // 200 random blocks of up to 2999 bytes from a fixed seed; every second one longer than 8
        // bytes gets the real magic so the reader gets past the first check.
        juce::MemoryBlock noise ((size_t) random.nextInt (3000));
        random.fillBitsRandomly (noise.getData(), noise.getSize());

        if (i % 2 == 0 && noise.getSize() > 8)
            std::memcpy (noise.getData(), before.getData(), 4);   // a valid magic number

        chunks.push_back (noise);
    }

    // Each chunk must leave the saved chunk byte for byte as before: a refused chunk applies
    // nothing at all.
    for (const auto& chunk : chunks)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        ASSERT_TRUE (chunkOf (p) == before) << "chunk of " << chunk.getSize() << " bytes: "
                                            << juce::String::fromUTF8 ((const char*) chunk.getData() + 8, juce::jmin (60, (int) chunk.getSize() - 8));
    }

    // An empty chunk is refused too, and since none of these counted as a restore, the
    // first-restore flag is still set.
    p.setStateInformation (nullptr, 0);
    EXPECT_TRUE (chunkOf (p) == before);
    EXPECT_TRUE (p.isFirstRestore());
}

// Chunks whose text must not reach the XML parser are refused like any other corrupt
// chunk: nested deep enough to overflow the stack, larger than any state, or no valid
// UTF-8. A state with a comment, a declaration or the length counting the terminating
// zero is still restored.
TEST (State, ChunksNestedTooDeepTooLargeOrNotUtf8AreRefused)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    set (p, "vardelo_row1_step1note", 0.42f);
    const auto before = chunkOf (p);

    const std::string start = "<KOVARDELO vardelo_row1_step1note=\"0.9\"";
    std::string deep = start + ">";

    // A million unclosed a tags, nesting as deep as the text is long.
    for (int i = 0; i < 1000000; ++i)
        deep += "<a>";

    // The 40-level text is well formed, so its refusal shows the nesting limit lies below 40
    // levels; the 1 MB case pads one attribute with 1 << 20 characters.
    const std::vector<std::pair<const char*, std::string>> texts {
        { "nested a million levels deep", deep },
        { "nested 40 levels deep, closed", [&start]
          {
              auto t = start + ">";
              for (int i = 0; i < 40; ++i) t += "<a>";
              for (int i = 0; i < 40; ++i) t += "</a>";
              return t + "</KOVARDELO>";
          }() },
        { "larger than 1 MB", start + " pad=\"" + std::string (1 << 20, 'x') + "\"/>" },
        { "UTF-8 cut short at the end", start + "/>\xe2\x82" },
        { "a byte that begins no sequence", start + " presetName=\"\xff\"/>" },
        { "an overlong form", start + " presetName=\"\xe0\x80\xaf\"/>" },
        { "a document type defining entities", "<!DOCTYPE KOVARDELO [<!ENTITY e \"0.9\">]>" + start + "/>" },
        { "a comment inside the start tag", start + " <!-- /> -->/>" },
    };

    for (const auto& [what, text] : texts)
    {
        // koWrapStateBytes frames raw bytes, so invalid UTF-8 reaches setStateInformation
        // unchanged.
        const auto chunk = koWrapStateBytes (text.data(), text.size());
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_TRUE (chunkOf (p) == before) << what;
    }

    // None of the refused chunks counted as a restore.
    EXPECT_TRUE (p.isFirstRestore());

    // Accepted: UTF-8 text, a declaration and a comment around the element, and a length
    // that counts the terminating zero.
    const auto name = juce::String::fromUTF8 ("Stra\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x8e\xb9");
    auto accepted = koWrapStateText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved -->\n"
                                     "<KOVARDELO presetName=\"" + name + "\" vardelo_row1_step1note=\"0.9\"/>\n");
    auto* lengthField = static_cast<juce::uint8*> (accepted.getData()) + 4;
    // Raising the length's low byte by one makes it count the terminating zero the chunk already
    // ends with.
    ++lengthField[0];
    p.setStateInformation (accepted.getData(), (int) accepted.getSize());
    // The note and the multi-byte preset name show that the text around the element and the longer
    // length were accepted.
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_row1_step1note"), 0.9f);
    EXPECT_EQ (p.getPresetName(), name);
}

// Numbers in a state are read without the framework's reader, whose exponent overflows an
// int for long exponents (undefined behaviour, found by fuzzing the chunk), and limited to
// the float range before they become parameter values.
TEST (State, NumbersOfAnySizeAreReadSafely)
{
    // Text and expected double: leading space, sign and leading dot are read; reading stops at the
    // first character that cannot continue a number ("0.5abc", "1e"); text with no digits, inf,
    // nan and hex read as 0; exponents past the double range saturate at ±max and tiny ones give
    // 0.
    const std::vector<std::pair<const char*, double>> numbers {
        { "0.5", 0.5 }, { " 0.25", 0.25 }, { "+0.75", 0.75 }, { "-2", -2.0 }, { ".5", 0.5 },
        { "4.9999998736893758178e-05", 4.9999998736893758178e-05 }, { "1.3999999999999999112", 1.3999999999999999112 },
        { "0.5abc", 0.5 }, { "1e", 1.0 }, { "abc", 0.0 }, { "", 0.0 }, { "-", 0.0 }, { ".", 0.0 },
        { "inf", 0.0 }, { "nan", 0.0 }, { "0x10", 0.0 },
        { "1e4576721190", std::numeric_limits<double>::max() }, { "-1e999", -std::numeric_limits<double>::max() },
        { "1e-4576721190", 0.0 }, { "1e300", 1e300 },
        { "123456789012345678901234567890", 123456789012345678901234567890.0 },
    };

    for (const auto& [text, expected] : numbers)
        EXPECT_EQ (koParseStateNumber (text), expected) << text;

    // koParseStateFloat further limits to the float range, and the 20-digit text of 0.79f reads
    // back as exactly 0.79f.
    EXPECT_EQ (koParseStateFloat ("1e300"), std::numeric_limits<float>::max());
    EXPECT_EQ (koParseStateFloat ("-1e4576721190"), -std::numeric_limits<float>::max());
    EXPECT_EQ (koParseStateFloat ("0.79000002145767211914"), 0.79f);

    // Through a whole restore: values beyond any range end at the parameters' limits.
    ProcessorHarness h;
    auto& p = *h.processor;
    // The root gives an out-of-range negative velocity and snapshot 1 gives 1e300; the expected
    // 1.0 shows the stored snapshot's value decides the step, limited to the parameter's top.
    const auto chunk = koWrapStateText ("<KOVARDELO pluginVersion=\"1e4576721190\" vardelo_row1_step1velo=\"-1e4576721190\">"
                                        "<snapshot_main><snapshot1 vardelo_row1_step1note=\"1e4576721190\""
                                        " vardelo_row1_step1velo=\"1e300\"/></snapshot_main></KOVARDELO>");
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    // An out-of-range version number does not get the chunk refused.
    EXPECT_FALSE (p.isFirstRestore());
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_row1_step1note"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "vardelo_row1_step1velo"), 1.0f);
}

namespace
{
// Empty when the element read by the state document agrees with the framework's parse of
// the same text: tags, children by position, and every attribute read as text and number.
std::string differenceFrom (const KoStateElement& read, const juce::XmlElement& parsed, const juce::String& path)
{
    // The tag is compared first; the first difference found is returned as text naming its path,
    // e.g. "root/0/1".
    if (read.tag != parsed.getTagName())
        return (path + ": tag " + read.tag + " against " + parsed.getTagName()).toStdString();

    std::set<juce::String> names;

    for (int i = 0; i < parsed.getNumAttributes(); ++i)
    {
        const auto& name = parsed.getAttributeName (i);
        names.insert (name);
        // Both sides read with the same fallback, -12345, so a name missing from one reader shows
        // as a difference; NaN is taken as equal to NaN, since NaN != NaN.
        const double a = read.attributes.getNumber (name, -12345.0), b = koStateNumberAttribute (parsed, name, -12345.0);

        if (read.attributes.getString (name, "-") != parsed.getStringAttribute (name, "-")
            || ! (a == b || (std::isnan (a) && std::isnan (b))))
            return (path + ": attribute " + name).toStdString();
    }

    // A count check catches attributes the one-pass reader holds beyond the parsed ones; the set
    // counts each parsed name once.
    if (read.attributes.size() != names.size())
        return (path + ": number of attributes").toStdString();

    if ((int) read.children.size() != parsed.getNumChildElements())
        return (path + ": number of children").toStdString();

    // Children are compared in order and recursively, the path growing by one index per level.
    for (int i = 0; i < parsed.getNumChildElements(); ++i)
    {
        const auto difference = differenceFrom (read.children[(size_t) i], *parsed.getChildElement (i), path + "/" + juce::String (i));

        if (! difference.empty())
            return difference;
    }

    return {};
}
} // namespace

TEST (State, ChunkTextReadInOnePassAgreesWithTheXmlParser)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const auto ours = chunkOf (p);
    set (p, "vardelo_row1_step3note", 0.123456789f);
    set (p, "vardelo_lfo1_rate", 1.0f / 3.0f);
    p.setPresetName ("Ünïcode & <friends> \"quoted\"");
    const auto edited = chunkOf (p);

    // Our default chunk, and one after edits with a preset name that needs XML escapes.
    std::vector<juce::MemoryBlock> chunks { ours, edited };

    // Hand-written texts covering syntax two readers might treat differently, malformed ones
    // included; for those both must refuse alike.
    for (const char* text : {
             "<KOVARDELO a=\"1\" b=\"2.5\"><snapshot_main><s1 x=\"0.25\"/><s2/></snapshot_main></KOVARDELO>",
             "<KOVARDELO a=\"1\" a=\"2\" b=\"nan\" c=\"inf\" d=\"-1e400\" e=\" 7\" f=\"\" g=\"0.5x\"/>",
             "<KOVARDELO  a=\"1\"/>",                                  // two spaces
             "<KOVARDELO a = \"1\" b='2'/>",                           // spaces round '=', single quotes
             "<KOVARDELO\ta=\"1\"\n/>",                                 // other whitespace
             "<KOVARDELO a=\"x &amp; y &#65;\"/>",                     // entities
             "<KOVARDELO><!-- note --><s/></KOVARDELO>",                // comment
             "<KOVARDELO>text<s/>more</KOVARDELO>",                    // text children
             "<KOVARDELO><![CDATA[x]]><s/></KOVARDELO>",               // CDATA
             "<?xml version=\"1.0\"?><KOVARDELO a=\"1\"/>",            // declaration
             "<KOVARDELO><s></t></KOVARDELO>",                         // mismatched close tag
             "<KOVARDELO a=\"1\"/><OTHER/>",                           // a second root
             "<KOVARDELO a=\"1>",                                      // unterminated value
             "<a><b><c><d><e><f><g><h><i><j><k/></j></i></h></g></f></e></d></c></b></a>",   // deep
             "<KOVARDELO a=\"1\"></KOVARDELO  >",
             "<1abc/>" })
        chunks.push_back (koWrapStateText (text));

    juce::Random random (11);
    // The text between the 8-byte header and the terminating zero.
    const juce::String ourText = juce::String::fromUTF8 ((const char*) ours.getData() + 8, (int) ours.getSize() - 9);

    for (int i = 0; i < 100; ++i)
    {
        // Our own text with one character replaced by one of the characters that matter.
        auto text = ourText;
        const int at = random.nextInt (text.length());
        // One of 13 characters, each of which can change how the text parses.
        const juce::String replacement = juce::String::charToString (juce::CharPointer_ASCII ("<>/=\" '&!?x1\t")[random.nextInt (13)]);
        chunks.push_back (koWrapStateText (text.substring (0, at) + replacement + text.substring (at + 1)));
    }

    for (const auto& chunk : chunks)
    {
        const auto label = juce::String::fromUTF8 ((const char*) chunk.getData() + 8, juce::jmin (80, (int) chunk.getSize() - 8));
        // Both readers get the full chunk, header included.
        const auto document = KoStateDocument::fromChunk (chunk.getData(), (int) chunk.getSize());
        const auto parsed = koReadStateChunk (chunk.getData(), (int) chunk.getSize());

        // Both must accept or both must refuse the same chunk, and an accepted one must give the
        // same tree.
        ASSERT_EQ (document == nullptr, parsed == nullptr) << label;

        if (parsed != nullptr)
            ASSERT_EQ (differenceFrom (document->getRoot(), *parsed, "root"), "") << label;
    }
}
