#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

class KoVARDELO_GuiCommon;

// Settings that many tab panels give their widgets in the same way.
namespace koWidgets
{
// A rotary knob from 1.3 pi to 2.7 pi, dragged in both directions, without a text box. A
// drag or the wheel stops at either end of the range (it never wraps round to the other).
// Range, step and double-click value come from the knob's slider attachment, created
// afterwards.
void setupRotaryKnob (juce::Slider& knob);

// Rotary outline and text-box text colours from two palette slots.
void setKnobColours (juce::Slider& knob, const KoVARDELO_GuiCommon& panel, int outlineSlot, int textSlot);

// A label that cannot be edited, in the given style (and text colour).
void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& style, juce::Colour textColour);
void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& style);

// A toggle's four colours from four consecutive palette slots: button on, button, text on,
// text off.
void setToggleColours (juce::Button& button, const KoVARDELO_GuiCommon& panel, int firstSlot);

// A menu's text cannot be edited and sits centred-left.
void setupMenu (juce::ComboBox& box, juce::LookAndFeel& style);

// A menu's background, button, text and outline colours from palette slots 22 to 25.
void setMenuColours (juce::ComboBox& box, const KoVARDELO_GuiCommon& panel);

// A keyboard view that only shows notes: no clicks, no keyboard focus (so no computer-key
// playing), no scroll buttons, black keys 0.65 long, the overlay, label, button and shadow
// colours transparent.
void setupDisplayKeyboard (juce::MidiKeyboardComponent& keyboard, int lowestNote, int highestNote);

// White keys, black keys, key separators and key-down overlay from palette slots 53 to 56.
void setKeyboardColours (juce::MidiKeyboardComponent& keyboard, const KoVARDELO_GuiCommon& panel);

// The key width the layout asks for, set only when it changes (setting it lays the
// keyboard out again).
void setKeyWidth (juce::MidiKeyboardComponent& keyboard, int keyWidth);
} // namespace koWidgets
