// Every text of the editor shows whole at every size the editor allows (0.4 to 5 times the
// design size 1252 x 760, aspect kept). Each tab is painted through a recorder of the glyphs
// drawn (KoTextRecorder) over a sweep of sizes, with the parameters at their defaults, their
// bottoms, their tops and in between (knob read-outs and menus change with them) and every menu
// showing its widest item; no text may end in an ellipsis, reach out of the area it is drawn
// in, or be squeezed below half its width.

#include "KoEditorHarness.h"
#include "KoTextRecorder.h"

#include "gui/KoUiTicker.h"

#include <optional>

namespace
{
using Glyphs = std::vector<KoTextRecorder::Glyph>;

// The deepest component on show under p (root's coordinates), as a path of identifiers or
// names.
juce::String describe (juce::Component& root, juce::Point<float> p)
{
    juce::String path;
    juce::Component* c = &root;

    for (bool deeper = true; deeper;)
    {
        deeper = false;
        for (int i = c->getNumChildComponents(); --i >= 0;)
        {
            auto* child = c->getChildComponent (i);
            if (child->isVisible() && child->getBounds().toFloat().contains (c->getLocalPoint (&root, p)))
            {
                c = child;
                const auto id = c->getComponentID().isNotEmpty() ? c->getComponentID() : c->getName();
                path << "/" << (id.isNotEmpty() ? id : juce::String (typeid (*c).name()));
                deeper = true;
                break;
            }
        }
    }
    return path;
}

// The characters of glyphs [first, end), where they are printable ASCII.
juce::String textOf (const Glyphs& glyphs, size_t first, size_t end)
{
    juce::String ascii, text;
    for (juce::juce_wchar ch = 33; ch < 127; ++ch)
        ascii << juce::String::charToString (ch);

    for (size_t i = first; i < end; ++i)
    {
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        glyphs[i].font.getGlyphPositions (ascii, numbers, offsets);
        const int index = numbers.indexOf (glyphs[i].glyph);
        text << (index >= 0 ? ascii.substring (index, index + 1) : juce::String ("?"));
    }
    return text;
}

// Where the text that starts at first ends: the next glyph sits on another line, lies
// behind, or leaves a gap wider than half the font's height.
size_t endOfText (const Glyphs& glyphs, size_t first)
{
    size_t end = first + 1;
    while (end < glyphs.size())
    {
        const auto& a = glyphs[end - 1];
        const auto& b = glyphs[end];
        if (std::abs (b.bounds.getBottom() - a.bounds.getBottom()) >= 0.6f * b.height || b.bounds.getX() <= a.bounds.getX()
            || b.bounds.getX() >= a.bounds.getRight() + 0.5f * b.height)
            break;
        ++end;
    }
    return end;
}

// What is wrong with each visible text: "elided" (it ends in an ellipsis), "cut" (a glyph
// reaches a pixel or more out of the area it is drawn in; less loses no more than the edge
// shading), "squeezed" (below half its width).
juce::StringArray checkText (juce::Component& root, const Glyphs& glyphs)
{
    juce::StringArray findings;

    for (size_t first = 0; first < glyphs.size();)
    {
        const size_t end = endOfText (glyphs, first);
        juce::StringArray wrong;

        for (size_t i = first; i < end; ++i)
        {
            const auto& g = glyphs[i];

            if (g.alpha <= 0.0f || g.bounds.isEmpty())
                continue;
            if (g.isDot && i > first && glyphs[i - 1].isDot)
                wrong.addIfNotAlreadyThere ("elided");
            if (! g.clip.expanded (1.0f).contains (g.bounds))
                wrong.addIfNotAlreadyThere ("cut: glyph " + g.bounds.toString() + " in " + g.clip.toString());
            if (g.horizontalScale < 0.5f)
                wrong.addIfNotAlreadyThere ("squeezed to " + juce::String (g.horizontalScale, 2));
        }

        if (! wrong.isEmpty())
            findings.add ("\"" + textOf (glyphs, first, end) + "\" " + wrong.joinIntoString (", ") + " at "
                          + describe (root, glyphs[first].bounds.getCentre()) + ", font height "
                          + juce::String (glyphs[first].height, 1));
        first = end;
    }
    return findings;
}

// The text a widget shows (a button's or a label's; a menu's text is its label's), empty
// for widgets that show none, and the widget painted without it in the two ways a style may
// need: with no text, and with its text colours transparent (styles that draw a text of
// their own for the widget's, or draw the text in a colour of their own, show only one way).
struct ShownText
{
    juce::String text;
    std::function<void (const juce::String&)> set;
    std::vector<int> colourIds;
};

ShownText shownTextOf (juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return { button->getButtonText(), [button] (const juce::String& t) { button->setButtonText (t); },
                 { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId, juce::ToggleButton::textColourId } };

    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return { label->getText(), [label] (const juce::String& t) { label->setText (t, juce::dontSendNotification); },
                 { juce::Label::textColourId } };

    return {};
}

std::vector<juce::Image> picturesWithoutText (juce::Component& c, const ShownText& shown)
{
    const auto picture = [&c] { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); };
    std::vector<juce::Image> pictures;

