/*
 * Tests for the tab panel and tab button looks. The fixture builds a three-tab bar drawn by a
 * probed style, and each test paints it and checks what the style recorded: the text runs with
 * their font, line limit and minimum scale, or pixel colours, tab shapes and the shadow. With
 * fillTextAreas set, the centre pixel of a tab's text area is compared with the text colour laid
 * over the tab fill.
 */
#include "KoStyleTestSupport.h"

using namespace juce;

namespace
{
// The mode panel's bar: tabs at the bottom of the tabbed component.
struct TabBarFixture
{
    // Tabs are appended at index -1, so they sit in the order 0, 1, 2. The depth becomes the bar's
    // height, and every text area and font size below derives from it.
    explicit TabBarFixture (int depth, TabbedButtonBar::Orientation orientation = TabbedButtonBar::TabsAtBottom)
        : bar (orientation)
    {
        bar.setLookAndFeel (&style);
        bar.addTab ("SEQ Settings", Colour (0xffd8d8d8), -1);
        bar.addTab ("LFO", Colour (0xff3070b0), -1);
        bar.addTab ("Midi", Colour (0xff202020), -1);
        bar.setBounds (0, 0, 360, depth);
        // Makes LFO the front tab without sending a change message, so tab 1 is the front tab in
        // every test.
        bar.setCurrentTabIndex (1, false);
    }

    // Runs before the members are destroyed, so the bar drops its pointer to style while both
    // still exist.
    ~TabBarFixture() { bar.setLookAndFeel (nullptr); }

    // Linear search over every text the style drew, where the first exact match wins; returns null
    // when the label was never drawn.
    const DrawnText* textOf (const String& tab) const
    {
        for (const auto& t : style.texts)
            if (t.text == tab)
                return &t;

        return nullptr;
    }

    Probe<KoVARDELO_CLAF_TabPanel> style;
    TabbedButtonBar bar;
};
} // namespace

TEST (TabPanel, TextFontLinesAndContrastingColours)
{
    TabBarFixture f (22);
    f.style.fillTextAreas = true;
    const auto image = paintComponent (f.bar);

    // ASSERT ends the test here, so the dereferences below never meet a null.
    for (const char* tab : { "SEQ Settings", "LFO", "Midi" })
        ASSERT_NE (f.textOf (tab), nullptr) << tab;

    // Font heights are fractions of the front tab's text-area height. For example, with a height
    // h, LFO expects 0.52h and the longer "SEQ Settings" expects 0.35h.
    const auto depth = (float) f.bar.getTabButton (1)->getTextArea().getHeight();
    EXPECT_FLOAT_EQ (f.textOf ("LFO")->font.getHeight(), 0.52f * depth);
    EXPECT_FLOAT_EQ (f.textOf ("SEQ Settings")->font.getHeight(), 0.35f * depth);
    EXPECT_TRUE (isBoldFace (f.textOf ("Midi")->font, "Robot Bold"));
    EXPECT_EQ (f.textOf ("LFO")->maximumLines, 1);
    EXPECT_FLOAT_EQ (f.textOf ("LFO")->minimumScale, 0.5f);

    // No text colours set: the contrasting colour of each tab at alpha 0.8 (not hovered).
    auto textPixel = [&] (int tab)
    {
        // The text area is in button coordinates; adding the button's position gives bar
        // coordinates, which match the painted image.
        const auto area = f.bar.getTabButton (tab)->getTextArea() + f.bar.getTabButton (tab)->getPosition();
        return image.getPixelAt (area.getCentreX(), area.getCentreY());
    };
    // (The two back tabs are filled grey; the text colour comes from the tab's own colour.)
    expectNearColour (textPixel (0), Colour (0xff656565).overlaidWith (Colour (0xcc000000)));   // black for the light tab
    expectNearColour (textPixel (2), Colour (0xff656565).overlaidWith (Colour (0xccffffff)));   // white for the dark tab
}

TEST (TabPanel, DeepTabsAllowTwoLines)
{
    // A depth of 32 gives a text area between 24 and 36 pixels high, where two lines are allowed;
    // depth 22 above allows only one.
    TabBarFixture f (32);
    paintComponent (f.bar);
    const auto depth = f.bar.getTabButton (1)->getTextArea().getHeight();
    ASSERT_GE (depth, 24);
    ASSERT_LT (depth, 36);
    EXPECT_EQ (f.textOf ("LFO")->maximumLines, 2);
}

TEST (TabPanel, FrontTabInItsColourOthersGreyAndTextColoursWhenSet)
{
    TabBarFixture f (24);
    // One text colour is set on the front button and one on the style, so each source is checked
    // separately.
    f.bar.getTabButton (1)->setColour (TabbedButtonBar::frontTextColourId, Colour (0xff00ff00));
    f.style.setColour (TabbedButtonBar::tabTextColourId, Colour (0xffff0000));

    const auto shapes = paintComponent (f.bar);
    const auto front = f.bar.getTabButton (1)->getBounds();
    const auto back = f.bar.getTabButton (2)->getBounds();
    // Samples 6 pixels inside the tab's outer edge, clear of its slanted sides.
    EXPECT_EQ (argbAt (shapes, front.getX() + 6, front.getCentreY()), 0xff3070b0u);
    EXPECT_EQ (argbAt (shapes, back.getRight() - 6, back.getCentreY()), 0xff656565u);

    f.style.fillTextAreas = true;
    const auto image = paintComponent (f.bar);

    const auto text = [&] (int tab)
    {
        const auto area = f.bar.getTabButton (tab)->getTextArea() + f.bar.getTabButton (tab)->getPosition();
        return image.getPixelAt (area.getCentreX(), area.getCentreY());
    };
    // At alpha 0.8 over the tab: the front text colour set on the button, the tab text colour
    // set on the style.
    expectNearColour (text (1), Colour (0xff3070b0).overlaidWith (Colour (0xcc00ff00)));
    expectNearColour (text (2), Colour (0xff656565).overlaidWith (Colour (0xccff0000)));
}

