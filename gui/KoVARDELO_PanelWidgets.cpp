/*
 * Sets up and colours widgets the same way across panels. The set-up functions fix behaviour and
 * style once. The colour functions read the panel's current palette, so calling them again after a
 * theme change recolours the widget. Slot arguments go through getPaletteColour, so a slot outside
 * the palette gives a transparent colour.
 */
#include "gui/KoVARDELO_PanelWidgets.h"

#include "gui/KoVARDELO_GuiCommon.h"

namespace koWidgets
{
void setupRotaryKnob (juce::Slider& knob)
{
    // Angles run clockwise from twelve o'clock, so 1.3 pi to 2.7 pi is a 252-degree sweep whose
    // 108-degree gap is centred at the bottom.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

void setKnobColours (juce::Slider& knob, const KoVARDELO_GuiCommon& panel, int outlineSlot, int textSlot)
{
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, panel.getPaletteColour (outlineSlot));
    knob.setColour (juce::Slider::textBoxTextColourId, panel.getPaletteColour (textSlot));
}

void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& style)
{
    label.setText (text, juce::dontSendNotification);
    // Both single-click and double-click editing are off.
    label.setEditable (false, false, false);
    label.setLookAndFeel (&style);
}

void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& style, juce::Colour textColour)
{
    setupCaption (label, text, style);
    label.setColour (juce::Label::textColourId, textColour);
}

void setToggleColours (juce::Button& button, const KoVARDELO_GuiCommon& panel, int firstSlot)
{
    // With firstSlot 61 the colours are 61 for button on, 62 for button, 63 for text on and 64 for
    // text off.
    button.setColour (juce::TextButton::buttonOnColourId, panel.getPaletteColour (firstSlot));
    button.setColour (juce::TextButton::buttonColourId, panel.getPaletteColour (firstSlot + 1));
    button.setColour (juce::TextButton::textColourOnId, panel.getPaletteColour (firstSlot + 2));
    button.setColour (juce::TextButton::textColourOffId, panel.getPaletteColour (firstSlot + 3));
}

void setupMenu (juce::ComboBox& box, juce::LookAndFeel& style)
{
    box.setLookAndFeel (&style);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
}

void setMenuColours (juce::ComboBox& box, const KoVARDELO_GuiCommon& panel)
{
    // Every menu reads the same four slots, so all menus of a panel share these colours.
    box.setColour (juce::ComboBox::backgroundColourId, panel.getPaletteColour (22));
    box.setColour (juce::ComboBox::buttonColourId, panel.getPaletteColour (23));
    box.setColour (juce::ComboBox::textColourId, panel.getPaletteColour (24));
    box.setColour (juce::ComboBox::outlineColourId, panel.getPaletteColour (25));
}

void setupDisplayKeyboard (juce::MidiKeyboardComponent& keyboard, int lowestNote, int highestNote)
{
    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (lowestNote, highestNote);
    keyboard.setBlackNoteLengthProportion (0.65f);
    keyboard.setInterceptsMouseClicks (false, false);
    keyboard.setWantsKeyboardFocus (false);

    // Alpha 0 makes the colour invisible whatever its RGB part.
    const juce::Colour clear (0x00dddddd);

    // The hover overlay, note labels, scroll-button parts and shadow are all made transparent.
    for (int id : { (int) juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, (int) juce::MidiKeyboardComponent::textLabelColourId,
                    (int) juce::MidiKeyboardComponent::upDownButtonBackgroundColourId,
                    (int) juce::MidiKeyboardComponent::upDownButtonArrowColourId, (int) juce::MidiKeyboardComponent::shadowColourId })
        keyboard.setColour (id, clear);
}

void setKeyboardColours (juce::MidiKeyboardComponent& keyboard, const KoVARDELO_GuiCommon& panel)
{
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, panel.getPaletteColour (53));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, panel.getPaletteColour (54));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, panel.getPaletteColour (55));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, panel.getPaletteColour (56));
}

void setKeyWidth (juce::MidiKeyboardComponent& keyboard, int keyWidth)
{
    // Compares the keyboard's float width with the requested whole number, so an unchanged width
    // skips the relayout.
    if (keyboard.getKeyWidth() != (float) keyWidth)
        keyboard.setKeyWidth ((float) keyWidth);
}
} // namespace koWidgets
