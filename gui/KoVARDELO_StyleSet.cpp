/*
 * Fills the shared style set's look-and-feel objects with fixed colours when the set is built, and
 * installs its editor-wide look as the process default. The constructor first colours editorLook
 * and makes it the default. It then colours single styles through small helpers, each of which
 * writes one fixed group of colour ids (popup menu, combo box or text button) onto the look it is
 * given. A later setColour on the same look and id replaces an earlier one. The destructor hands
 * the default back only if editorLook still holds it, so a default that other code installed is
 * left alone.
 */
#include "gui/KoVARDELO_StyleSet.h"

using juce::Colour;

namespace
{
// Writes the five popup-menu colour ids onto whichever look the caller passes; the same values go
// to every combo style that calls it.
void setPopupColours (juce::LookAndFeel& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, Colour (0xfedddddd));
    look.setColour (juce::PopupMenu::textColourId, Colour (0xff121212));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, Colour (0x77000000));
    look.setColour (juce::PopupMenu::highlightedTextColourId, Colour (0xffeeeeee));
    look.setColour (juce::PopupMenu::headerTextColourId, Colour (0xdd121212));
}

// Argument order is background, arrow, text, button. Each value is an ARGB word as juce::Colour
// reads a uint32, so the top byte is alpha.
void setComboColours (juce::LookAndFeel& look, juce::uint32 background, juce::uint32 arrow, juce::uint32 text, juce::uint32 button)
{
    look.setColour (juce::ComboBox::backgroundColourId, Colour (background));
    look.setColour (juce::ComboBox::arrowColourId, Colour (arrow));
    look.setColour (juce::ComboBox::textColourId, Colour (text));
    look.setColour (juce::ComboBox::buttonColourId, Colour (button));
}

// Off and on pairs: buttonColourId and textColourOffId apply while the button's toggle state is
// off, buttonOnColourId and textColourOnId while it is on.
void setButtonColours (juce::LookAndFeel& look, juce::uint32 off, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
{
    look.setColour (juce::TextButton::buttonColourId, Colour (off));
    look.setColour (juce::TextButton::buttonOnColourId, Colour (on));
    look.setColour (juce::TextButton::textColourOffId, Colour (textOff));
    look.setColour (juce::TextButton::textColourOnId, Colour (textOn));
}

void setEditorLookColours (juce::LookAndFeel& look)
{
    // An id and colour table instead of one call per colour; the loop writes the entries in table
    // order, so an id listed twice would keep its last colour.
    struct Entry { int id; juce::uint32 argb; };
    static constexpr Entry entries[] =
    {
        { juce::Slider::rotarySliderOutlineColourId, 0xffaaaaaa },
        { juce::Slider::rotarySliderFillColourId, 0xff51a7f9 },
        { juce::AlertWindow::outlineColourId, 0xff303030 },
        { juce::AlertWindow::textColourId, 0xffdddddd },
        { juce::AlertWindow::backgroundColourId, 0xff595959 },
        { juce::TextButton::buttonColourId, 0xffcccccc },
        { juce::TextButton::buttonOnColourId, 0xff323232 },
        { juce::TextButton::textColourOffId, 0xff383838 },
        { juce::Label::textColourId, 0xeeffffff },
        { juce::PopupMenu::backgroundColourId, 0xd0000000 },
        { juce::PopupMenu::textColourId, 0xff9f9f9f },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x77ff6666 },
        { juce::PopupMenu::highlightedTextColourId, 0xffe5e5e5 },
        { juce::PopupMenu::headerTextColourId, 0xcccccccc },
        { juce::ComboBox::backgroundColourId, 0xff9f9f9f },
        { juce::ComboBox::arrowColourId, 0xff454545 },
        { juce::ComboBox::textColourId, 0xff363636 },
        { juce::ComboBox::buttonColourId, 0xffcccccc },
    };

    for (const auto& e : entries)
        look.setColour (e.id, Colour (e.argb));
}
} // namespace

KoVARDELO_StyleSet::KoVARDELO_StyleSet()
{
    // editorLook gets its colours and typeface name before it becomes the default, so anything
    // that draws with the default sees the finished look.
    setEditorLookColours (editorLook);
    editorLook.setDefaultSansSerifTypefaceName ("Robot Bold");
    // From here on, any component without a look of its own, in any editor of the process, draws
    // with editorLook until the destructor takes it away again.
    juce::LookAndFeel::setDefaultLookAndFeel (&editorLook);

    setButtonColours (stepOnOff2, 0xff252525, 0xffd0d0d0, 0xffbfbfbf, 0xff282828);

    // Both flat combo styles get the same popup colours but different box colours.
    // outlinedComboBox gets only the popup colours here and its box colours at the end of the
    // constructor.
    setPopupColours (flatComboBox);
    setComboColours (flatComboBox, 0xff9f9f9f, 0xff454545, 0xff363636, 0xffcccccc);
    setPopupColours (flatComboBox2);
    setComboColours (flatComboBox2, 0xff121212, 0xff454545, 0xffdddddd, 0xff303030);
    setPopupColours (outlinedComboBox);

    // A colour of 0x00000000 has zero alpha, so each slider part listed here is fully transparent
    // whenever ctrlSlider draws with these ids.
    for (auto id : { juce::Slider::backgroundColourId, juce::Slider::thumbColourId, juce::Slider::trackColourId,
                     juce::Slider::rotarySliderFillColourId, juce::Slider::rotarySliderOutlineColourId })
        ctrlSlider.setColour (id, Colour (0x00000000));

    // The casts give the initializer list one element type, juce::LookAndFeel*, so a single loop
    // can colour objects of three different classes alike.
    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&flatButton2), static_cast<juce::LookAndFeel*> (&slaveButton),
                                     static_cast<juce::LookAndFeel*> (&reTrigButton) })
        setButtonColours (*look, 0xff303030, 0xffd5d5d5, 0xff989898, 0xff121212);

    setButtonColours (circleButton, 0xff404040, 0xffdddddd, 0xff9a9a9a, 0xff121212);
    panelLabel.setColour (juce::Label::textColourId, Colour (0xff4c4c4c));

    // Step knob units and the row-1 step strips: the only users of these styles.
    knob4.setColour (juce::Slider::rotarySliderOutlineColourId, Colour (0xffaaaaaa));
    knob4.setColour (juce::Slider::rotarySliderFillColourId, Colour (0xff51a7f9));
    noteDispLabel2.setColour (juce::Label::textColourId, Colour (0xeeffffff));
    noteDispLabel2.setColour (juce::Label::backgroundColourId, Colour (0xff303030));
    setButtonColours (tieMuteButton, 0xffffffff, 0xddffffff, 0xffcccccc, 0xff121212);

    // Header colours the main panel gives its own styles; no other panel uses these styles.
    setButtonColours (midiPanicButton, 0xffcccccc, 0xff454545, 0xff484848, 0xffcccccc);
    presetNameLabel.setColour (juce::Label::textColourId, Colour (0xffdddddd));

    // The retrigger menus' fixed colours; no other panel uses this style.
    outlinedComboBox.setColour (juce::ComboBox::outlineColourId, Colour (0xff606060));
    outlinedComboBox.setColour (juce::ComboBox::backgroundColourId, Colour (0xff202020));
    outlinedComboBox.setColour (juce::ComboBox::textColourId, Colour (0xffcfcfcf));
}

KoVARDELO_StyleSet::~KoVARDELO_StyleSet()
{
    // The default is reset only if it still points at editorLook. Passing nullptr makes the
    // framework fall back to its own look; without this, the default would point at a destroyed
    // object.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &editorLook)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
