/*
 * Checks the pixels and recorded text calls of many button look-and-feel styles. Each test wraps a
 * TextButton in StyledButton, which applies a style, renders the button through paintButton with
 * optional hover and down flags, and inspects the result with argbAt, countPixels or countPainted.
 * Probe styles record every text they draw (text, area, font, justification) in texts, and
 * lastText gives the latest one. Setting fillTextAreas makes a text colour readable as a pixel,
 * and the buttonDown and over fields change what some styles paint. Each style must be declared
 * before its StyledButton so that the button detaches from the style before the style is
 * destroyed.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
// Colours set by setUpButton.
constexpr uint32 kFace = 0xff204060, kOnFace = 0xffe0a020, kTextOff = 0xff80c0ff, kTextOn = 0xff102030;

// A text button with the style applied, cleaned up before the style goes.
struct StyledButton
{
    // The destructor clears the look and feel, so the style must outlive this object; every test
    // declares the style first for that reason.
    StyledButton (LookAndFeel& style, int w, int h, const String& text = {}) { setUpButton (button, style, w, h, text); }
    ~StyledButton() { button.setLookAndFeel (nullptr); }

    // Returns *this so the call can be chained straight into paintButton; dontSendNotification
    // sets the toggle without calling listeners, and on (false) turns it back off.
    StyledButton& on (bool state = true)
    {
        button.setToggleState (state, dontSendNotification);
        return *this;
    }

    TextButton button;
};
} // namespace

// Panel, flat and click buttons ---------------------------------------------------------------

TEST (PanelButtons, PanelButtonIgnoresThePointerAndShowsGreyTextWhenOff)
{
    Probe<KoVARDELO_CLAF_PanelButton> style;
    style.fillTextAreas = true;
    style.setColour (TextButton::textColourOnId, Colour (0xff00ff00));
    StyledButton b (style, 60, 20, "ReTrig");

    // The hover paint and the hover-plus-down paint must equal the rest image pixel for pixel,
    // which shows that the style ignores both flags.
    const auto rest = paintButton (style, b.button);
    EXPECT_TRUE (imagesEqual (rest, paintButton (style, b.button, true, false)));
    EXPECT_TRUE (imagesEqual (rest, paintButton (style, b.button, true, true)));
    // With text areas filled, the centre shows the grey used for off text, not the green
    // textColourOnId set on the style.
    EXPECT_EQ (argbAt (rest, 30, 10), 0xff777777u);
    // The font height is 0.83 of the 20-pixel height, which is 16.6.
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 0.83f * 20.0f);

    // On: a light body scaled by 0.9 about the centre inside the black one.
    style.fillTextAreas = false;
    // Clearing the text keeps glyph ink off the sampled centre pixel.
    b.button.setButtonText ({});
    const auto onImage = paintButton (style, b.on().button);
    // The light body is 0.9 × 20 = 18 rows tall and centred, which leaves one black row at the top
    // and one at the bottom; y = 0 therefore reads black.
    EXPECT_EQ (argbAt (onImage, 30, 10), 0xffcfcfcfu);
    EXPECT_EQ (argbAt (onImage, 30, 0), 0xff000000u);
}

TEST (PanelButtons, FlatButtonOffTakesBrightness015AndClickButtonLeavesItsLastRowAndColumn)
{
    Probe<KoVARDELO_CLAF_FlatButton> flat;
    StyledButton f (flat, 100, 30, "A");
    f.button.setColour (TextButton::buttonColourId, Colour (0xffffffff));

    // White keeps its (absent) hue at brightness 0.15.
    EXPECT_EQ (argbAt (paintButton (flat, f.button), 50, 1), 0xff262626u);
    const auto hovered = paintButton (flat, f.button, true);
    // When hovered, the left column gets the 0xcc white frame over the face, while x = 3, just
    // past the frame, keeps the plain face.
    expectNearColour (hovered.getPixelAt (0, 15), Colour (0xff262626).overlaidWith (Colour (0xccffffff)));   // 3-wide white frame
    EXPECT_EQ (argbAt (hovered, 3, 15), 0xff262626u);

    // Shrinking the button to 4 pixels and clearing the recorded texts isolates the single text
    // call of the next paint.
    f.button.setSize (4, 30);
    flat.texts.clear();
    paintButton (flat, f.button);
    // No room for the inset box: the text gets the button's whole width.
    ASSERT_EQ (flat.texts.size(), 1u);
    EXPECT_EQ (flat.lastText().area.getHorizontalRange(), Range<int> (0, 4));

    Probe<KoVARDELO_CLAF_ClickButton> click;
    click.fillTextAreas = true;
    click.setColour (TextButton::buttonColourId, Colour (0xff0000ff));
    click.setColour (TextButton::buttonOnColourId, Colour (0xffff0000));
    StyledButton c (click, 50, 20, "Go");

    // At 50 × 20 the body covers columns 0 to 48 and rows 0 to 18, so the last column (x = 49) and
    // the last row (y = 19) stay transparent.
    auto image = paintButton (click, c.button);
    EXPECT_EQ (argbAt (image, 48, 18), 0xff262626u);
    EXPECT_EQ (argbAt (image, 49, 10), 0u);
    EXPECT_EQ (argbAt (image, 10, 19), 0u);
    EXPECT_EQ (argbAt (image, 25, 10), 0xff0000ffu);   // the text takes the style's face colour ids
    // Hovering switches the body pixel at (1, 1) to kOnFace.
    EXPECT_EQ (argbAt (paintButton (click, c.button, true), 1, 1), kOnFace);

    // With the probe's buttonDown flag set and a down paint, the text switches from buttonColourId
    // blue to buttonOnColourId red.
    click.buttonDown = true;
    EXPECT_EQ (argbAt (paintButton (click, c.button, true, true), 25, 10), 0xffff0000u);
}

// Toggles and indicators ----------------------------------------------------------------------

TEST (StepLed, BuildsItsPathsPerWidthOnly)
{
    KoVARDELO_StepLed style;
    StyledButton led (style, 0, 10);

    // At zero width nothing is painted and no outline path is built.
    EXPECT_EQ (countPainted (paintButton (style, led.button), { 0, 0, 1, 1 }), 0);
    EXPECT_TRUE (style.outlinePath.isEmpty());

    led.button.setSize (20, 10);
    auto image = paintButton (style, led.on().button);
    EXPECT_EQ (style.cachedWidth, 20);
    // At 20 × 10 the inner path runs from x 1.4 to 18.6 (1.4 + 17.2) and from y 1.5 to 8.5, which
    // is symmetric inside the button.
    EXPECT_EQ (style.innerPath.getBounds(), Rectangle<float> (1.4f, 1.5f, 17.2f, 7.0f));
    // The pixel at (0, 5) is the frame colour, and the centre is the on face at alpha 253 drawn
    // over that frame colour.
    EXPECT_EQ (argbAt (image, 0, 5), 0xff101010u);
    expectNearColour (image.getPixelAt (10, 5), Colour (0xff101010).overlaidWith (Colour (kOnFace).withAlpha ((uint8) 253)));

    // Another height with the same width keeps the earlier paths.
    led.button.setSize (20, 30);
    // The paths are cached by width only, so at height 30 they keep their 10-pixel-tall bounds and
    // rows 12 to 29 stay empty.
    image = paintButton (style, led.button);
    EXPECT_EQ (style.innerPath.getBounds(), Rectangle<float> (1.4f, 1.5f, 17.2f, 7.0f));
    EXPECT_EQ (countPainted (image, { 0, 12, 20, 18 }), 0);
}

TEST (LedFrames, TextsFontsAndFaces)
{
    Probe<KoVARDELO_CLAF_StepOnOff2> onOff;
    Probe<KoCLAF_MidiLockButton> lock;
    Probe<KoVARDELO_CLAF_SlaveButton> slave;

    StyledButton a (onOff, 100, 20, "Step");
    // The style ignores the button's own text "Step" and draws "OFF" or "ON" from the toggle
    // state.
    paintButton (onOff, a.button);
    EXPECT_EQ (onOff.lastText().text, "OFF");
    const auto onImage = paintButton (onOff, a.on().button);
    EXPECT_EQ (onOff.lastText().text, "ON");
    // The font is 0.72 × 20 = 14.4.
    EXPECT_FLOAT_EQ (onOff.lastText().font.getHeight(), 0.72f * 20.0f);
    EXPECT_EQ (argbAt (onImage, 5, 10), kOnFace);    // face inset by 5 and 2
    // x = 3 lies outside the face inset, so it shows kFace.
    EXPECT_EQ (argbAt (onImage, 3, 10), kFace);
    // The button is still on from the call above, so hovering darkens the on face by 0.12.
    EXPECT_EQ (argbAt (paintButton (onOff, a.button, true), 5, 10), Colour (kOnFace).darker (0.12f).getARGB());

    StyledButton l (lock, 100, 20, "Lock");
    // Unlike the on/off style, the lock style draws the button's own text, at 0.78 × 20 = 15.6.
    paintButton (lock, l.on().button);
    EXPECT_EQ (lock.lastText().text, "Lock");
    EXPECT_FLOAT_EQ (lock.lastText().font.getHeight(), 0.78f * 20.0f);

    // Only the exact text "Custom" gets the larger font; the match is case-sensitive, so "custom"
    // gets 14 like any other text.
    const struct { const char* text; float height; } slaveCases[] = {
        { "Custom", 17.0f }, { "Slave", 14.0f }, { "custom", 14.0f },   // round (17.0), round (13.6)
    };

    for (const auto& c : slaveCases)
    {
        StyledButton s (slave, 100, 20, c.text);
        const auto image = paintButton (slave, s.on().button, true);
        EXPECT_EQ (slave.lastText().text, c.text);
        EXPECT_FLOAT_EQ (slave.lastText().font.getHeight(), c.height) << c.text;
        EXPECT_EQ (argbAt (image, 10, 5), kOnFace) << c.text;   // inset 5 on all sides, not darkened
        EXPECT_EQ (argbAt (image, 10, 4), kFace) << c.text;
    }
}

TEST (Switches, RateSwitchShowsBothLabelsAndMovesItsThumb)
{
    Probe<KoVARDELO_CLAF_LfoRateSyncButton> style;
    StyledButton b (style, 100, 40);

    // Track from x = 15, 70 wide: thumb s = 21 at x = 19 (off) or 58 (on), y 25 to 46.
    const auto off = paintButton (style, b.button);
    // Each paint draws both labels, whatever the toggle state.
    ASSERT_EQ (style.texts.size(), 2u);
    EXPECT_EQ (style.texts[0].text, "Free");
    // The two labels split the top 15 rows into left and right halves of 50 pixels each.
    EXPECT_EQ (style.texts[0].area, Rectangle<int> (0, 0, 50, 15));
    EXPECT_EQ (style.texts[0].justification, Justification::centredLeft);
    EXPECT_EQ (style.texts[1].text, "Sync");
    EXPECT_EQ (style.texts[1].area, Rectangle<int> (50, 0, 50, 15));
    EXPECT_EQ (style.texts[1].justification, Justification::centredRight);
    EXPECT_TRUE (isBoldFace (style.texts[0].font, "Robot Medium"));

    style.texts.clear();
    const auto on = paintButton (style, b.on().button);
    EXPECT_EQ (style.texts.size(), 2u);
    // Off, the thumb spans x 19 to 40, so x = 29 shows the thumb's kOnFace and x = 68 the track's
    // kFace; on, the thumb moves to x 58 to 79 and the two samples swap.
    EXPECT_EQ (argbAt (off, 29, 35), kOnFace);
    EXPECT_EQ (argbAt (off, 68, 35), kFace);
    EXPECT_EQ (argbAt (on, 68, 35), kOnFace);
    EXPECT_EQ (argbAt (on, 29, 35), kFace);

    // The font does not scale in proportion with the height: a height of 40 gives 15 and a height
    // of 20 gives 12.
    EXPECT_FLOAT_EQ (style.getTextButtonFont (b.button, 40).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (style.getTextButtonFont (b.button, 20).getHeight(), 12.0f);
}

TEST (Switches, OnOffSwitchShowsOneLabelAtTheFreeSide)
{
    Probe<koCLAF_OnOffSwitch> style;
    StyledButton b (style, 100, 30);

    paintButton (style, b.button);
    EXPECT_EQ (style.lastText().text, "OFF");
    EXPECT_EQ (style.lastText().justification, Justification::centredRight);
    // The label area is the 100 × 30 button inset by 15 on the sides and 3 at the top and bottom.
    EXPECT_EQ (style.lastText().area, Rectangle<int> (15, 3, 70, 24));
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 16.0f);   // trunc (0.69 x 24)

    const auto on = paintButton (style, b.on().button);
    EXPECT_EQ (style.lastText().text, "ON");
    // The justification flips with the state, so the label sits in the part of the track the thumb
    // leaves free.
    EXPECT_EQ (style.lastText().justification, Justification::centredLeft);
    EXPECT_EQ (argbAt (on, 78, 15), 0xffdcdcdcu);   // thumb 31 wide at x = 63
}

TEST (Toggles, TieMutePolarityAndKeyButtons)
{
    Probe<KoVARDELO_CLAF_TieMuteButton> tieMute;
    tieMute.fillTextAreas = true;
    tieMute.setColour (TextButton::textColourOnId, Colour (0xff00ff00));
    StyledButton t (tieMute, 40, 20, "Tie");

    // The style's text colours, not the button's.
    EXPECT_EQ (argbAt (paintButton (tieMute, t.on().button), 20, 10), 0xff00ff00u);
    // The font height is 0.83 × 20 = 16.6.
    EXPECT_FLOAT_EQ (tieMute.lastText().font.getHeight(), 0.83f * 20.0f);
    tieMute.fillTextAreas = false;
    t.button.setButtonText ({});
    // Off and without text, the centre shows the body colour 0x303030 brightened by 0.05.
    EXPECT_EQ (argbAt (paintButton (tieMute, t.on (false).button), 20, 10), Colour (0xff303030).brighter (0.05f).getARGB());

    Probe<KoVARDELO_CLAF_PolarityButton> polarity;
    polarity.fillTextAreas = true;
    StyledButton p (polarity, 100, 20, "Polarity");
    auto image = paintButton (polarity, p.button);
    // The style draws "+" and "-" as two texts in place of "Polarity", and the two halves get
    // different text colours when filled.
    ASSERT_EQ (polarity.texts.size(), 2u);
    EXPECT_EQ (polarity.texts[0].text, "+");
    EXPECT_EQ (polarity.texts[1].text, "-");
    EXPECT_EQ (argbAt (image, 25, 10), 0xff020202u);
    EXPECT_EQ (argbAt (image, 75, 10), 0xff959595u);

    polarity.fillTextAreas = false;
    polarity.texts.clear();
    // With text areas unfilled, the top row shows which half is selected: off selects "+" and on
    // selects "-"; x = 98 lies past the right indicator's end.
    image = paintButton (polarity, p.button);
    EXPECT_EQ (argbAt (image, 2, 1), kOnFace);    // indicator under "+": x 1 to 49
    EXPECT_EQ (argbAt (image, 60, 1), kFace);
    image = paintButton (polarity, p.on().button);
    EXPECT_EQ (argbAt (image, 2, 1), kFace);      // under "-": x 50 to 97
    EXPECT_EQ (argbAt (image, 60, 1), kOnFace);
    EXPECT_EQ (argbAt (image, 98, 1), kFace);

    KoCLAF_CustomKeyCompKeyButton keys;
    StyledButton k (keys, 20, 40, "x");
    const auto offKey = paintButton (keys, k.button);
    // The corner pixel is transparent, the pixel just inside it is a dark border, and the centre
    // is kFace; hovering brightens it by 0.6, and on draws kOnFace at alpha 178, brightened by
    // 0.3, over the face.
    EXPECT_EQ (argbAt (offKey, 0, 0), 0u);
    EXPECT_EQ (argbAt (offKey, 1, 1), 0xff040404u);
    EXPECT_EQ (argbAt (offKey, 10, 20), kFace);
    EXPECT_EQ (argbAt (paintButton (keys, k.button, true), 10, 20), Colour (kFace).brighter (0.6f).getARGB());
    expectNearColour (paintButton (keys, k.on().button).getPixelAt (10, 20),
                      Colour (kFace).overlaidWith (Colour (kOnFace).withAlpha ((uint8) 178).brighter (0.3f)));
}

TEST (ArrowTexts, MidiAndHeaderButtonsDrawQAndRInTheArrowFont)
{
    Probe<KoCLAF_MidiMuteButton> midi;
    Probe<KoVARDELO_CLAF_MenuButton> header;

    // Only a text that is exactly "Q" or "R" switches to the Arrows face at 28.5; lowercase "q",
    // "QR" and ordinary words keep each style's own font.
    const struct { const char* text; const char* typeface; } cases[] = {
        { "Q", "Arrows" }, { "R", "Arrows" }, { "q", nullptr }, { "QR", nullptr }, { "Mute", nullptr },
    };

    for (const auto& c : cases)
    {
        StyledButton m (midi, 80, 30, c.text), h (header, 80, 30, c.text);
        paintButton (midi, m.button);
        paintButton (header, h.button);

        EXPECT_TRUE (isBoldFace (midi.lastText().font, c.typeface != nullptr ? c.typeface : "Robot Medium")) << c.text;
        EXPECT_TRUE (isBoldFace (header.lastText().font, c.typeface != nullptr ? c.typeface : "Robot Bold")) << c.text;
        // The midi style's own font is 21 pixels and the header style's is 20, both at the
        // 30-pixel height.
        EXPECT_FLOAT_EQ (midi.lastText().font.getHeight(), c.typeface != nullptr ? 28.5f : 21.0f) << c.text;
        EXPECT_FLOAT_EQ (header.lastText().font.getHeight(), c.typeface != nullptr ? 28.5f : 20.0f) << c.text;

        // The inset box comes from the text font's height either way.
        EXPECT_EQ (midi.lastText().area, KoVARDELO_CLAF_Common::getInsetTextBox (m.button, 21.0f)) << c.text;
        EXPECT_EQ (header.lastText().area, KoVARDELO_CLAF_Common::getInsetTextBox (h.button, 20.0f)) << c.text;
    }

    StyledButton narrow (midi, 3, 30, "Q");
    midi.texts.clear();
    paintButton (midi, narrow.button);
    ASSERT_EQ (midi.texts.size(), 1u);   // too narrow for the inset box: the whole width
    EXPECT_EQ (midi.lastText().area.getHorizontalRange(), Range<int> (0, 3));

    midi.fillTextAreas = header.fillTextAreas = true;
    StyledButton m (midi, 80, 30, "Mute"), h (header, 80, 30, "Menu");
    // With text areas filled, the midi text reads light grey off and dark on, and the header text
    // reads 0xcccccc when on.
    EXPECT_EQ (argbAt (paintButton (midi, m.button), 40, 15), 0xff9f9f9fu);
    EXPECT_EQ (argbAt (paintButton (midi, m.on().button), 40, 15), 0xff121212u);
    EXPECT_EQ (argbAt (paintButton (header, h.on().button), 40, 15), 0xffccccccu);
}

// Icon and glyph buttons ----------------------------------------------------------------------

TEST (SetAllButtons, GlyphAndJustificationByComponentName)
{
    Probe<KoVARDELO_CLAF_SetAllKnobButton> style;

    // The glyph comes from the component name, not the button text; names are case-sensitive, so
    // "Max" gets an empty glyph, and only "down" is top-justified.
    const struct { const char* name; const char* glyph; Justification justification; } cases[] = {
        { "max", "H", Justification::centred }, { "up", "J", Justification::centred },
        { "c", "s", Justification::centred },   { "down", "J", Justification::centredTop },
        { "min", "H", Justification::centred }, { "left", "J", Justification::centred },
        { "right", "J", Justification::centred }, { "Max", "", Justification::centred },
    };

    for (const auto& c : cases)
    {
        StyledButton b (style, 40, 40, "ignored");
        b.button.setName (c.name);
        paintButton (style, b.button);
        EXPECT_EQ (style.lastText().text, c.glyph) << c.name;
        EXPECT_EQ (style.lastText().justification, c.justification) << c.name;
        EXPECT_TRUE (isBoldFace (style.lastText().font, "Arrows2"));
        // On a 40-pixel button the glyph box is inset by 7 on every side, and the font is trunc
        // (0.88 × 40) = 35.
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 35.0f);   // trunc (35.2)
        EXPECT_EQ (style.lastText().area, Rectangle<int> (7, 7, 26, 26));
    }

    // Without the pointer, an unknown name draws nothing at all.
    StyledButton unknown (style, 40, 40);
    unknown.button.setName ("centre");
    // countPainted over the whole 40 × 40 image is zero, so not even a background is drawn.
    EXPECT_EQ (countPainted (paintButton (style, unknown.button), { 0, 0, 40, 40 }), 0);
}

TEST (SetAllButtons, GlyphsPointTheirWay)
{
    KoVARDELO_CLAF_SetAllKnobButton style;

    // Where the glyph is widest across (the arrow head's base, or the bar), relative to the
    // middle of its ink: up points up, down down, left and right sideways; min and max have
    // their bar at the bottom and top, the centre glyph in the middle.
    struct Ink { float widestRow, widestColumn, middleY, middleX; };

    // Each call paints a fresh 60 × 60 button with a white face, counts ink pixels (alpha above
    // 128) per row and column, and tracks the ink's bounding box. It returns the first row and the
    // first column with the most ink, plus the middle of that box.
    auto inkOf = [&] (const char* name)
    {
        StyledButton b (style, 60, 60);
        b.button.setName (name);
        b.button.setColour (TextButton::buttonColourId, Colour (0xffffffff));
        const auto image = paintButton (style, b.button);

        int rows[60] = {}, columns[60] = {};
        int top = 60, bottom = 0, left = 60, right = 0;

        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    ++rows[y];
                    ++columns[x];
                    top = jmin (top, y), bottom = jmax (bottom, y), left = jmin (left, x), right = jmax (right, x);
                }

        return Ink { (float) (std::max_element (rows, rows + 60) - rows), (float) (std::max_element (columns, columns + 60) - columns),
                     0.5f * (float) (top + bottom), 0.5f * (float) (left + right) };
    };

    // Each inkOf call paints again, so the two calls in one check compare two separate renders of
    // the same name.
    EXPECT_LT (inkOf ("up").widestRow, inkOf ("up").middleY);
    EXPECT_GT (inkOf ("down").widestRow, inkOf ("down").middleY);
    EXPECT_LT (inkOf ("left").widestColumn, inkOf ("left").middleX);
    EXPECT_GT (inkOf ("right").widestColumn, inkOf ("right").middleX);
    // The 10-pixel margin requires the bar of min and max to lie well away from the middle of the
    // glyph, not just on one side of it.
    EXPECT_GT (inkOf ("min").widestRow, inkOf ("min").middleY + 10.0f);
    EXPECT_LT (inkOf ("max").widestRow, inkOf ("max").middleY - 10.0f);
    EXPECT_NEAR (inkOf ("c").widestRow, inkOf ("c").middleY, 2.0f);

    // Centred glyphs stay in the middle when turned.
    EXPECT_NEAR (inkOf ("left").middleY, 30.0f, 2.0f);
    EXPECT_NEAR (inkOf ("right").middleY, 30.0f, 2.0f);
    EXPECT_NEAR (inkOf ("max").middleX, 30.0f, 2.0f);
}

TEST (IconButtons, UndoMirrorsTheArrowAndTheHeldStateTurnsItWhite)
{
    Probe<KoCLAF_UndoRedoButton> style;
    StyledButton undo (style, 60, 60, "Undo"), redo (style, 60, 60, "Redo");
    undo.button.setComponentID ("undo");
    redo.button.setComponentID ("redo");

    // The arrow's head is its lowest part: at the right for redo, the left for undo.
    auto lowestInkX = [] (const Image& image)
    {
        for (int y = 34; --y >= 0;)
            for (int x = 0; x < 60; ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255)
                    return x;
        return -1;
    };

    const auto redoImage = paintButton (style, redo.button);
    const auto undoImage = paintButton (style, undo.button);
    EXPECT_GT (lowestInkX (redoImage), 30);
    EXPECT_LT (lowestInkX (undoImage), 30);
    // The equal painted counts above the label, together with the opposite head positions, are
    // what show that undo mirrors redo.
    EXPECT_EQ (countPainted (redoImage, { 0, 0, 60, 34 }), countPainted (undoImage, { 0, 0, 60, 34 }));
    // At rest the icon is drawn in kTextOff, which gives more than 50 matching pixels.
    EXPECT_GT (countPixels (redoImage, { 0, 0, 60, 34 }, kTextOff), 50);

    // Label: the box below 0.61 of the height, font trunc (0.93 x 24) = 22.
    EXPECT_EQ (style.lastText().area, Rectangle<int> (0, 36, 60, 24));
    EXPECT_EQ (style.lastText().justification, Justification::centredBottom);
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 22.0f);

    undo.button.setState (Button::buttonDown);
    // In the buttonDown state the icon turns white instead.
    EXPECT_GT (countPixels (paintButton (style, undo.button), { 0, 0, 60, 34 }, 0xffffffffu), 50);
}

TEST (IconButtons, PanicStripSnapshotFontAndIcons)
{
    Probe<KoCLAF_MidiPanicButton> panic;
    StyledButton p (panic, 80, 100, "Panic");
    const auto base = Colour (0xff303030).darker (0.1f).getARGB();
    // The bottom three rows (97 to 99) form a strip in the base colour, and this strip stays the
    // same when the button is pressed.
    EXPECT_EQ (argbAt (paintButton (panic, p.button), 40, 97), base);   // max (2, 3) rows
    EXPECT_EQ (argbAt (paintButton (panic, p.button), 2, 96), kFace);
    EXPECT_EQ (argbAt (paintButton (panic, p.button, true, true), 40, 97), base);
    // Pressing switches the body above the strip from kFace to kOnFace.
    EXPECT_EQ (argbAt (paintButton (panic, p.button, true, true), 2, 5), kOnFace);
    // The text area excludes the strip and keeps the top 97 rows.
    EXPECT_EQ (panic.lastText().area, Rectangle<int> (0, 0, 80, 97));

    Probe<KoCLAF_CircleButton> snapshot;
    // The font stays at 13 pixels in the Nevis face at all three sizes.
    for (int size : { 12, 30, 90 })
    {
        StyledButton s (snapshot, size, size, "3");
        paintButton (snapshot, s.button);
        EXPECT_TRUE (isBoldFace (snapshot.lastText().font, "Nevis"));
        EXPECT_FLOAT_EQ (snapshot.lastText().font.getHeight(), 13.0f);
    }

    // The power icon is not fitted: about 20.5 pixels from (3, 3.4) in any button.
    KoVARDELO_CLAF_PowerButton power;
    StyledButton big (power, 200, 200);
    const auto offIcon = paintButton (power, big.button);
    // The centre of the 200-pixel button lies outside the unfitted icon, so it shows only the
    // background, within a tolerance of 4.
    expectNearColour (offIcon.getPixelAt (100, 100), Colour (0x31121212), 4);
    // (13, 22) lies on the icon, which is 0xee212121 off and 0xccffffff on, each drawn over the
    // background.
    expectNearColour (offIcon.getPixelAt (13, 22), Colour (0x31121212).overlaidWith (Colour (0xee212121)));
    expectNearColour (paintButton (power, big.on().button).getPixelAt (13, 22),
                      Colour (0x31121212).overlaidWith (Colour (0xccffffff)));

    // The save icon: fitted into (0.175 w, 0.138 h, h, h) as if 596.5 tall, then scaled by 0.81.
    Probe<KoCLAF_SaveButton> save;
    StyledButton s (save, 100, 100);
    const auto saveIcon = paintButton (save, s.button);
    // Worked example: scale = 100 / 596.5 × 0.81 ≈ 0.1358; the 512-unit-wide icon is about 85.8
    // pixels wide, so left = (17.5 + 7.08) × 0.81 ≈ 19.9 and top = 13.8 × 0.81 ≈ 11.2; icon point
    // (30, 300) then lands on pixel (23, 51).
    const auto scale = 100.0f / 596.5f * 0.81f;
    const auto left = (17.5f + (100.0f - 512.0f * 100.0f / 596.5f) / 2.0f) * 0.81f;
    const auto top = 13.8f * 0.81f;
    EXPECT_EQ (argbAt (saveIcon, (int) (left + 30.0f * scale), (int) (top + 300.0f * scale)), 0xffffffffu);
    EXPECT_EQ (argbAt (saveIcon, (int) (left + 256.0f * scale), (int) (top + 60.0f * scale)), 0u);    // the shutter slot
    EXPECT_EQ (argbAt (saveIcon, (int) (left + 92.0f * scale), (int) (top + 419.0f * scale)), 0u);    // the label window
    // Nothing is painted from row 81 down, which is the icon's 515-unit line at top + 515 × scale.
    EXPECT_EQ (countPainted (saveIcon, { 0, (int) (top + 515.0f * scale), 100, 100 }), 0);
    save.buttonDown = true;
    // With the probe's buttonDown set, the same body pixel turns from white to black.
    EXPECT_EQ (argbAt (paintButton (save, s.button), (int) (left + 30.0f * scale), (int) (top + 300.0f * scale)), 0xff000000u);
}

// Small action buttons ------------------------------------------------------------------------

TEST (ActionButtons, RandomizeAndResetFaces)
{
    Probe<KoVARDELO_CLAF_RndRstButton> style;
    // One style serves both buttons and chooses its face by component name.
    StyledButton small (style, 30, 20, "R"), step (style, 30, 20, "C");
    small.button.setName ("RndRst Button Small");
    step.button.setName ("RndRst Button");

    // The small variant has no face at rest or when hovered, and shows kOnFace only while pressed.
    EXPECT_EQ (argbAt (paintButton (style, small.button), 1, 1), 0u);
    EXPECT_EQ (argbAt (paintButton (style, small.button, true), 1, 1), 0u);
    EXPECT_EQ (argbAt (paintButton (style, small.button, true, true), 1, 1), kOnFace);
    EXPECT_FALSE (style.texts.empty());   // the text shows at rest

    EXPECT_EQ (argbAt (paintButton (style, step.button), 1, 1), kFace);
    EXPECT_EQ (argbAt (paintButton (style, step.button, true), 1, 1),
               Colour (kFace).overlaidWith (Colour (0x26ffffff)).brighter (0.15f).getARGB());   // contrasting 0.15 on a dark face

    style.fillTextAreas = true;
    // Pressed with text areas filled, the text shows kTextOn, and the font is 0.85 × 20 = 17.
    EXPECT_EQ (argbAt (paintButton (style, step.button, true, true), 15, 10), kTextOn);
    EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), 0.85f * 20.0f);

    StyledButton narrow (style, 3, 20, "R");
    style.texts.clear();
    paintButton (style, narrow.button);
    ASSERT_EQ (style.texts.size(), 1u);   // too narrow for the inset box: the whole width
    EXPECT_EQ (style.lastText().area.getHorizontalRange(), Range<int> (0, 3));

    Probe<KoVARDELO_CLAF_PanelRndRstButton> panel;
    StyledButton pr (panel, 40, 20, "R");
    // The panel variant keeps a 0x121212 frame at the edge: hovering with over set darkens the
    // face by 0.2, and pressing gives kOnFace, while the frame at x = 1 remains.
    EXPECT_EQ (argbAt (paintButton (panel, pr.button), 0, 0), 0xff121212u);
    EXPECT_EQ (argbAt (paintButton (panel, pr.button), 4, 10), kFace);
    panel.over = true;
    EXPECT_EQ (argbAt (paintButton (panel, pr.button, true), 4, 10), Colour (kFace).darker (0.2f).getARGB());
    EXPECT_EQ (argbAt (paintButton (panel, pr.button, true, true), 4, 10), kOnFace);
    EXPECT_EQ (argbAt (paintButton (panel, pr.button, true, true), 1, 10), 0xff121212u);
}

TEST (ActionButtons, RetriggerReadsOnAtRestAndOffWhilePressed)
{
    Probe<KoVARDELO_CLAF_ReTrigButton> style;
    style.fillTextAreas = true;

    // Only the exact texts "Save" and "Load" get 0.72 of the height; other texts, including
    // lowercase "save", get 0.61.
    const struct { const char* text; float height; } cases[] = {
        { "Save", 0.72f * 20.0f }, { "Load", 0.72f * 20.0f }, { "ReTrig", 0.61f * 20.0f }, { "save", 0.61f * 20.0f },
    };

    for (const auto& c : cases)
    {
        StyledButton b (style, 60, 20, c.text);
        paintButton (style, b.button);
        EXPECT_FLOAT_EQ (style.lastText().font.getHeight(), c.height) << c.text;
    }

    StyledButton b (style, 60, 20, "ReTrig");
    b.on (false);
    // Off and at rest, this style draws kTextOn text on a kOnFace body, which reads as on.
    EXPECT_EQ (argbAt (paintButton (style, b.button), 30, 10), kTextOn);
    style.fillTextAreas = false;
    b.button.setButtonText ({});
    EXPECT_EQ (argbAt (paintButton (style, b.button), 30, 10), kOnFace);

    // With buttonDown set on an on button, both the face and the text switch to the off colours
    // kFace and kTextOff.
    style.buttonDown = true;
    EXPECT_EQ (argbAt (paintButton (style, b.on().button), 30, 10), kFace);
    style.fillTextAreas = true;
    b.button.setButtonText ("ReTrig");
    EXPECT_EQ (argbAt (paintButton (style, b.button), 30, 10), kTextOff);
}

TEST (ActionButtons, PushButtonFillsOnlyWhileHeldAndIndicatorDrawsItsTextWithTheFace)
{
    KoCLAF_CopyPastePushButton push;
    StyledButton p (push, 60, 20, {});
    const auto rest = paintButton (push, p.button);
    // At rest only the edge is drawn in kFace and the centre stays transparent; held, the whole
    // button is filled with kOnFace.
    EXPECT_EQ (argbAt (rest, 0, 10), kFace);
    EXPECT_EQ (argbAt (rest, 30, 10), 0u);
    const auto held = paintButton (push, p.button, true, true);
    EXPECT_EQ (argbAt (held, 0, 10), kOnFace);
    EXPECT_EQ (argbAt (held, 30, 10), kOnFace);

    Probe<KoVARDELO_CLAF_FlatButton2> indicator;
    StyledButton i (indicator, 40, 20, "V");
    const auto image = paintImage (40, 20, [&] (Graphics& g)
    {
        // drawButtonBackground is called directly on an on button; it records the text itself, at
        // 0.61 × 20 = 12.2.
        indicator.drawButtonBackground (g, i.on().button, {}, false, false);
    });
    ASSERT_EQ (indicator.texts.size(), 1u);
    EXPECT_EQ (indicator.lastText().text, "V");
    EXPECT_FLOAT_EQ (indicator.lastText().font.getHeight(), 0.61f * 20.0f);
    EXPECT_EQ (argbAt (image, 4, 10), kOnFace);   // face inset by max (2, 4)
    EXPECT_EQ (argbAt (image, 3, 10), kFace);

    indicator.texts.clear();
    // drawButtonText records nothing, because this style draws its text as part of the background.
    paintImage (40, 20, [&] (Graphics& g) { indicator.drawButtonText (g, i.button, false, false); });
    EXPECT_TRUE (indicator.texts.empty());

    Probe<KoCLAF_FlatOutlinedButton> outlined;
    outlined.setColour (TextButton::textColourOnId, Colour (0xff00ff00));
    StyledButton o (outlined, 60, 20, ">");
    const auto oImage = paintButton (outlined, o.on().button);
    // The font is 0.68 × 20 = 13.6; the left edge has a transparent column at x = 1, the outline
    // at x = 2, and the face from x = 4.
    EXPECT_FLOAT_EQ (outlined.lastText().font.getHeight(), 0.68f * 20.0f);
    EXPECT_EQ (argbAt (oImage, 1, 10), 0u);
    EXPECT_EQ (argbAt (oImage, 2, 10), 0xff242424u);
    EXPECT_EQ (argbAt (oImage, 4, 10), kFace);         // the same face on and off
    outlined.fillTextAreas = true;
    EXPECT_EQ (argbAt (paintButton (outlined, o.button), 30, 10), 0xff00ff00u);   // the style's colour
}