TEST (TabPanel, ShapeHangsFromTheBarWithItsLowerEdgeWidened)
{
    TabBarFixture bottom (24);
    TabBarFixture top (24, TabbedButtonBar::TabsAtTop);

    auto shapeOf = [] (TabBarFixture& f)
    {
        Path p;
        // Builds the front tab's outline directly, without painting, in the coordinates of its
        // active area.
        f.style.createTabButtonShape (*f.bar.getTabButton (1), p, false, false);
        return p;
    };

    const auto area = bottom.bar.getTabButton (1)->getActiveArea();
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();

    const auto hanging = shapeOf (bottom);
    EXPECT_TRUE (hanging.contains (w / 2, h - 1));
    EXPECT_TRUE (hanging.contains (w / 2, -3));            // overhang into the content
    // Bottom tabs widen downwards, so a point just left of x = 0 is inside near the bottom only.
    // The top-tab shape below is the mirror image.
    EXPECT_TRUE (hanging.contains (-0.5f, h - 2));         // the edge leans out towards the bottom
    EXPECT_FALSE (hanging.contains (-0.5f, 2));

    const auto standing = shapeOf (top);
    EXPECT_TRUE (standing.contains (-0.5f, 2));
    EXPECT_FALSE (standing.contains (-0.5f, h - 2));
}

TEST (TabPanel, ShadowBehindTheFrontTabAlongTheTopAndDimmerWhenDisabled)
{
    TabBarFixture f (30);
    auto shadow = [&]
    {
        // Paints only the area behind the front tab into a 200 by 30 image, so nothing else
        // affects the alpha values.
        return paintImage (200, 30, [&] (Graphics& g) { f.style.drawTabAreaBehindFrontButton (f.bar, g, 200, 30); });
    };

    const auto enabled = shadow();
    EXPECT_GT (enabled.getPixelAt (100, 0).getAlpha(), 128);    // the 0x80000000 line over the shadow
    EXPECT_GT (enabled.getPixelAt (100, 1).getAlpha(), enabled.getPixelAt (100, 4).getAlpha());
    EXPECT_EQ (enabled.getPixelAt (100, 9).getAlpha(), 0);      // 20% of 30 is 6, enlarged by 2

    f.bar.setEnabled (false);
    const auto disabled = shadow();
    // Disabling the bar must weaken the shadow in the same row.
    EXPECT_LT (disabled.getPixelAt (100, 1).getAlpha(), enabled.getPixelAt (100, 1).getAlpha());
}

TEST (TabButtons, ArrowsGetTheLargerFontAndTheFlatStyleInsetsItsFace)
{
    Probe<KoVARDELO_CLAF_TabButton> shaded;
    Probe<KoVARDELO_CLAF_FlatTabButton> flat;
    shaded.fillTextAreas = flat.fillTextAreas = true;
    shaded.setColour (TextButton::textColourOnId, Colour (0xff00ff00));
    flat.setColour (TextButton::textColourOffId, Colour (0xffff0000));

    TextButton button;
    setUpButton (button, shaded, 100, 30, ">");
    paintButton (shaded, button);
    // The one-character arrow label gets 0.68 of the 30-pixel height, 20.4; the word "Next" below
    // gets 0.6, 18.
    EXPECT_FLOAT_EQ (shaded.lastText().font.getHeight(), 0.68f * 30.0f);
    button.setButtonText ("Next");
    const auto off = paintButton (shaded, button);
    EXPECT_FLOAT_EQ (shaded.lastText().font.getHeight(), 0.6f * 30.0f);
    // Only the on colour is set for the shaded style, so the untoggled text shows the style's own
    // off colour.
    EXPECT_EQ (argbAt (off, 50, 15), 0xffbbbbbbu);
    button.setToggleState (true, dontSendNotification);
    EXPECT_EQ (argbAt (paintButton (shaded, button), 50, 15), 0xff00ff00u);

    button.setLookAndFeel (&flat);
    button.setToggleState (false, dontSendNotification);
    const auto image = paintButton (flat, button);
    // The flat face is inset: column 1 stays transparent and the face starts at column 2.
    EXPECT_EQ (argbAt (image, 1, 10), 0u);
    EXPECT_EQ (argbAt (image, 2, 10), 0xff204060u);
    EXPECT_EQ (argbAt (image, 2, 29), 0xff6b6b6bu);   // 0xff303030 brighter by 0.4
    EXPECT_EQ (argbAt (image, 50, 15), 0xffff0000u);
    EXPECT_TRUE (isBoldFace (flat.lastText().font, "Robot Medium"));
    // Detaches the button before flat is destroyed.
    button.setLookAndFeel (nullptr);
}
