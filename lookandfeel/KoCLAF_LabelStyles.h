#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// Label styles. Each draws the whole label with its own font and returns the label's own
// font from getLabelFont (the framework uses it for the label's editor).
class KoCLAF_LabelStyle : public KoVARDELO_CLAF_Common
{
public:
    juce::Font getLabelFont (juce::Label&) override;
};

// Number read-outs and captions --------------------------------------------------------------

// Row-1 step number boxes: dimmed when disabled, a thick outline while hovered.
class KOVARDELO_LookAndFeel_NumbBox : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The set-all number box.
class KoVARDELO_CLAF_NumbBox2 : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// "Output" or "RND" caption with an underline; the label's text only chooses the caption.
class KoVARDELO_CLAF_OutputMinMaxLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// Step read-outs and plain labels -----------------------------------------------------------

// The read-out under a step knob: a note name with octave for "noteDisp" (the text is the
// note number), else a three-digit value (the text is the knob value, 0 to 1).
class KoVARDELO_CLAF_NoteDispLabel2 : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // What a read-out shows: a note read-out (named "noteDisp") its note number as a name
    // and octave ("C#1"), any other its value (0 to 1) as a three-digit number ("063").
    static juce::String getShownText (const juce::Label&);
};

class KoVARDELO_CLAF_DispLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_PanelLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_ParamNameLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// Always shows the maker's name, whatever the label's text.
class KoCLAF_CompanyLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_CLAF_SimpleNameLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_CLAF_FlatDispLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_CLAF_BaseMidiNoteLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoCLAF_PresetNameLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

class KoVARDELO_MidiTranspLabel : public KoCLAF_LabelStyle
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
