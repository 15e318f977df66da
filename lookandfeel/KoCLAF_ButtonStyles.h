#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// Text-button styles. Each draws through the framework's two button operations, which are
// called in this order for every paint; none reads the background colour the framework
// passes. "Button colour" below is the colour set on the button (else the style's), "style
// colour" the style's own.

#define KO_TEXT_BUTTON_DRAWING                                                                      \
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, \
                               bool isMouseOverButton, bool isButtonDown) override;                  \
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

// Panel, flat and click buttons ---------------------------------------------------------------

// Black rounded body, a light inner body when on; no hover or press feedback.
class KoVARDELO_CLAF_PanelButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Flat face, dark when off, outlined while hovered.
class KoVARDELO_CLAF_FlatButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Dark face lit while hovered; the text takes the face colour ids.
class KoVARDELO_CLAF_ClickButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Toggles and indicators ----------------------------------------------------------------------

// Step-position LED; the two paths are rebuilt only for a new width and shared by every LED
// drawn with the instance.
class KoVARDELO_StepLed : public KoVARDELO_CLAF_Common
{
public:
    KO_TEXT_BUTTON_DRAWING

    int cachedWidth = 0;
    juce::Path outlinePath, innerPath;
};

// LED-frame toggle showing "ON" or "OFF".
class KoVARDELO_CLAF_StepOnOff2 : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// LED-frame toggle showing its text.
class KoCLAF_MidiLockButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// LED-frame variant for "Slave" and "Custom", with a hover outline.
class KoVARDELO_CLAF_SlaveButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

class KoVARDELO_CLAF_TieMuteButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// "+" and "-" halves with an indicator under the chosen one.
class KoVARDELO_CLAF_PolarityButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Main panel toggles; the texts "Q" and "R" appear as arrows.
class KoCLAF_MidiMuteButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// The two sliding switches draw everything in drawButtonBackground; their text operation
// only sets a font and colour, and they size themselves like the framework's text buttons.
class KoCLAF_SlidingSwitch : public KoVARDELO_CLAF_Common
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    int getTextButtonWidthToFitText (juce::TextButton&, int buttonHeight) override;
};

// Sliding "Free"/"Sync" switch; the thumb moves right when on.
class KoVARDELO_CLAF_LfoRateSyncButton : public KoCLAF_SlidingSwitch
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
};

// Sliding "ON"/"OFF" switch; built by the panels, drawn with by no widget.
class koCLAF_OnOffSwitch : public KoCLAF_SlidingSwitch
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
};

// Key buttons of the custom-scale editor; no text.
class KoCLAF_CustomKeyCompKeyButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Icon and glyph buttons ----------------------------------------------------------------------

// Set-all buttons: an "Arrows2" glyph chosen and turned by the component name.
class KoVARDELO_CLAF_SetAllKnobButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Main panel header buttons; the texts "Q" and "R" appear as arrows.
class KoVARDELO_CLAF_MenuButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// The undo/redo arrow over the text; mirrored for the component ID "undo".
class KoCLAF_UndoRedoButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Face over a dark bottom strip.
class KoCLAF_MidiPanicButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// The square snapshot buttons.
class KoCLAF_CircleButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// A save icon; built by the panels, drawn with by no widget.
class KoCLAF_SaveButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// A power icon; built by the panels, drawn with by no widget.
class KoVARDELO_CLAF_PowerButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Small action buttons ------------------------------------------------------------------------

// Randomize and reset buttons; the value-row ones ("RndRst Button Small") show a face only
// while held.
class KoVARDELO_CLAF_RndRstButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

class KoVARDELO_CLAF_PanelRndRstButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Reads as on at rest and as off while pressed.
class KoVARDELO_CLAF_ReTrigButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// An outline at rest, filled while held.
class KoCLAF_CopyPastePushButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Indicator buttons under hidden selectors; drawn whole by drawButtonBackground.
class KoVARDELO_CLAF_FlatButton2 : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

// Built by the panels, drawn with by no widget.
class KoCLAF_FlatOutlinedButton : public KoVARDELO_CLAF_Common { public: KO_TEXT_BUTTON_DRAWING };

#undef KO_TEXT_BUTTON_DRAWING
