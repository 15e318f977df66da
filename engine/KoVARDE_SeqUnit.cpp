/*
 * Stores the engine's copy of the step data and turns one step into a note. The setters check
 * their ranges, silently ignore anything outside them, and store each field, converting only row
 * 1's octave field into semitones. evaluateStep combines a step's stored fields with the overrides
 * and the LFO terms to produce a note, velocity, gate length and tie. Its pitch is quantised
 * either by the degrees the scale row copied from the table or by a snapshot of the custom map.
 */
#include "engine/KoVARDE_SeqUnit.h"
#include "engine/KoParameterReadings.h"

#include <algorithm>
#include <cmath>

const int kScaleDegreeTable[kNumScales][12] = {
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },   // Chromatic
    { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 },    // Major
    { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   // Natural Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 },   // Harmonic Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 },   // Melodic Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 },   // Dorian
    { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   // Phrygian
    { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 },    // Lydian
    { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 },   // Mixolydian
    { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 },     // Major Pentatonic
    { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 },   // Minor Pentatonic
    { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 },   // Wholetone
    { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 },   // Altered
    { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 },   // Blues
    { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 },   // Flamenco
    { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 },   // Tritone
    { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 },   // Gipsy
    { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 },   // Insen
    { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 },  // Iwato
    { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 },   // Ryukyu
    { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 },    // Octatonic w-h
    { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 },   // Octatonic h-w
    { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 },    // Ichikosucho
};

const char* const kScaleNames[kNumScales] = {
    "Chromatic", "Major", "Natural Minor", "Harmonic Minor", "Melodic Minor", "Dorian",
    "Phrygian", "Lydian", "Mixolydian", "Major Pentatonic", "Minor Pentatonic", "Wholetone",
    "Altered", "Blues", "Flamenco", "Tritone", "Gipsy", "Insen", "Iwato", "Ryukyu",
    "Octatonic w-h", "Octatonic h-w", "Ichikosucho",
};

//==============================================================================
void KoVARDE_ScaleRow::setIndex (int newIndex) noexcept
{
    // The index is stored as given but the table row is read at the clamped index, so an index of
    // 30 reads back as 30 and plays scale 22.
    index = newIndex;
    const int r = std::clamp (newIndex, 0, kNumScales - 1);

    for (int i = 0; i < 12; ++i)
        row[(size_t) i] = kScaleDegreeTable[r][i];
}

//==============================================================================
KoVARDE_SeqUnit::KoVARDE_SeqUnit()
{
    createStepArrays();
}

void KoVARDE_SeqUnit::createStepArrays() noexcept
{
    // Every field of row 1 starts at 0; the value rows start at 0 with every step off.
    for (auto& column : row1)
        for (auto& v : column)
            v = 0.0f;

    for (int r = 0; r < 2; ++r)
    {
        for (auto& v : rowValues[(size_t) r])
            v = 0.0f;

        for (auto& on : rowOn[(size_t) r])
            on = false;

        // A range of 0 to 1 makes mapRowValue return x unchanged.
        outputMin[(size_t) r] = 0.0f;
        outputMax[(size_t) r] = 1.0f;
    }

    scaleRow.setIndex (0);
}

void KoVARDE_SeqUnit::setRow1StepValue (int column, int step, float plainValue) noexcept
{
    if (column < 0 || column >= numRow1Columns || step < 0 || step >= numSteps)
        return;

    // Only the octave field is converted: a plain value of 0 gives -24 semitones, 2 gives 0, and 4
    // gives +24.
    row1[(size_t) column][(size_t) step] = column == octaveColumn ? plainValue * 12.0f - 24.0f : plainValue;
}

void KoVARDE_SeqUnit::setValueRowStepData (int valueRow, int field, int step, float plainValue) noexcept
{
    if (valueRow < 0 || valueRow > 1 || step < 0 || step >= numSteps)
        return;

    // Field 0 is the value and field 1 the on flag; any other field is ignored.
    if (field == 0)
        rowValues[(size_t) valueRow][(size_t) step] = plainValue;
    else if (field == 1)
        rowOn[(size_t) valueRow][(size_t) step] = koOnAboveZero (plainValue);
}

// End 0 writes the minimum; any other end writes the maximum.
void KoVARDE_SeqUnit::setOutputRange (int valueRow, int end, float value) noexcept
{
    if (valueRow < 0 || valueRow > 1)
        return;

    (end == 0 ? outputMin : outputMax)[(size_t) valueRow] = value;
}

KoVARDE_SeqUnit::StepResult KoVARDE_SeqUnit::evaluateStep (int i, float stepLength, float gateOverride,
                                                            float probabilityOverride, float a1, float a2) noexcept
{
    // The result starts with no note. The step is clamped to 0..15, so an index outside that range
    // plays the nearer end step.
    StepResult result { -1, 0.0f, 0, false };
    i = std::clamp (i, 0, numSteps - 1);
    const auto& ns = noteSettings;

    // Mute: no note, no tie, and no random draw, so muting a step leaves the other steps'
    // random choices alone.
    bool plays = false;

    if (! koOnAboveZero (row1[muteColumn][(size_t) i]))
    {
        float p = ns.probabilityFromRow ? probabilityOverride : row1[probabilityColumn][(size_t) i].get();

        if (ns.lfo1Probability) p += a1;
        if (ns.lfo2Probability) p += a2;

        // A negative probability never plays but still takes one draw.
        if (p < 0.0f)
        {
            probabilityRandom.nextFloat();
        }
        else
        {
            const float q = std::min (p, 1.0f);
            // At q of 1 (any p of 1 or more) the short-circuit plays the step without a draw.
            // Below 1, one draw is taken and the step plays when q exceeds it.
            plays = q == 1.0f || q > probabilityRandom.nextFloat();
        }

        // A muted step's tie stays false.
        result.tie = koOnAboveZero (row1[tieColumn][(size_t) i]);
    }

    // Gate length, always.
    float g = ns.gateFromRow ? gateOverride : row1[gateColumn][(size_t) i].get();

    if (ns.lfo1Gate) g += a1;
    if (ns.lfo2Gate) g += a2;

    // Worked example: g 0.5 over a 1001-sample step gives 500.5, which rounds to 500. The floor of
    // 20 applies to short steps: g 0.05 over 100 samples gives 5, which becomes 20.
    g = std::clamp (g, 0.05f, 0.995f);
    const int samples = (int) std::nearbyint (g * stepLength);   // halves to even
    result.gateSamples = std::max (samples, 20);

    if (plays)
    {
        float k = row1[noteColumn][(size_t) i];

        if (ns.lfo1Pitch) k += a1;
        if (ns.lfo2Pitch) k += a2;

        // Example: k 0.5 with range 12, base 36 and octave field 0 gives 42; a globalOctave of 12
        // makes it 54.
        k = std::clamp (k, 0.0f, 1.0f);
        int n = koKnobSemitone (k, ns.knobRange.get(), ns.baseNote.get(), row1[octaveColumn][(size_t) i].get())
                  + ns.globalOctave.get();
        bool hasNote = true;

        if (! isCustomScaleOn())
        {
            n = koScaleNote (n, scaleRow.getDegrees().data(), ns.root.get());
        }
        else
        {
            // With the custom scale on but its map invalid, a step that plays still yields no
            // note.
            const auto custom = getMapSnapshot();

            if (custom.valid)
                n = koScaleNote (n, custom.map.data(), getCustomScaleRoot());
            else
                hasNote = false;
        }

        // Transpose is applied after quantisation, and only then is the note clamped to MIDI's
        // 0..127.
        if (hasNote)
            result.note = std::clamp (n + ns.transpose.get(), 0, 127);
    }

    // Velocity is filled in for every step, including muted ones and ones with no note.
    result.velocity = row1[velocityColumn][(size_t) i];
    return result;
}