    shown.set ({});
    pictures.push_back (picture());
    shown.set (shown.text);

    std::vector<std::pair<int, std::optional<juce::Colour>>> saved;
    for (const int id : shown.colourIds)
    {
        saved.emplace_back (id, c.isColourSpecified (id) ? std::optional<juce::Colour> (c.findColour (id)) : std::nullopt);
        c.setColour (id, juce::Colours::transparentBlack);
    }

    pictures.push_back (picture());

    for (const auto& [id, colour] : saved)
        colour ? c.setColour (id, *colour) : c.removeColour (id);

    return pictures;
}

// The largest difference of any colour channel between two pictures of the same size.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y);
            const auto cb = pb.getPixelColour (x, y);
            largest = juce::jmax (largest, std::abs ((int) ca.getRed() - (int) cb.getRed()),
                                  std::abs ((int) ca.getGreen() - (int) cb.getGreen()), std::abs ((int) ca.getBlue() - (int) cb.getBlue()));
        }

    return largest;
}

// Every widget on show below root whose text draws no ink: painted with its text and
// without it, the pictures differ nowhere by minimumInk or more in any channel.
juce::StringArray textsWithoutInk (juce::Component& root, int minimumInk)
{
    juce::StringArray findings;

    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
                continue;

            if (const auto shown = shownTextOf (*child); shown.text.trim().isNotEmpty())
            {
                const auto with = child->createComponentSnapshot (child->getLocalBounds(), true, 1.0f);
                int ink = 0;

                for (const auto& without : picturesWithoutText (*child, shown))
                    ink = juce::jmax (ink, largestDifference (with, without));

                if (ink < minimumInk)
                    findings.add ("\"" + shown.text + "\" in " + child->getBounds().toString() + " at "
                                  + describe (root, root.getLocalPoint (child, child->getLocalBounds().getCentre()).toFloat())
                                  + ": ink " + juce::String (ink));
            }

            visit (*child);
        }
    };
    visit (root);
    return findings;
}

// Every menu below root shows, with its widest item (as its font draws it) and without
// choosing it. (A target panel's three menus share one place, and all show.)
void showWidestItems (juce::Component& root)
{
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            {
                const auto font = box->getLookAndFeel().getComboBoxFont (*box);
                int widest = -1;
                for (int i = 0; i < box->getNumItems(); ++i)
                    if (widest < 0 || font.getStringWidthFloat (box->getItemText (i)) > font.getStringWidthFloat (box->getItemText (widest)))
                        widest = i;
                if (widest >= 0)
                    box->setSelectedItemIndex (widest, juce::dontSendNotification);
                box->setVisible (true);
            }
            visit (*child);
        }
    };
    visit (root);
}
} // namespace

