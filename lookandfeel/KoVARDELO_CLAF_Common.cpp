/*
 * Implements the base style shared by every style class. The constructor fixes the default
 * colours. Tooltips are laid out by one routine, layoutTooltipText, which both sizes the box
 * (getTooltipBounds) and draws its text (drawTooltip), so the box fits what is drawn. Popup menus
 * are parented to the editor that holds their target. Label text goes through drawStyleText, so a
 * line that is too wide shrinks instead of being cut short.
 */
#include "lookandfeel/KoVARDELO_CLAF_Common.h"

#include "lookandfeel/KoEmbeddedTypefaces.h"
#include "lookandfeel/KoStyleDrawing.h"

#include <juce_audio_processors/juce_audio_processors.h>

KoVARDELO_CLAF_Common::KoVARDELO_CLAF_Common()
{
    using namespace juce;

    setColour (TreeView::selectedItemBackgroundColourId, Colour (0x301111ee));
    setColour (TextButton::buttonColourId, Colour (0xffeeeeff));
    setColour (TextButton::buttonOnColourId, Colour (0xff000000));
    setColour (ComboBox::buttonColourId, Colour (0xffeeeeff));
    setColour (TextEditor::outlineColourId, Colours::transparentBlack);
    setColour (TabbedButtonBar::tabOutlineColourId, Colour (0x66000000));
    setColour (TabbedComponent::outlineColourId, Colour (0x66000000));
    setColour (Slider::trackColourId, Colour (0xbbffffff));
    setColour (Slider::thumbColourId, Colour (0xffddddff));
    setColour (BubbleComponent::backgroundColourId, Colour (0xeeeeeedd));
    setColour (ScrollBar::thumbColourId, koWithAlpha (Colour::greyLevel (0.8f).contrasting(), 0.13f));
    setColour (TooltipWindow::textColourId, Colour (0xff030303));
}

KoVARDELO_CLAF_Common::~KoVARDELO_CLAF_Common() = default;

juce::Typeface::Ptr KoVARDELO_CLAF_Common::getTypefaceForFont (const juce::Font& font)
{
    return KoEmbeddedTypefaces::createTypeface (font.getTypefaceName());
}

juce::Component* KoVARDELO_CLAF_Common::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // A parent named by the caller wins. Otherwise the nearest AudioProcessorEditor above the
    // target is used; when there is none, null lets the menu open as a window of its own.
    if (auto* parent = options.getParentComponent())
        return parent;

    if (auto* target = options.getTargetComponent())
        return target->findParentComponentOfClass<juce::AudioProcessorEditor>();

    return nullptr;
}

juce::TextLayout KoVARDELO_CLAF_Common::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    // Balancing the lines means a tooltip that wraps gets lines of similar width instead of one
    // full line and a short tail.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> KoVARDELO_CLAF_Common::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                               juce::Rectangle<int> parentArea)
{
    // Only the size is read here, so any colour serves. The layout is the same one drawTooltip
    // draws, so the box fits its text.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // The padding is 14 across and 6 down. For example, a 100 x 20 layout gives a 114 x 26 box.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The box goes on the side of the pointer away from the parent's centre. With the centre at x
    // 500, a pointer at 700 and w 114, x becomes 574; a pointer at 300 gives x 324.
    // constrainedWithin then pulls the box back inside parentArea.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;

    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void KoVARDELO_CLAF_Common::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colour (0xffcfcfcf));

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

juce::Rectangle<int> KoVARDELO_CLAF_Common::getInsetTextBox (const juce::Button& button, float fontHeight)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // The top and bottom inset is 30% of the height, capped at 4. A height of 10 gives 3, and a
    // height of 30 gives 4.
    const auto y = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto c = juce::jmin (w, h) / 2;
    const auto f = juce::roundToInt (fontHeight * 0.6f);
    // A side joined to another button gets a narrower inset. For a 80 x 24 button with a font
    // height of 14: c is 12 and f is 8, so a free side gets min(8, 8) = 8 and a joined side gets
    // min(8, 5) = 5.
    const auto left = juce::jmin (f, 2 + c / (button.isConnectedOnLeft() ? 4 : 2));
    const auto right = juce::jmin (f, 2 + c / (button.isConnectedOnRight() ? 4 : 2));

    return { left, y, w - left - right, h - 2 * y };
}

juce::Font KoVARDELO_CLAF_Common::boldFont (const juce::String& typefaceName, float height)
{
    return juce::Font (typefaceName, height, juce::Font::bold);
}

// Passing false means the pointer over a child component does not count.
bool KoVARDELO_CLAF_Common::isPointerOver (const juce::Component& c)            { return c.isMouseOver (false); }
bool KoVARDELO_CLAF_Common::isPointerOverOrDragging (const juce::Component& c)  { return c.isMouseOverOrDragging (false); }
bool KoVARDELO_CLAF_Common::isPointerButtonDown (const juce::Component& c)      { return c.isMouseButtonDown (false); }

void KoVARDELO_CLAF_Common::drawStyleText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                           juce::Justification justification, int maximumNumberOfLines,
                                           float minimumHorizontalScale)
{
    KoStyleDrawing::drawWholeFittedText (g, text, area, justification, maximumNumberOfLines, minimumHorizontalScale);
}

void KoVARDELO_CLAF_Common::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The framework's label drawing, with the text drawn whole (drawStyleText).
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While the label is being edited, its text editor child draws the text, so only the outline
    // is drawn here.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // The line count is how many font heights fit in the text area, at least one. A 30-pixel
        // area with a 14-pixel font allows 2 lines.
        drawStyleText (g, label.getText(), textArea, label.getJustificationType(),
                       juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
