#pragma once

#include "lookandfeel/KoVARDELO_CLAF_Common.h"

// Popup-menu drawing shared by the editor-wide look and the combo-box styles: five identical
// operations and an item drawing whose typeface, height, minimum text scale and dimming
// differ by style.
class KoCLAF_PopupMenuFamily : public KoVARDELO_CLAF_Common
{
public:
    struct ItemLook
    {
        const char* typeface;
        float heightFactor;             // item font height, as a proportion of the item height
        float minimumHorizontalScale;
        float inactiveOpacity;          // opacity of an item that is neither active nor ticked
    };

    explicit KoCLAF_PopupMenuFamily (ItemLook);

    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    const ItemLook itemLook;
};

// Combo-box drawing shared by the four combo styles: the text label and its placement, the
// box font, and a box drawing whose body and arrow differ by style.
class KoCLAF_ComboBoxFamily : public KoCLAF_PopupMenuFamily
{
public:
    KoCLAF_ComboBoxFamily (ItemLook, const char* boxTypeface, float boxHeightFactor);

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

protected:
    virtual void drawComboBoxBody (juce::Graphics&, int width, int height, juce::ComboBox&) = 0;

    // The down arrow: the "flat" one in the text colour, or the lower one in the arrow colour.
    virtual bool drawsLowArrow() const { return false; }

private:
    const char* const boxTypeface;
    const float boxHeightFactor;
};

// The plug-in menu and most combo boxes: flat body with a darker bottom line, Roboto Regular
// menu items, and its own rounded menu background.
class KoVARDELO_CLAF_FlatComboBox : public KoCLAF_ComboBoxFamily
{
public:
    KoVARDELO_CLAF_FlatComboBox();
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

protected:
    void drawComboBoxBody (juce::Graphics&, int width, int height, juce::ComboBox&) override;
};

// Flat body with an inset face in the box's button colour.
class KoVARDELO_CLAF_FlatComboBox2 : public KoCLAF_ComboBoxFamily
{
public:
    KoVARDELO_CLAF_FlatComboBox2();

protected:
    void drawComboBoxBody (juce::Graphics&, int width, int height, juce::ComboBox&) override;
};

// Rounded dark body with a shaded face; built by the panels but drawn with by no widget.
class CustomLookAndFeel_KoComboBox : public KoCLAF_ComboBoxFamily
{
public:
    CustomLookAndFeel_KoComboBox();

    // Shades the path of the reduced box with a vertical gradient and two outlines.
    static void drawComboBoxShape (juce::Graphics&, const juce::Path&, juce::Colour, float height);

protected:
    void drawComboBoxBody (juce::Graphics&, int width, int height, juce::ComboBox&) override;
    bool drawsLowArrow() const override { return true; }
};

// Body and outline in the style's own colours.
class KoCLAF_OutlinedComboBox : public KoCLAF_ComboBoxFamily
{
public:
    KoCLAF_OutlinedComboBox();

protected:
    void drawComboBoxBody (juce::Graphics&, int width, int height, juce::ComboBox&) override;
};
