/*
 * Builds one instance of each of the 56 style classes, gives it a widget of the kind it draws, and
 * paints them all into one sheet with four cells per row, which it writes out as a PNG. Each
 * catalogue entry pairs a style name with a factory, a widget kind and a text, and makeWidget
 * turns that into a coloured component attached to the style. The first test checks that each
 * style except the control slider changes pixels in its cell and is destroyed after its widget.
 * The second test paints a few knobs, the note display, font glyphs and the set-all buttons into a
 * second render.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
enum class Widget { textButton, rotary, linear, label, comboBox, tabBar, tooltip };

// One catalogue row. The name is used for the trace and the caption; the text becomes the widget's
// label, item or name.
struct CatalogueEntry
{
    const char* name;
    std::function<std::unique_ptr<LookAndFeel>()> make;
    Widget widget;
    String text;
};

template <class Style>
std::function<std::unique_ptr<LookAndFeel>()> make()
{
    // Each call makes a fresh style, owned by the caller.
    return [] { return std::make_unique<Style>(); };
}

// Every style class with a widget of the kind it draws, dressed as the panels dress it.
std::vector<CatalogueEntry> catalogue()
{
    using W = Widget;
    return {
        { "KOVARDELO_CustomLookAndFeel", make<KOVARDELO_CustomLookAndFeel>(), W::textButton, "OK" },
        { "KoCLAF_AlertWindow", make<KoCLAF_AlertWindow>(), W::tooltip, "Alert look" },
        { "KoVARDELO_CLAF_FlatComboBox", make<KoVARDELO_CLAF_FlatComboBox>(), W::comboBox, "Major" },
        { "KoVARDELO_CLAF_FlatComboBox2", make<KoVARDELO_CLAF_FlatComboBox2>(), W::comboBox, "C#" },
        { "CustomLookAndFeel_KoComboBox", make<CustomLookAndFeel_KoComboBox>(), W::comboBox, "Dorian" },
        { "KoCLAF_OutlinedComboBox", make<KoCLAF_OutlinedComboBox>(), W::comboBox, "Velocity" },
        { "KoVARDELO_CLAF_TabPanel", make<KoVARDELO_CLAF_TabPanel>(), W::tabBar, {} },
        { "KoVARDELO_CLAF_TabButton", make<KoVARDELO_CLAF_TabButton>(), W::textButton, ">" },
        { "KoVARDELO_CLAF_FlatTabButton", make<KoVARDELO_CLAF_FlatTabButton>(), W::textButton, "Tab" },
        { "KOVARDELO_LookAndFeel_NumbBox", make<KOVARDELO_LookAndFeel_NumbBox>(), W::label, "100" },
        { "KoVARDELO_CLAF_NumbBox2", make<KoVARDELO_CLAF_NumbBox2>(), W::label, "64" },
        { "KoVARDELO_CLAF_OutputMinMaxLabel", make<KoVARDELO_CLAF_OutputMinMaxLabel>(), W::label, "rnd" },
        { "KoVARDELO_CLAF_Knob4", make<KoVARDELO_CLAF_Knob4>(), W::rotary, "5" },
        { "KoVARDELO_CLAF_LfoKnob2", make<KoVARDELO_CLAF_LfoKnob2>(), W::rotary, "Shape" },
        { "KoVARDELO_CLAF_LfoDepthKnob", make<KoVARDELO_CLAF_LfoDepthKnob>(), W::rotary, "lfo depth" },
        { "KoVARDELO_CLAF_FlatNormalKnob", make<KoVARDELO_CLAF_FlatNormalKnob>(), W::rotary, "swing" },
        { "KoVARDELO_CLAF_KnobWithNameLabel", make<KoVARDELO_CLAF_KnobWithNameLabel>(), W::rotary, "Gate" },
        { "KoVARDELO_CLAF_OctSlider", make<KoVARDELO_CLAF_OctSlider>(), W::linear, {} },
        { "KoVARDELO_CLAF_SeqDirSlider", make<KoVARDELO_CLAF_SeqDirSlider>(), W::linear, {} },
        { "KoVARDELO_CLAF_CtrlSlider", make<KoVARDELO_CLAF_CtrlSlider>(), W::linear, {} },
        { "KoVARDELO_CLAF_NoteDispLabel2", make<KoVARDELO_CLAF_NoteDispLabel2>(), W::label, "61" },
        { "KoVARDELO_CLAF_DispLabel", make<KoVARDELO_CLAF_DispLabel>(), W::label, "Display" },
        { "KoVARDELO_PanelLabel", make<KoVARDELO_PanelLabel>(), W::label, "SEQ 1" },
        { "KoVARDELO_ParamNameLabel", make<KoVARDELO_ParamNameLabel>(), W::label, "Swing" },
        { "KoCLAF_CompanyLabel", make<KoCLAF_CompanyLabel>(), W::label, {} },
        { "KoVARDELO_CLAF_SimpleNameLabel", make<KoVARDELO_CLAF_SimpleNameLabel>(), W::label, "Target" },
        { "KoVARDELO_CLAF_FlatDispLabel", make<KoVARDELO_CLAF_FlatDispLabel>(), W::label, "Rate" },
        { "KoVARDELO_CLAF_BaseMidiNoteLabel", make<KoVARDELO_CLAF_BaseMidiNoteLabel>(), W::label, "Base" },
        { "KoCLAF_PresetNameLabel", make<KoCLAF_PresetNameLabel>(), W::label, "Init" },
        { "KoVARDELO_MidiTranspLabel", make<KoVARDELO_MidiTranspLabel>(), W::label, "Transp" },
        { "KoVARDELO_CLAF_PanelButton", make<KoVARDELO_CLAF_PanelButton>(), W::textButton, "On" },
        { "KoVARDELO_CLAF_FlatButton", make<KoVARDELO_CLAF_FlatButton>(), W::textButton, "Flat" },
        { "KoVARDELO_CLAF_ClickButton", make<KoVARDELO_CLAF_ClickButton>(), W::textButton, "Click" },
        { "KoVARDELO_StepLed", make<KoVARDELO_StepLed>(), W::textButton, {} },
        { "KoVARDELO_CLAF_StepOnOff2", make<KoVARDELO_CLAF_StepOnOff2>(), W::textButton, {} },
        { "KoCLAF_MidiLockButton", make<KoCLAF_MidiLockButton>(), W::textButton, "Lock" },
        { "KoVARDELO_CLAF_SlaveButton", make<KoVARDELO_CLAF_SlaveButton>(), W::textButton, "Slave" },
        { "KoVARDELO_CLAF_TieMuteButton", make<KoVARDELO_CLAF_TieMuteButton>(), W::textButton, "Tie" },
        { "KoVARDELO_CLAF_PolarityButton", make<KoVARDELO_CLAF_PolarityButton>(), W::textButton, {} },
        { "KoCLAF_MidiMuteButton", make<KoCLAF_MidiMuteButton>(), W::textButton, "Mute" },
        { "KoVARDELO_CLAF_LfoRateSyncButton", make<KoVARDELO_CLAF_LfoRateSyncButton>(), W::textButton, {} },
        { "koCLAF_OnOffSwitch", make<koCLAF_OnOffSwitch>(), W::textButton, {} },
        { "KoCLAF_CustomKeyCompKeyButton", make<KoCLAF_CustomKeyCompKeyButton>(), W::textButton, {} },
        { "KoVARDELO_CLAF_SetAllKnobButton", make<KoVARDELO_CLAF_SetAllKnobButton>(), W::textButton, "up" },
        { "KoVARDELO_CLAF_MenuButton", make<KoVARDELO_CLAF_MenuButton>(), W::textButton, "Q" },
        { "KoCLAF_UndoRedoButton", make<KoCLAF_UndoRedoButton>(), W::textButton, "Redo" },
        { "KoCLAF_MidiPanicButton", make<KoCLAF_MidiPanicButton>(), W::textButton, "Panic" },
        { "KoCLAF_CircleButton", make<KoCLAF_CircleButton>(), W::textButton, "3" },
        { "KoCLAF_SaveButton", make<KoCLAF_SaveButton>(), W::textButton, {} },
        { "KoVARDELO_CLAF_PowerButton", make<KoVARDELO_CLAF_PowerButton>(), W::textButton, {} },
        { "KoVARDELO_CLAF_RndRstButton", make<KoVARDELO_CLAF_RndRstButton>(), W::textButton, "R" },
        { "KoVARDELO_CLAF_PanelRndRstButton", make<KoVARDELO_CLAF_PanelRndRstButton>(), W::textButton, "C" },
        { "KoVARDELO_CLAF_ReTrigButton", make<KoVARDELO_CLAF_ReTrigButton>(), W::textButton, "ReTrig" },
        { "KoCLAF_CopyPastePushButton", make<KoCLAF_CopyPastePushButton>(), W::textButton, "Push" },
        { "KoVARDELO_CLAF_FlatButton2", make<KoVARDELO_CLAF_FlatButton2>(), W::textButton, "V" },
        { "KoCLAF_FlatOutlinedButton", make<KoCLAF_FlatOutlinedButton>(), W::textButton, "<" },
    };
}

// Each widget gets a 180 x 64 cell, with its caption in the bottom 14 rows below the widget.
constexpr int kCellWidth = 180, kCellHeight = 64, kColumns = 4;
// Sheet background. Pixels still in this colour count as untouched.
constexpr uint32 kSheetColour = 0xff1c1f22;

// A widget of the entry's kind, coloured as a dark panel colours it, in a 160 x 44 cell.
std::unique_ptr<Component> makeWidget (const CatalogueEntry& entry, LookAndFeel& style)
{
    std::unique_ptr<Component> widget;

    switch (entry.widget)
    {
        case Widget::textButton:
        {
            auto b = std::make_unique<TextButton> (entry.text);
            // Only the set-all entry gets the name "up"; every other button is named "RndRst
            // Button".
            b->setName (entry.text == "up" ? "up" : "RndRst Button");
            b->setColour (TextButton::buttonColourId, Colour (0xff3a3f44));
            b->setColour (TextButton::buttonOnColourId, Colour (0xffe09a2a));
            b->setColour (TextButton::textColourOffId, Colour (0xffb0b0b0));
            b->setColour (TextButton::textColourOnId, Colour (0xff101010));
            // Toggled on, so the on colours are the ones drawn.
            b->setToggleState (true, dontSendNotification);
            // The set-all button is 44 wide and the "Redo" button 44 high. The others are 96 x 28.
            b->setSize (entry.text == "up" ? 44 : 96, entry.text == "Redo" ? 44 : 28);
            widget = std::move (b);
            break;
        }
        case Widget::rotary:
        case Widget::linear:
        {
            auto s = std::make_unique<Slider> (entry.widget == Widget::rotary ? Slider::RotaryHorizontalVerticalDrag
                                                                              : Slider::LinearHorizontal,
                                               Slider::NoTextBox);
            s->setName (entry.text);
            // Rotary sliders run from 0 to 1 and sit at 0.62; linear ones run from 0 to 4 and sit
            // at 2.
            s->setRange (0.0, entry.widget == Widget::rotary ? 1.0 : 4.0, 0.0);
            s->setValue (entry.widget == Widget::rotary ? 0.62 : 2.0, dontSendNotification);
            s->setColour (Slider::rotarySliderOutlineColourId, Colour (0xff9aa4ae));
            s->setColour (Slider::thumbColourId, Colour (0xffe09a2a));
            s->setColour (Slider::textBoxTextColourId, Colour (0xffe0e0e0));
            s->setRotaryParameters (1.3f * MathConstants<float>::pi, 2.7f * MathConstants<float>::pi, true);
            s->setSize (entry.widget == Widget::rotary ? 44 : 150, entry.widget == Widget::rotary ? 44 : 14);
            widget = std::move (s);
            break;
        }
        case Widget::label:
        {
            // Only the "61" entry is named "noteDisp"; the other labels have no name.
            auto l = std::make_unique<Label> (entry.text == "61" ? "noteDisp" : "", entry.text);
            l->setColour (Label::textColourId, Colour (0xffe0e0e0));
            l->setColour (Label::backgroundColourId, Colour (0xff22262a));
            l->setColour (Label::outlineColourId, Colour (0xff9aa4ae));
            l->setJustificationType (Justification::centred);
            l->setSize (110, 24);
            widget = std::move (l);
            break;
        }
        case Widget::comboBox:
        {
            auto c = std::make_unique<ComboBox>();
            c->addItem (entry.text, 1);
            c->setColour (ComboBox::backgroundColourId, Colour (0xff2c3136));
            c->setColour (ComboBox::buttonColourId, Colour (0xff3a3f44));
            c->setColour (ComboBox::textColourId, Colour (0xffe0e0e0));
            c->setColour (ComboBox::arrowColourId, Colour (0xffe0e0e0));
            // Colours also go on the style, for the combo styles that take them from their look
            // and feel rather than from the box.
            style.setColour (ComboBox::backgroundColourId, Colour (0xff2c3136));
            style.setColour (ComboBox::outlineColourId, Colour (0xff9aa4ae));
            c->setSize (140, 26);
            c->setSelectedId (1, dontSendNotification);
            widget = std::move (c);
            break;
        }
        case Widget::tabBar:
        {
            auto t = std::make_unique<TabbedButtonBar> (TabbedButtonBar::TabsAtBottom);
            t->addTab ("SEQ Settings", Colour (0xff5b6570), -1);
            t->addTab ("LFO", Colour (0xff5b6570), -1);
            t->addTab ("Midi", Colour (0xff5b6570), -1);
            // Index 1 makes the middle tab the current one.
            t->setCurrentTabIndex (1, false);
            t->setSize (170, 26);
            widget = std::move (t);
            break;
        }
        case Widget::tooltip:
        {
            // The label only supplies a size; the tooltip itself is drawn by calling drawTooltip
            // directly.
            auto l = std::make_unique<Label> (String(), entry.text);
            l->setSize (110, 24);
            widget = std::move (l);
            break;
        }
    }

    // Every widget kind ends up attached to the style, including the tooltip label, so each must
    // be destroyed before the style is.
    widget->setLookAndFeel (&style);
    return widget;
}
} // namespace

TEST (StyleCatalogue, EveryStyleDrawsItsWidgetAndIsDestroyedAfterIt)
{
    const auto entries = catalogue();
    // 56 entries over 4 columns give (56 + 3) / 4 = 14 rows, which makes a 720 x 896 sheet.
    ASSERT_EQ (entries.size(), 56u);

    const int rows = ((int) entries.size() + kColumns - 1) / kColumns;
    Image sheet (Image::ARGB, kColumns * kCellWidth, rows * kCellHeight, true);
    Graphics g (sheet);
    g.fillAll (Colour (kSheetColour));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        SCOPED_TRACE (entry.name);

        auto style = entry.make();
        // Each style must derive from KoVARDELO_CLAF_Common.
        ASSERT_NE (dynamic_cast<KoVARDELO_CLAF_Common*> (style.get()), nullptr);

        auto widget = makeWidget (entry, *style);
        // Entry i sits at column i % 4 and row i / 4, so entry 5 lands at (180, 64).
        const auto cell = Rectangle<int> ((int) i % kColumns * kCellWidth, (int) i / kColumns * kCellHeight, kCellWidth, kCellHeight);
        // The widget is drawn 8 pixels right of and 4 down from its cell's corner.
        const auto widgetArea = widget->getLocalBounds() + cell.getTopLeft() + Point<int> (8, 4);

        {
            // Origin and clip are restored on leaving the block, so the next cell and the caption
            // are unaffected.
            Graphics::ScopedSaveState state (g);
            g.setOrigin (widgetArea.getPosition());
            g.reduceClipRegion (widget->getLocalBounds());

            if (entry.widget == Widget::tooltip)
                style->drawTooltip (g, entry.text, widget->getWidth(), widget->getHeight());
            else
                widget->paintEntireComponent (g, false);
        }

        // Every style leaves its mark, but for the hidden control slider, which paints nothing.
        const auto changed = widgetArea.getWidth() * widgetArea.getHeight() - countPixels (sheet, widgetArea, kSheetColour);

        // For a 96 x 28 button, changed is 2688 minus the pixels still in the sheet colour.
        if (String (entry.name) == "KoVARDELO_CLAF_CtrlSlider")
            EXPECT_EQ (changed, 0);
        else
            EXPECT_GT (changed, 0);

        g.setColour (Colour (0xff8a949e));
        g.setFont (Font ("Robot Regular", 10.0f, Font::plain));
        // The caption drops the text up to the first underscore, so "koCLAF_OnOffSwitch" shows as
        // "OnOffSwitch". It goes in the cell's bottom 14 rows, 6 pixels in from each side.
        g.drawText (String (entry.name).fromFirstOccurrenceOf ("_", false, false), cell.withTrimmedTop (50).reduced (6, 0),
                    Justification::centredLeft, true);

        // The widget goes first; then the style, which nothing refers to any more.
        widget.reset();
        // The widget was reset first, so nothing refers to the style when it is deleted.
        style.reset();
    }

    // Written only after all 56 cells and captions are drawn.
    writeRender (sheet, "style_catalogue.png");
}

TEST (StyleCatalogue, RepresentativeRenders)
{
    // Step knobs, LFO shapes and rates, and the depth knob, at a readable size.
    KoVARDELO_CLAF_Knob4 stepStyle;
    KoVARDELO_CLAF_LfoKnob2 lfoStyle;
    KoVARDELO_CLAF_LfoDepthKnob depthStyle;
    KoVARDELO_CLAF_NoteDispLabel2 noteStyle;

    Image sheet (Image::ARGB, 8 * 90, 3 * 110, true);
    Graphics g (sheet);
    g.fillAll (Colour (0xff2a2e33));

    // Attaches the style only for this paint and detaches it afterwards, so one slider can be
    // reused across styles. Name, suffix and value are set before painting so the style sees them.
    auto drawSlider = [&g] (Slider& s, LookAndFeel& style, Point<int> at, const String& name, double value, const String& suffix)
    {
        s.setLookAndFeel (&style);
        s.setName (name);
        s.setTextValueSuffix (suffix);
        s.setValue (value, dontSendNotification);
        Graphics::ScopedSaveState state (g);
        g.setOrigin (at);
        g.reduceClipRegion (s.getLocalBounds());
        s.paintEntireComponent (g, false);
        s.setLookAndFeel (nullptr);
    };

    Slider s (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox);
    s.setRange (0.0, 1.0, 0.0);
    s.setRotaryParameters (1.3f * MathConstants<float>::pi, 2.7f * MathConstants<float>::pi, true);
    s.setColour (Slider::rotarySliderOutlineColourId, Colour (0xff9aa4ae));
    s.setColour (Slider::thumbColourId, Colour (0xffe09a2a));
    s.setColour (Slider::textBoxTextColourId, Colour (0xffe0e0e0));

    s.setSize (70, 100);
    // Eight step knobs with values i / 7, going from 0 to 1 in even steps, 90 pixels apart.
    for (int i = 0; i < 8; ++i)
        drawSlider (s, stepStyle, { 10 + 90 * i, 5 }, String (i + 1), i / 7.0, {});

    s.setSize (76, 76);
    const double shapes[] = { 0.1, 0.3, 0.5, 0.7, 0.9, 1.0 };
    for (int i = 0; i < 6; ++i)
        drawSlider (s, lfoStyle, { 7 + 90 * i, 115 }, "Shape", shapes[i], {});
    // The two rate knobs differ only in their suffix, "rate" or "ratesync".
    drawSlider (s, lfoStyle, { 7 + 90 * 6, 115 }, "Rate", 0.75, "rate");
    drawSlider (s, lfoStyle, { 7 + 90 * 7, 115 }, "Rate", 0.3, "ratesync");

    s.setSize (76, 76);
    drawSlider (s, depthStyle, { 7, 220 }, "lfo depth", 0.8, {});
    // A wider range for the "tp" knob.
    s.setRange (0.0, 24.0, 0.0);
    drawSlider (s, depthStyle, { 97, 220 }, "tp", 19.0, {});

    Label note ("noteDisp", "61");
    note.setLookAndFeel (&noteStyle);
    note.setColour (Label::textColourId, Colour (0xffe0e0e0));
    note.setSize (60, 22);
    {
        Graphics::ScopedSaveState state (g);
        g.setOrigin (200, 245);
        g.reduceClipRegion (note.getLocalBounds());
        note.paintEntireComponent (g, false);
    }
    // Detached before noteStyle, which was declared earlier, is destroyed.
    note.setLookAndFeel (nullptr);

    // The arrow glyphs and the three icons.
    const char* const glyphs[][2] = { { "Arrows", "Q" }, { "Arrows", "R" }, { "Arrows2", "J" }, { "Arrows2", "H" },
                                      { "Arrows2", "s" }, { "Arrows3", "W" } };
    g.setColour (Colour (0xffe0e0e0));
    for (int i = 0; i < 6; ++i)
    {
        // Each glyph gets a 36 x 36 box, and the boxes are 40 pixels apart.
        g.setFont (Font (glyphs[i][0], 36.0f, Font::bold));
        g.drawFittedText (glyphs[i][1], { 290 + 40 * i, 225, 36, 36 }, Justification::centred, 1);
    }

    // The seven set-all buttons.
    KoVARDELO_CLAF_SetAllKnobButton setAllStyle;
    const char* const setAllNames[] = { "min", "down", "left", "c", "right", "up", "max" };
    for (int i = 0; i < 7; ++i)
    {
        TextButton b;
        // The seven buttons differ only in their name.
        b.setName (setAllNames[i]);
        b.setLookAndFeel (&setAllStyle);
        b.setColour (TextButton::buttonColourId, Colour (0xffe0e0e0));
        b.setSize (30, 30);
        Graphics::ScopedSaveState state (g);
        g.setOrigin (290 + 34 * i, 280);
        g.reduceClipRegion (b.getLocalBounds());
        b.paintEntireComponent (g, false);
        b.setLookAndFeel (nullptr);
    }

    writeRender (sheet, "knobs_and_glyphs.png");

    // The corner keeps the background colour. More than 8 x 100 thumb-coloured pixels in the top
    // row means over 100 per step knob on average.
    EXPECT_EQ (argbAt (sheet, 2, 2), 0xff2a2e33u);
    EXPECT_GT (countPixels (sheet, { 0, 0, 720, 110 }, 0xffe09a2au), 8 * 100);   // the step knobs' caps
}
