#pragma once

#include "engine/KoCustomScaleHandler.h"
#include "engine/KoRelaxed.h"

#include <juce_core/juce_core.h>

#include <array>

// The 23 built-in scales in menu order: for each pitch class 0 to 11, the pitch class it is
// played as.
constexpr int kNumScales = 23;
extern const int kScaleDegreeTable[kNumScales][12];
extern const char* const kScaleNames[kNumScales];

// The semitone a note knob at k (0 to 1) selects over knobRange semitones above base plus
// octave (both whole numbers of semitones), truncated toward zero.
inline int koKnobSemitone (float k, float knobRange, float base, float octave) noexcept
{
    return (int) (k * knobRange + base + octave);
}

// Semitone n played in a scale: its pitch class c is moved to degrees[c], then shifted by
// root. The result may reach into the next octave.
inline int koScaleNote (int n, const int* degrees, int root) noexcept
{
    const int c = ((n % 12) + 12) % 12;
    return n + degrees[c] - c + root;
}

// The note a note knob's read-out shows for knob value v (0 to 1) over the given octaves,
// counted in semitones from the knob's lowest position: the knob's semitone, worked out as
// the step's (whose base note is a whole number of octaves), quantised under a scale row
// (or custom map) of 12 pitch classes and a root. Base note + this is the note the step
// plays from its middle octave.
inline int koKnobSemitoneFromBottom (double v, int octaves) noexcept
{
    constexpr float base = 36.0f;
    return koKnobSemitone ((float) v, (float) octaves * 12.0f, base, 0.0f) - (int) base;
}

inline int koKnobReadoutNote (double v, int octaves, const int* degrees, int root) noexcept
{
    return koScaleNote (koKnobSemitoneFromBottom (v, octaves), degrees, root);
}

// Note settings of row 1.
struct KoVARDE_NoteSettings
{
    KoRelaxed<int> root { 0 };                // 0 to 11, added after quantisation
    KoRelaxed<float> baseNote { 36.0f };      // MIDI note of the note knob's lowest position
    KoRelaxed<float> knobRange { 12.0f };     // semitones covered by the note field
    KoRelaxed<int> globalOctave { 0 };        // -24 ... 24 semitones
    KoRelaxed<int> transpose { 0 };           // -12 ... 12 semitones
    KoRelaxed<bool> gateFromRow { false };
    KoRelaxed<bool> probabilityFromRow { false };
    KoRelaxed<bool> lfo1Pitch { false }, lfo2Pitch { false };
    KoRelaxed<bool> lfo1Gate { false }, lfo1Probability { false };
    KoRelaxed<bool> lfo2Gate { false }, lfo2Probability { false };
};

// The selected built-in scale.
class KoVARDE_ScaleRow
{
public:
    KoVARDE_ScaleRow() { setIndex (0); }

    // Stores the index unchanged and copies the table row at the index limited to 0..22.
    void setIndex (int index) noexcept;

    int getIndex() const noexcept               { return index; }
    std::array<int, 12> getDegrees() const noexcept
    {
        std::array<int, 12> d {};
        for (size_t i = 0; i < 12; ++i)
            d[i] = row[i];
        return d;
    }

private:
    KoRelaxed<int> index { 0 };
    std::array<KoRelaxed<int>, 12> row;
};

// The engine's copy of the sequence: the seven fields of row 1's steps, the values and
// on/off flags of rows 2 and 3, the note settings, the output ranges and the scale.
class KoVARDE_SeqUnit : public KoCustomScaleHandler
{
public:
    static constexpr int numSteps = 16;

    enum Row1Column
    {
        noteColumn = 0,
        octaveColumn,
        velocityColumn,
        gateColumn,
        probabilityColumn,
        tieColumn,
        muteColumn,
        numRow1Columns
    };

    KoVARDE_SeqUnit();
    ~KoVARDE_SeqUnit() = default;

    void setRow1StepValue (int column, int step, float plainValue) noexcept;
    void setRow2StepData (int field, int step, float plainValue) noexcept { setValueRowStepData (0, field, step, plainValue); }
    void setRow3StepData (int field, int step, float plainValue) noexcept { setValueRowStepData (1, field, step, plainValue); }
    void setValueRowStepData (int valueRow, int field, int step, float plainValue) noexcept;

    // valueRow 0 for row 2, 1 for row 3; end 0 minimum, 1 maximum.
    void setOutputRange (int valueRow, int end, float value) noexcept;

    float getRow1StepValue (int column, int step) const noexcept { return row1[(size_t) column][(size_t) step]; }
    float getValueRowStepValue (int valueRow, int step) const noexcept { return rowValues[(size_t) valueRow][(size_t) step]; }
    bool getValueRowStepOn (int valueRow, int step) const noexcept { return rowOn[(size_t) valueRow][(size_t) step]; }

    // (maximum - minimum) * x + minimum for value row 0 (row 2) or 1 (row 3).
    float mapRowValue (int valueRow, float x) const noexcept
    {
        const float lo = outputMin[(size_t) valueRow];
        const float hi = outputMax[(size_t) valueRow];
        return (hi - lo) * x + lo;
    }

    struct StepResult
    {
        int note;          // -1 for none
        float velocity;    // 0 to 1
        int gateSamples;
        bool tie;
    };

    StepResult evaluateStep (int step, float stepLengthSamples, float gateOverride, float probabilityOverride,
                             float lfo1Term, float lfo2Term) noexcept;

    KoVARDE_NoteSettings noteSettings;
    KoVARDE_ScaleRow scaleRow;

    void setRandomSeed (juce::int64 seed) noexcept { probabilityRandom.setSeed (seed); }

private:
    void createStepArrays() noexcept;

    std::array<std::array<KoRelaxed<float>, numSteps>, numRow1Columns> row1;
    std::array<std::array<KoRelaxed<float>, numSteps>, 2> rowValues;
    std::array<std::array<KoRelaxed<bool>, numSteps>, 2> rowOn;
    std::array<KoRelaxed<float>, 2> outputMin, outputMax;
    juce::Random probabilityRandom;
};
