#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Fixed positions in the parameter table that other code addresses by index. */
namespace KoParamIndex
{
    constexpr int count = 265;

    constexpr int firstRow1Step = 3;        // 7 fields per step, 16 steps
    constexpr int row1FieldsPerStep = 7;
    constexpr int firstRow2Step = 124;      // value, on/off per step
    constexpr int firstRow3Step = 168;
    constexpr int rowSpeed[3] = { 116, 157, 201 };   // "vardelo_row1_seqspd" ... row 3
    constexpr int row1Transpose = 123;
    constexpr int swingAmount = 231;        // the last parameter initialise-all resets
    constexpr int snapshot = 232;
    constexpr int midiTranspose = 233;
    constexpr int midiChannel = 234;
    constexpr int customScaleKeyBase = 236; // key m (1 to 12) is at base + m
    constexpr int midiChannelLock = 250;
    constexpr int firstTrigger = 251;       // randomize field k at first + 2k, reset right after
}

/** The table of all parameters: identifier, display name, label, range and default of
    every parameter index, in host order. The table is built once per process, by the
    first registry constructed, and never changed afterwards; every registry refers to it.

    Every getter accepts any index; an index outside the table gives an empty text, a
    default range or 0 rather than touching memory it does not own.
*/
class KoParamRegistry
{
public:
    KoParamRegistry();

    int getNumParameters() const noexcept { return data.ids.size(); }

    juce::String getId (int index) const;
    juce::String getName (int index) const;
    /** The unit label handed to the host: the same text as the display name. */
    juce::String getLabel (int index) const;
    juce::NormalisableRange<float> getRange (int index) const;
    /** The default in plain units. */
    float getDefaultValue (int index) const;

    /** All identifiers in index order, as texts and as identifiers (for attribute names). */
    const juce::StringArray& getIds() const noexcept                   { return data.ids; }
    const std::vector<juce::Identifier>& getIdentifiers() const noexcept { return data.identifiers; }

private:
    struct Table
    {
        Table();
        void add (const juce::String& id, const juce::String& name, float start, float end,
                  float interval, float defaultValue);

        juce::StringArray ids, names;
        std::vector<juce::Identifier> identifiers;
        std::vector<juce::NormalisableRange<float>> ranges;
        std::vector<float> defaults;
    };

    static const Table& sharedTable();

    bool isValidIndex (int index) const noexcept { return juce::isPositiveAndBelow (index, data.ids.size()); }

    const Table& data;

    JUCE_DECLARE_NON_COPYABLE (KoParamRegistry)
};
