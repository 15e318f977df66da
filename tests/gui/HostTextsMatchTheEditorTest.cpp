// The text a host shows for each parameter is what the editor's control bound to it shows:
// every parameter is set as a host sets it, at the ends of its range and between, the
// editor follows, and each control's text is compared with its parameter's.

#include "KoEditorBindings.h"
#include "KoEditorHarness.h"

#include "engine/KoParameterReadings.h"
#include "engine/KoValueTexts.h"
#include "gui/panels/GuiElement_NumbBox.h"
#include "gui/panels/KoVARDELO_GuiElement_KnobUnit.h"
#include "lookandfeel/KoCLAF_KnobStyles.h"
#include "lookandfeel/KoCLAF_LabelStyles.h"
#include "lookandfeel/KoCLAF_SliderStyles.h"

#include <algorithm>
#include <optional>

namespace
{
template <class Style>
bool drawnBy (juce::Component& c)
{
    return dynamic_cast<Style*> (&c.getLookAndFeel()) != nullptr;
}

// A control's text as a host text writes it: without a number box's field prefix ("V-")
// and without a number's leading zeros ("050%" is "50%").
juce::String plainly (juce::String text)
{
    for (const char* prefix : { "V-", "G-", "P-" })
        if (text.startsWith (prefix))
            text = text.substring (2);

    while (text.length() > 1 && text[0] == '0' && juce::CharacterFunctions::isDigit (text[1]))
        text = text.substring (1);

    return text;
}

// What a control bound to parameter p shows, as text (a menu with no item chosen shows an
// empty text); nothing where it shows no value (the phase knob).
std::optional<juce::String> shownText (juce::Component& control, juce::RangedAudioParameter& p)
{
    if (auto* menu = dynamic_cast<juce::ComboBox*> (&control))
        return menu->getText();

    // A switch shows the text of its parameter's end that it stands for.
    if (auto* button = dynamic_cast<juce::Button*> (&control))
        return p.getText (button->getToggleState() ? 1.0f : 0.0f, 1024);

    auto* slider = dynamic_cast<juce::Slider*> (&control);

    if (slider == nullptr)
        return std::nullopt;

    const auto value = slider->getValue();

    if (drawnBy<KoVARDELO_CLAF_OctSlider> (*slider))
        return koOctaveShiftText (KoVARDELO_CLAF_OctSlider::getLitCell (value) - 2);

    if (drawnBy<KoVARDELO_CLAF_FlatNormalKnob> (*slider))
        return plainly (KoVARDELO_CLAF_FlatNormalKnob::getValueText (slider->getName(), value));

    if (drawnBy<KoVARDELO_CLAF_LfoDepthKnob> (*slider))
        return KoVARDELO_CLAF_LfoDepthKnob::getValueText (slider->getName(), value);

    if (drawnBy<KoVARDELO_CLAF_LfoKnob2> (*slider))
    {
        if (slider->getName() == "Shape")
            return juce::String (kLfoShapeNames[koLfoShape ((float) value)]);   // the wave pictured

        const auto rate = KoVARDELO_CLAF_LfoKnob2::getRateText (slider->getTextValueSuffix(), value);
        return rate.isNotEmpty() ? std::optional<juce::String> (rate) : std::nullopt;
    }

    if (auto* unit = dynamic_cast<KoVARDELO_GuiElement_KnobUnit*> (slider->getParentComponent()))
        return plainly (KoVARDELO_CLAF_NoteDispLabel2::getShownText (unit->getReadout()));

    if (auto* box = dynamic_cast<GuiElement_NumbBox*> (slider->getParentComponent()))
        return plainly (box->getDisplay().getText());

    // A selector: the indicator lit beside its hidden slider.
    for (auto* child : slider->getParentComponent()->getChildren())
        if (auto* indicator = dynamic_cast<juce::TextButton*> (child); indicator != nullptr && indicator->getToggleState())
            return indicator->getButtonText();

    return std::nullopt;
}

struct Row
{
    juce::String parameterId;
    juce::Component* control;
    juce::RangedAudioParameter* parameter;
};
} // namespace

using HostTextsMatchTheEditorTest = KoEditorFixture;

TEST_F (HostTextsMatchTheEditorTest, EveryParameterShowsInTheHostAsOnItsControl)
{
    openEditor();

    std::vector<Row> rows;
    const auto add = [&] (const juce::String& path, const juce::String& id)
    {
        rows.push_back ({ id, &find (path), processor->getValueTreeState().getParameter (id) });
    };

    for (const auto& b : koEditorBindings())
        add (b.path, b.parameterId);

    // The randomize and reset triggers' buttons, named by their parameters.
    for (const char* field : { "note", "oct", "velo", "gate", "prob", "tie", "mute" })
        for (const char* kind : { "rnd_seq1_", "rst_seq1_" })
            add (juce::String (kind) + field, juce::String (kind) + field);

    // Every parameter but the three placeholders has a control.
    EXPECT_EQ ((int) rows.size(), processor->getParameters().size() - 3);

    // The snapshot first: selecting one rewrites the steps, which are set after it. A trigger
    // fires at 1 and goes back to 0, so it stays at 0. The custom-scale keys are on while the
    // custom scale is (with no key on nothing plays, and no note shows what plays).
    std::stable_partition (rows.begin(), rows.end(), [] (const Row& r) { return r.parameterId == "vardelo_snapshot"; });

    for (const float f : { 0.0f, 0.37f, 0.5f, 0.71f, 1.0f })
    {
        SCOPED_TRACE ("at " + juce::String (f) + " of every range");

        for (const auto& r : rows)
        {
            if (r.parameterId.startsWith ("customkey"))
                r.parameter->setValueNotifyingHost (f > 0.0f ? 1.0f : 0.0f);
            else if (! r.parameterId.startsWith ("rnd_") && ! r.parameterId.startsWith ("rst_"))
                r.parameter->setValueNotifyingHost (f);
        }

        const auto differs = [] (const Row& r)
        {
            const auto shown = shownText (*r.control, *r.parameter);
            return shown && *shown != r.parameter->getCurrentValueAsText();
        };

        pumpUntil ([&] { return std::none_of (rows.begin(), rows.end(), differs); });

        for (const auto& r : rows)
            if (const auto shown = shownText (*r.control, *r.parameter))
                EXPECT_EQ (r.parameter->getCurrentValueAsText(), *shown) << r.parameterId;
    }
}
