/*
 * Shared helpers for the look-and-feel tests: a global test environment starts the framework
 * headless and makes the editor-wide custom look the default for the whole program, and the
 * functions paint, inspect and compare images. paintImage renders into a fresh transparent ARGB
 * image, and paintButton and paintComponent wrap it for buttons and components. The counting and
 * comparing helpers read those images pixel by pixel, and writeRender saves one as a PNG only when
 * KO_RENDER_DIR names a folder.
 */
#include "KoStyleTestSupport.h"

namespace
{
// The framework, headless, with the editor-wide look as the Desktop default, as the editor
// installs it: every font of every style resolves through the embedded typefaces.
class GuiEnvironment : public ::testing::Environment
{
public:
    // The framework is started before the look is made, and the typeface cache is cleared after
    // the default is set, so no typeface cached before it is reused.
    void SetUp() override
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        look = std::make_unique<KOVARDELO_CustomLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (look.get());
        juce::Typeface::clearTypefaceCache();
    }

    // Teardown reverses setup: the default is cleared before the look is destroyed, so it never
    // points at a freed look, and the framework shuts down last.
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        look.reset();
        juce::Typeface::clearTypefaceCache();
        gui.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    std::unique_ptr<KOVARDELO_CustomLookAndFeel> look;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());
} // namespace

juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    // jmax turns a zero or negative size into a 1x1 image; the true clears it, so pixels left
    // unpainted read as 0.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

juce::Image paintButton (juce::LookAndFeel& style, juce::TextButton& button, bool over, bool down)
{
    return paintImage (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
    {
        // The face colour follows the toggle state, and the text is drawn over the background.
        const auto face = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                     : juce::TextButton::buttonColourId);
        style.drawButtonBackground (g, button, face, over, down);
        style.drawButtonText (g, button, over, down);
    });
}

juce::Image paintComponent (juce::Component& c)
{
    return paintImage (c.getWidth(), c.getHeight(), [&] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
}

void setUpButton (juce::TextButton& button, juce::LookAndFeel& style, int width, int height, const juce::String& text)
{
    button.setLookAndFeel (&style);
    button.setBounds (0, 0, width, height);
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff204060));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0a020));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff80c0ff));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff102030));
}

juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

namespace
{
// Number of pixels of the image inside the area whose colour passes the test.
template <typename Test>
int countWhere (const juce::Image& image, juce::Rectangle<int> area, Test&& test)
{
    int n = 0;
    // Clipping the area to the image means pixels outside it are never read; an area wholly
    // outside counts 0.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;

    return n;
}
} // namespace

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
{
    // Exact match: an antialiased edge pixel of the colour does not count.
    return countWhere (image, area, [argb] (juce::Colour c) { return c.getARGB() == argb; });
}

int countPainted (const juce::Image& image, juce::Rectangle<int> area)
{
    return countWhere (image, area, [] (juce::Colour c) { return c.getAlpha() != 0; });
}

void expectNearColour (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Each channel is checked on its own: with tolerance 6, 0xff40c0ff accepts 0xff46c0ff but not
    // 0xff47c0ff.
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toString() << " vs " << expected.toString();
}

bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes are unequal; otherwise every pixel must match exactly.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

void writeRender (const juce::Image& image, const juce::String& fileName)
{
    // Without KO_RENDER_DIR nothing is written, so ordinary runs leave no files.
    const auto dir = juce::SystemStats::getEnvironmentVariable ("KO_RENDER_DIR", {});

    if (dir.isEmpty())
        return;

    const juce::File folder (dir);
    folder.createDirectory();
    const auto file = folder.getChildFile (fileName);
    // The old file is removed first, so the new PNG does not follow its bytes.
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    png.writeImageToStream (image, out);
}
