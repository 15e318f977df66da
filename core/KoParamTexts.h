#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class KoParamRegistry;
class KoVARDE_SeqEngine;

/** The texts a host shows for the parameters' values, and the values it writes for texts a
    musician types there: each value reads as the editor's control for the parameter shows
    it ("4" for output channel 4, "100" for a velocity of 100, "1/16", "C#", "Dorian",
    "On"), made by the same functions (engine/KoValueTexts.h, engine/KoParameterReadings.h).
    Numbers are written plainly: without the prefix and the leading zeros of the editor's
    number boxes ("100", not "V-100"; "50%", not "050%").

    Texts that depend on other settings read them from the engine, as it plays: a step's
    note under the scale, root, knob range or custom scale, and an LFO's rate, free or in
    tempo. Without an engine they read as under the defaults. A target menu's value past
    its list reads as the list's last item, which the engine plays.

    Any thread: reads the engine's settings only, allocates only the texts, takes no lock.
*/
class KoParamTexts
{
public:
    /** The engine, when given, must outlive this object. */
    explicit KoParamTexts (const KoParamRegistry& registry, const KoVARDE_SeqEngine* engine = nullptr);
    ~KoParamTexts();

    /** The text of a plain value of the parameter at an index; empty for an index outside
        the table. At most maximumLength characters. */
    juce::String getText (int index, float plainValue) const;

    /** The plain value a typed text stands for: a name the parameter shows (without regard
        to case and spaces), or a number: the musician's number where the texts are numbers
        ("4" is output channel 4, "50" or "50%" a gate of 50 %, "-3" a transposition of -3
        semitones, "2.5" an LFO rate of 2.5 Hz), the plain value itself where they are names.
        Values beyond the range are limited to it. Text that reads as neither, and an index
        outside the table, give currentPlain. */
    float getPlainValue (int index, const juce::String& text, float currentPlain) const;

    /** The most characters a text has: what the VST 2 wrapper hands on to the host. */
    static constexpr int maximumLength = 24;

    /** What one parameter's texts are made of. */
    struct Entry;

private:
    const KoVARDE_SeqEngine* const engine;
    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (KoParamTexts)
};
