/*
 * Checks how the label styles lay out and colour a label's text. Each test paints a StyledLabel
 * through a style's drawLabel and reads back what a Probe recorded: the string, its area,
 * justification, line limit, minimum scale and font. With fillTextAreas set, the text box becomes
 * a solid block, so a pixel probe reads the text colour. Otherwise pixels check panels, outlines
 * and underlines. StyledLabel gives every label the same green text, navy background and red
 * outline, so each expected colour shows which of the three a style drew, and expectLabelLook runs
 * one shared check per style from a table of expected looks.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
// A label with a style applied, cleaned up before the style goes.
struct StyledLabel
{
    // Colours are set on the label itself, so a style that reads them from the label shows these
    // exact values in the image. The name selects the readout form in the note display tests.
    StyledLabel (LookAndFeel& style, int w, int h, const String& name = {}, const String& text = {})
    {
        label.setLookAndFeel (&style);
        label.setBounds (0, 0, w, h);
        label.setName (name);
        label.setText (text, dontSendNotification);
        label.setColour (Label::textColourId, Colour (0xff00ff00));
        label.setColour (Label::backgroundColourId, Colour (0xff000080));
        label.setColour (Label::outlineColourId, Colour (0xffff0000));
    }

    // Detaching here keeps the label from still referring to the style once the helper goes, so
    // the style object must outlive the helper.
    ~StyledLabel() { label.setLookAndFeel (nullptr); }

    Image paint (LookAndFeel& style)
    {
        // Calls drawLabel directly rather than painting the component, so only the style's label
        // drawing is measured, into an image exactly the label's size.
        return paintImage (label.getWidth(), label.getHeight(), [&] (Graphics& g) { style.drawLabel (g, label); });
    }

    Label label;
};
} // namespace

TEST (NoteReadout, NoteNamesAndValues)
{
    Probe<KoVARDELO_CLAF_NoteDispLabel2> style;

    // In the note form the expected octave is the value divided by 12, truncated towards zero, and
    // the name comes from the remainder: 13 gives C#1 and 127 gives G10. Negative values and
    // unparsed text are expected to show C. In the value form the value is multiplied by 127,
    // truncated and padded to three digits, so 0.5 gives 63.5 and then 063. A name outside the two
    // shows the product unpadded, with 60 giving 7620.
    const struct { const char* name; const char* text; const char* shown; } cases[] = {
        { "noteDisp", "0", "C0" },     { "noteDisp", "13", "C#1" },  { "noteDisp", "60", "C5" },
        { "noteDisp", "11", "B0" },    { "noteDisp", "127", "G10" }, { "noteDisp", "-13", "C-1" },
        { "noteDisp", "-1", "C0" },    { "noteDisp", "-25", "C-2" }, { "noteDisp", "", "C0" },
        { "noteDisp", "abc", "C0" },
        { "valDisp", "0", "000" },     { "valDisp", "0.5", "063" },  { "valDisp", "0.999", "126" },
        { "valDisp", "1", "127" },     { "valDisp", "", "000" },     { "valDisp", "0.05", "006" },
        { "other", "60", "7620" },     { "", "1", "127" },           // any other name: the value form
    };

    for (const auto& c : cases)
    {
        // A fresh label for each case. The probe keeps adding to texts, so lastText is the one
        // from this paint.
        StyledLabel l (style, 40, 20, c.name, c.text);
        l.paint (style);
        EXPECT_EQ (style.lastText().text, c.shown) << c.name << " \"" << c.text << "\"";
    }
}

TEST (NoteReadout, FontsInsetPanelAndBorderArea)
{
    Probe<KoVARDELO_CLAF_NoteDispLabel2> style;

    {
        StyledLabel l (style, 20, 10, "noteDisp", "60");
        const auto image = l.paint (style);
        // The outermost pixel stays black and the grey panel starts at the inset, so both sides of
        // its edge are checked.
        EXPECT_EQ (argbAt (image, 0, 0), 0xff000000u);
        EXPECT_EQ (argbAt (image, 1, 1), 0xff424242u);       // inset max (1, 1, 1)
        EXPECT_TRUE (isBoldFace (style.lastText().font, "Nevis"));
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 7.0f);   // trunc (7.5)
    }
    {
        StyledLabel l (style, 200, 30, "valDisp", "0.5");
        // Border top 2, left 3, bottom 4, right 5, so the expected text area starts at (3, 2) and
        // is 200 - 3 - 5 = 192 wide and 30 - 2 - 4 = 24 high.
        l.label.setBorderSize ({ 2, 3, 4, 5 });
        const auto image = l.paint (style);
        EXPECT_EQ (argbAt (image, 11, 15), 0xff000000u);     // inset max (1, 12, 3) = 12
        EXPECT_EQ (argbAt (image, 12, 15), 0xff424242u);
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 22.0f);  // trunc (22.35)
        EXPECT_EQ (style.lastText().area, Rectangle<int> (3, 2, 192, 24));
        EXPECT_EQ (style.lastText().maximumLines, 1);
        EXPECT_FLOAT_EQ (style.lastText().minimumScale, 0.5f);
    }
}

TEST (NumberBoxes, StepBoxDimsWhenDisabledAndThickensItsOutlineWhenHovered)
{
    Probe<KOVARDELO_LookAndFeel_NumbBox> style;
    // With text areas filled, any pixel inside the label's bounds that is not on the outline reads
    // the text colour.
    style.fillTextAreas = true;
    StyledLabel l (style, 60, 20, {}, "100");

    auto image = l.paint (style);
    EXPECT_EQ (argbAt (image, 0, 10), 0xffff0000u);
    EXPECT_EQ (argbAt (image, 1, 10), 0xff00ff00u);   // text over the whole bounds, outline 1 wide
    EXPECT_TRUE (isBoldFace (style.lastText().font, "Robot Medium"));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 0.84f * 20.0f);
    EXPECT_EQ (style.lastText().area, l.label.getLocalBounds());

    // While hovered, the red outline is expected to reach x = 3, thicker than its single pixel at
    // rest.
    style.over = true;
    image = l.paint (style);
    EXPECT_EQ (argbAt (image, 3, 10), 0xffff0000u);

    // Disabled: text and outline at half their alpha over the background.
    style.over = false;
    l.label.setEnabled (false);
    image = l.paint (style);
    // The expected colours are blended from the colours StyledLabel sets rather than written out,
    // so they follow any change to those colours.
    expectNearColour (image.getPixelAt (30, 10), Colour (0xff000080).overlaidWith (Colour (0xff00ff00).withMultipliedAlpha (0.5f)));
    expectNearColour (image.getPixelAt (0, 10), Colour (0xff000080).overlaidWith (Colour (0xff00ff00).withMultipliedAlpha (0.5f))
                                                                    .overlaidWith (Colour (0xffff0000).withMultipliedAlpha (0.5f)));
}

TEST (NumberBoxes, SetAllBoxUsesItsBorderAndIsNotDimmed)
{
    Probe<KoVARDELO_CLAF_NumbBox2> style;
    style.fillTextAreas = true;
    StyledLabel l (style, 60, 20, {}, "64");
    // Border top 1, left 2, bottom 1, right 2 on a 60 x 20 label gives the expected area (2, 1,
    // 56, 18).
    l.label.setBorderSize ({ 1, 2, 1, 2 });
    l.label.setMinimumHorizontalScale (0.25f);
    // Disabled on purpose: the pixel checks below expect full-strength text and outline, unlike
    // the step box.
    l.label.setEnabled (false);

    const auto image = l.paint (style);
    EXPECT_EQ (style.lastText().area, Rectangle<int> (2, 1, 56, 18));
    EXPECT_EQ (style.lastText().maximumLines, 1);   // 18 / 12
    EXPECT_FLOAT_EQ (style.lastText().minimumScale, 0.25f);
    EXPECT_EQ (argbAt (image, 30, 10), 0xff00ff00u);
    EXPECT_EQ (argbAt (image, 0, 10), 0xffff0000u);
}

TEST (NumberBoxes, OutputCaptionAndUnderline)
{
    Probe<KoVARDELO_CLAF_OutputMinMaxLabel> style;

    // Only the exact lowercase "rnd" is expected to become "RND". Every other text, including
    // "RND" itself and an empty one, shows "Output".
    for (const char* text : { "rnd", "RND", "Output", "" })
    {
        StyledLabel l (style, 100, 20, {}, text);
        const auto image = l.paint (style);
        EXPECT_EQ (style.lastText().text, String (text) == "rnd" ? "RND" : "Output") << text;
        // The text stops one row short of the 20-pixel height, which leaves row 19 for the
        // underline.
        EXPECT_EQ (style.lastText().area, Rectangle<int> (0, 0, 100, 19));
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 19.0f);

        // The underline: row 19, from x = 16, 68 wide.
        EXPECT_EQ (argbAt (image, 15, 19), 0u);
        EXPECT_EQ (argbAt (image, 16, 19), 0xff00ff00u);
        // Columns 16 to 83 inclusive make 68 pixels, the underline's width.
        EXPECT_EQ (argbAt (image, 83, 19), 0xff00ff00u);
        EXPECT_EQ (argbAt (image, 84, 19), 0u);
    }
}

namespace
{
// One row of the expected-look table. The area is in label coordinates.
struct LabelLook
{
    const char* typeface;
    float heightFactor;
    Rectangle<int> area;        // for a label 200 x 40 with the border (top 2, left 3, bottom 4, right 5)
    Justification justification;
    float minimumScale;
    uint32 colour;              // 0: the label's text colour
};

// Paints the same 200 x 40 label enabled and then disabled through a probing style. It compares
// the one recorded text with the table row and, with the text box filled, checks the colour at the
// middle of the expected area.
template <class Style>
void expectLabelLook (const LabelLook& look, const char* expectedText = "Tempo")
{
    // Tags any failure with the style's type, since one test runs this for several styles.
    SCOPED_TRACE (typeid (Style).name());
    Probe<Style> style;
    StyledLabel l (style, 200, 40, {}, "Tempo");
    l.label.setBorderSize ({ 2, 3, 4, 5 });
    l.label.setJustificationType (Justification::centredRight);
    l.label.setMinimumHorizontalScale (0.4f);

    // Disabled labels are drawn exactly like enabled ones, and the background and outline
    // colours are not drawn.
    const auto enabled = l.paint (style);
    // Exactly one text must be drawn, so drawn holds this style's only call.
    ASSERT_EQ (style.texts.size(), 1u);
    // Copied, because later paints append to texts and may move the vector's storage.
    const auto drawn = style.lastText();
    l.label.setEnabled (false);
    EXPECT_TRUE (imagesEqual (enabled, l.paint (style)));
    // 0xff000080 is the label's background colour, which no pixel may show.
    EXPECT_EQ (countPixels (enabled, enabled.getBounds(), 0xff000080u), 0);

    EXPECT_EQ (drawn.text, expectedText);
    EXPECT_TRUE (isBoldFace (drawn.font, look.typeface));
    EXPECT_FLOAT_EQ (drawn.font.getHeight(), look.heightFactor * 40.0f);
    EXPECT_EQ (drawn.area, look.area);
    EXPECT_EQ (drawn.justification, look.justification);
    EXPECT_FLOAT_EQ (drawn.minimumScale, look.minimumScale);

    style.fillTextAreas = true;
    const auto filled = l.paint (style);
    EXPECT_EQ (argbAt (filled, look.area.getCentreX(), look.area.getCentreY()), look.colour != 0 ? look.colour : 0xff00ff00u);
}
} // namespace

TEST (LabelStyles, TypefaceHeightAreaJustificationScaleAndColour)
{
    // bordered is the label bounds less the border: 200 - 3 - 5 = 192 wide and 40 - 2 - 4 = 34
    // high.
    const Rectangle<int> whole (0, 0, 200, 40), bordered (3, 2, 192, 34);
    const auto labelJustification = Justification (Justification::centredRight);

    expectLabelLook<KoVARDELO_CLAF_DispLabel> ({ "Robot Bold", 0.78f, bordered, Justification::centred, 0.4f, 0xff2a2a2a });
    expectLabelLook<KoVARDELO_PanelLabel> ({ "Robot Bold", 0.8f, { 0, 0, 200, 39 }, labelJustification, 0.5f, 0 });
    expectLabelLook<KoVARDELO_ParamNameLabel> ({ "Robot Medium", 0.6f, whole, labelJustification, 0.5f, 0 });
    // The company label is expected to draw its own fixed text instead of the label's.
    expectLabelLook<KoCLAF_CompanyLabel> ({ "Robot Bold Italic", 0.8f, { 10, 0, 180, 38 }, Justification::centred, 0.5f, 0xffd0d0d0 },
                                          "KO-Plugins");
    expectLabelLook<KoVARDELO_CLAF_SimpleNameLabel> ({ "Robot Bold", 0.7f, whole, Justification::centred, 0.3f, 0 });
    expectLabelLook<KoVARDELO_CLAF_FlatDispLabel> ({ "Robot Bold", 0.95f, { 0, 4, 200, 36 }, Justification::centred, 0.5f, 0xffd4d4d4 });
    expectLabelLook<KoVARDELO_CLAF_BaseMidiNoteLabel> ({ "Robot Medium", 0.7f, whole, Justification::centred, 0.3f, 0 });
    expectLabelLook<KoCLAF_PresetNameLabel> ({ "Robot Bold", 0.8f, bordered, Justification::centred, 0.5f, 0 });
    expectLabelLook<KoVARDELO_MidiTranspLabel> ({ "Robot Medium", 0.7f, whole, Justification::centred, 0.3f, 0 });
}

TEST (LabelStyles, DecorationsAndWrappingOfTheDisplayLabel)
{
    {
        KoVARDELO_PanelLabel style;
        StyledLabel l (style, 100, 40);
        const auto image = l.paint (style);
        EXPECT_EQ (argbAt (image, 3, 38), 0x59000000u);   // from x = trunc (3) to 97, row h - 2
        EXPECT_EQ (argbAt (image, 96, 38), 0x59000000u);
        EXPECT_EQ (argbAt (image, 2, 38), 0u);
        EXPECT_EQ (argbAt (image, 97, 38), 0u);
    }
    {
        KoVARDELO_CLAF_SimpleNameLabel style;
        StyledLabel l (style, 100, 40);
        expectNearColour (l.paint (style).getPixelAt (0, 20), Colour (0x9900ff00));   // alpha 0.6
    }
    {
        KoVARDELO_MidiTranspLabel style;
        StyledLabel l (style, 100, 40);
        EXPECT_EQ (argbAt (l.paint (style), 0, 20), Colour (0xff00ff00).darker (0.3f).getARGB());
    }
    {
        // The line limit is the area height over the font height: 0.78 x 40 = 31.2, and 40 / 31.2
        // rounds down to 1.
        Probe<KoVARDELO_CLAF_DispLabel> style;
        StyledLabel l (style, 100, 40);
        l.paint (style);
        EXPECT_EQ (style.lastText().maximumLines, 1);    // 40 / 31.2
        l.label.setSize (100, 10);
        l.label.setBorderSize ({ 3, 0, 3, 0 });
        l.paint (style);
        // 100 x 10 with top and bottom borders of 3 leaves 10 - 3 - 3 = 4 rows.
        EXPECT_EQ (style.lastText().area.getHeight(), 4);
        EXPECT_EQ (style.lastText().maximumLines, 1);    // never fewer than one
        // Once the label has a font of its own, getLabelFont is expected to return it in place of
        // the style's typeface.
        l.label.setFont (Font (10.0f));
        EXPECT_EQ (style.getLabelFont (l.label).getHeight(), 10.0f);   // the label's own font
    }
}
