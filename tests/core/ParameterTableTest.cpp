/*
 * Builds one tab-separated line per host parameter and compares the lines in order with a stored
 * expected file, stopping at the first difference. Each line holds the index, id, name, label,
 * range, plain and normalised default, and the default's text. A second test checks that the
 * registry gives empty entries for indexes outside its 265 rows.
 */
#include <gtest/gtest.h>

#include "KoParamTestProcessor.h"

#include <charconv>
#include <fstream>
#include <string>

namespace
{
    // Fewest digits that read back to the same single-precision value.
    std::string number (float x)
    {
        char buffer[32];
        // Without a format argument, to_chars writes the shortest text that reads back to the same
        // float, so the dump does not change with printing precision; 32 bytes is more than any
        // float needs.
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), x);
        return std::string (buffer, result.ptr);
    }

    std::vector<std::string> readLines (const std::string& path)
    {
        std::vector<std::string> lines;
        // A missing file yields no lines, so the size assertion fails rather than anything
        // crashing.
        std::ifstream in (path);

        for (std::string line; std::getline (in, line);)
            lines.push_back (line);

        return lines;
    }
}

// Every parameter as the host sees it, compared with a file written from the table's
// own group rules; the last column is the text the host shows for the default.
TEST (ParameterTable, HostParametersMatchExpectedDump)
{
    juce::ScopedJuceInitialiser_GUI gui;
    KoParamTestProcessor processor;

    std::vector<std::string> actual;
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
    {
        // The cast gives null for a parameter that is not ranged, which would leave its range
        // unreadable.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr) << "index " << i;

        EXPECT_EQ (p->getParameterIndex(), i);
        EXPECT_FALSE (p->isMetaParameter()) << i;
        EXPECT_TRUE (p->isAutomatable()) << i;
        EXPECT_FALSE (p->isDiscrete()) << i;
        // A skew of 1 keeps the mapping between normalised and plain values linear.
        EXPECT_EQ (p->getNormalisableRange().skew, 1.0f) << i;

        const auto& range = p->getNormalisableRange();
        const auto normalisedDefault = p->getDefaultValue();

        actual.push_back (std::to_string (i) + "\t" + p->paramID.toStdString()
                          + "\t" + p->getName (1024).toStdString() + "\t" + p->getLabel().toStdString()
                          + "\t" + number (range.start) + "\t" + number (range.end) + "\t" + number (range.interval)
                          + "\t" + number (p->convertFrom0to1 (normalisedDefault)) + "\t" + number (normalisedDefault)
                          + "\t" + p->getCurrentValueAsText().toStdString());
    }

    const auto expected = readLines (KO_TEST_DATA_DIR "/parameters.expected.txt");
    ASSERT_EQ (expected.size(), 265u);

    for (size_t line = 0; line < std::max (expected.size(), actual.size()); ++line)
    {
        const auto want = line < expected.size() ? expected[line] : "<none>";
        const auto got = line < actual.size() ? actual[line] : "<none>";

        if (want != got)
        {
            ADD_FAILURE() << "first difference at line " << line + 1 << "\n  expected: " << want << "\n  actual:   " << got;
            break;
        }
    }
}

TEST (ParameterTable, IndexOutsideTableGivesEmptyEntries)
{
    KoParamRegistry registry;
    ASSERT_EQ (registry.getNumParameters(), 265);

    for (int index : { -1, 265, 100000 })
    {
        EXPECT_TRUE (registry.getId (index).isEmpty());
        EXPECT_TRUE (registry.getName (index).isEmpty());
        EXPECT_TRUE (registry.getLabel (index).isEmpty());
        EXPECT_EQ (registry.getDefaultValue (index), 0.0f);
        // An out-of-range index gives a range that ends at 1, with an empty id, name and label and
        // a default of 0.
        EXPECT_EQ (registry.getRange (index).end, 1.0f);
    }
}
