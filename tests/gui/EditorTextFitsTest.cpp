// Every text of the editor shows whole at every size the editor allows (0.4 to 5 times the
// design size 1252 x 760, aspect kept). Each tab is painted through a recorder of the glyphs
// drawn (KoTextRecorder) over a sweep of sizes, with the parameters at their defaults, their
// bottoms, their tops and in between (knob read-outs and menus change with them) and every menu
// showing its widest item; no text may end in an ellipsis, reach out of the area it is drawn
// in, or be squeezed below half its width.

#include "KoEditorHarness.h"
#include "KoTextRecorder.h"

#include "gui/KoUiTicker.h"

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
