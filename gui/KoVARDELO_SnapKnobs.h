/*
 * Defines the three whole-step knobs of the SEQ settings tab. Each snaps its value with the shared
 * floor-and-limit function and reports one more position than its highest step, so the stepped
 * wheel covers exactly the snapped values.
 */
#pragma once

#include "gui/KoSteppedSlider.h"
#include "gui/KoVARDELO_GuiCommon.h"

// The floor of a knob value, limited to 0..highest: below 1 (negative too) gives 0, exactly
// 2.0 gives 2.
inline double koSnapToWholeStep (double value, int highest) noexcept
{
    // The negated comparison also sends NaN to 0, since any comparison with NaN is false; 0.999
    // gives 0 and 3.7 gives 3.
    if (! (value >= 1.0))
        return 0.0;

    return value >= (double) highest ? (double) highest : std::floor (value);
}

class KoVARDELO_GuiCommon::SnapKnobKnobRange : public KoSteppedSlider
{
public:
    explicit SnapKnobKnobRange (const juce::String& name) : KoSteppedSlider (name) {}
    double snapValue (double value, DragMode) override      { return koSnapToWholeStep (value, 4); }
    int getNumPositions() const override                    { return 5; }
};

class KoVARDELO_GuiCommon::SnapKnobGoct : public KoSteppedSlider
{
public:
    explicit SnapKnobGoct (const juce::String& name) : KoSteppedSlider (name) {}
    double snapValue (double value, DragMode) override      { return koSnapToWholeStep (value, 4); }
    int getNumPositions() const override                    { return 5; }
};

class KoVARDELO_GuiCommon::SnapKnobTp : public KoSteppedSlider
{
public:
    explicit SnapKnobTp (const juce::String& name) : KoSteppedSlider (name) {}
    double snapValue (double value, DragMode) override      { return koSnapToWholeStep (value, 24); }
    int getNumPositions() const override                    { return 25; }
};