class EditorTextFitsTest : public KoEditorFixture
{
protected:
    // Lets every panel's poll run and the updates they post be handled, so that the panels
    // show the values just set.
    void settle()
    {
        for (int i = 0; i <= KoUiTicker::ticksForPeriod (250); ++i)
            ticker->tick();

        bool handled = false;
        juce::MessageManager::callAsync ([&handled] { handled = true; });
        ASSERT_TRUE (pumpUntil ([&handled] { return handled; }));
    }

    // The texts wrong on any tab with the editor at this width (the height that keeps the
    // aspect), each with the size.
    juce::StringArray findingsOnEveryTab (int width)
    {
        const int height = juce::roundToInt ((double) width * KovardeloAudioProcessorEditor::kEditorBaseHeight
                                             / KovardeloAudioProcessorEditor::kEditorBaseWidth);
        editor->setSize (width, height);

        auto& tabs = editor->getMainPanel().getModePanel().getTabView();
        juce::StringArray findings;

        for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
        {
            tabs.setCurrentTabIndex (tab);
            KoTextRecorder recorder (editor->getLocalBounds());
            juce::Graphics g (recorder);
            editor->getMainPanel().paintEntireComponent (g, true);
            EXPECT_GT (recorder.getGlyphs().size(), 200u) << "tab " << tab << " painted no text";

            for (const auto& f : checkText (editor->getMainPanel(), recorder.getGlyphs()))
                findings.add (juce::String (width) + " x " + juce::String (height) + ", tab " + juce::String (tab) + ": " + f);
        }
        return findings;
    }

    juce::SharedResourcePointer<KoUiTicker> ticker;
};

TEST_F (EditorTextFitsTest, EveryTextShowsWholeAtEverySize)
{
    openEditor();

    // Widths from the smallest up, closely where the editor is small, then to the largest.
    std::vector<int> widths;
    for (int w = 500; w < 1300; w += 7)
        widths.push_back (w);
    for (int w = 1300; w < 6260; w += 331)
        widths.push_back (w);
    widths.push_back (6260);

    // The parameters' values, normalised; -1 for their defaults.
    for (const float value : { -1.0f, 0.0f, 1.0f, 0.37f })
    {
        for (auto* p : processor->getParameters())
            p->setValueNotifyingHost (value < 0.0f ? p->getDefaultValue() : value);
        settle();

        for (const int width : widths)
            for (const auto& f : findingsOnEveryTab (width))
                ADD_FAILURE() << "parameters at " << value << ", " << f;
    }

    // Every menu with its widest item.
    showWidestItems (*editor);
    auto& tabs = editor->getMainPanel().getModePanel().getTabView();
    for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
        showWidestItems (*tabs.getTabContentComponent (tab));

    for (const int width : widths)
        for (const auto& f : findingsOnEveryTab (width))
            ADD_FAILURE() << "widest menu items, " << f;
}

// Painted for real, every text of every tab leaves ink (the pixels with it differ from those
// without it by 24 levels or more somewhere; the editor's faintest text by design, "Undo"
// and "Redo", differs by 40) at each small width from the smallest up, where insets, fonts
// and rounded gaps come down to a few pixels, and at the usual size.
TEST_F (EditorTextFitsTest, EveryTextIsDrawnFromTheSmallestSizeUp)
{
    openEditor();
    auto& tabs = editor->getMainPanel().getModePanel().getTabView();

    std::vector<int> widths;
    for (int w = 500; w <= 640; w += 4)
        widths.push_back (w);
    widths.push_back (1126);

    for (const int width : widths)
    {
        editor->setSize (width, juce::roundToInt ((double) width * KovardeloAudioProcessorEditor::kEditorBaseHeight
                                                  / KovardeloAudioProcessorEditor::kEditorBaseWidth));

        for (int tab = 0; tab < tabs.getNumTabs(); ++tab)
        {
            tabs.setCurrentTabIndex (tab);
            settle();

            for (const auto& f : textsWithoutInk (editor->getMainPanel(), 24))
                ADD_FAILURE() << width << " x " << editor->getHeight() << ", tab " << tab << ": " << f;
        }
    }
}
