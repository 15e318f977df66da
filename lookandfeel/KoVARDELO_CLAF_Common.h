#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "lookandfeel/KoColourAlpha.h"

// Base of every style class: the framework's version-3 look with the lookup of the embedded
// typefaces by name, the tooltip drawing and a fixed set of default colours.
//
// Styles are created, used and destroyed on the message thread, draw only inside the
// framework's paint calls, and must outlive the widgets they are applied to.
class KoVARDELO_CLAF_Common : public juce::LookAndFeel_V3
{
public:
    KoVARDELO_CLAF_Common();
    ~KoVARDELO_CLAF_Common() override;

    // Embedded typeface for the font's typeface name; any name that is not embedded gets
    // "Robot Bold". The font's style flags play no part.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The tooltip text laid out centred, 13-point bold, lines balanced within 400 wide.
    static juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    // Popup menus open inside the plug-in editor that holds their target, as its children,
    // unless the caller names a parent. A menu window of its own is left behind by a closing
    // editor, and on X11 the editor is not repainted where such a window closed until the
    // pointer moves; a child closes with the editor (see KovardeloAudioProcessorEditor) and
    // is repainted over at once. Menus without a target, or outside an editor, open as
    // windows of their own.
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    // Text rectangle of the framework's version-2 text-button layout for a font height.
    static juce::Rectangle<int> getInsetTextBox (const juce::Button&, float fontHeight);

    // A font of an embedded typeface name, bold.
    static juce::Font boldFont (const juce::String& typefaceName, float height);

    // Pointer state that some styles read from the widget (the framework passes the button
    // flags itself). Virtual so that tests can show hovered and pressed looks.
    virtual bool isPointerOver (const juce::Component&);             // without children
    virtual bool isPointerOverOrDragging (const juce::Component&);
    virtual bool isPointerButtonDown (const juce::Component&);       // without children

    // Every fitted text the styles draw goes through here, in the graphics context's current
    // font and colour; a line too wide for its area is drawn smaller rather than cut short
    // (KoStyleDrawing::drawWholeFittedText).
    virtual void drawStyleText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                                juce::Justification, int maximumNumberOfLines, float minimumHorizontalScale);

    // The framework's label, its text drawn through drawStyleText (the combo boxes' text).
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KoVARDELO_CLAF_Common)
};
