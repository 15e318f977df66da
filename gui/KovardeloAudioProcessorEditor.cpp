#include "gui/KovardeloAudioProcessorEditor.h"

#include "core/KovardeloAudioProcessor.h"

namespace
{
KoVARDELO_ModePanel_VARDELO::Links makePanelLinks (KovardeloAudioProcessorEditor& editor, KovardeloAudioProcessor& p)
{
    KoVARDELO_ModePanel_VARDELO::Links links;
    links.sliderListener = &editor;
    links.buttonListener = &editor;
    links.comboListener = &editor;
    links.selectedTab = &p.selectedEditorTab;
    links.knobRangeOctaves = &p.knobRangeOctaves;
    links.transposeCentreNote = p.getTransposeAssignedNote();
    links.retriggerNotes = { { p.getRetriggerNote (0), p.getRetriggerNote (1), p.getRetriggerNote (2) } };
    links.baseMidiNote = p.getBaseMidiNote();
    for (int row = 0; row < 3; ++row)
        links.currentStepValues[(size_t) row].referTo (p.getRowStepValue (row));
    links.rootValue.referTo (p.getRootNoteValue());
    links.scaleValue.referTo (p.getScaleValue());
    links.customScaleOnValue.referTo (p.getCustomScaleOnValue());
    links.customScaleRootValue.referTo (p.getCustomScaleRootValue());
    return links;
}
} // namespace

KovardeloAudioProcessorEditor::KovardeloAudioProcessorEditor (KovardeloAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      buttonActions ({
          { "midilearn",       [this] (juce::Button& b, int, int) { midiLearnMode = b.getToggleState(); } },
          { "copypaste_push",  [this] (juce::Button&, int, int)
                               {
                                   if (copyFromSnapshot != -1 && pasteToSnapshot != -1 && copyFromSnapshot != pasteToSnapshot)
                                   {
                                       processor.copySnapshot (copyFromSnapshot, pasteToSnapshot);
                                       mainPanel->startCopyPasteResetTimer();
                                   }
                               } },
          { "undo",            [this] (juce::Button&, int, int) { if (processor.canUndo()) processor.undo(); } },
          { "redo",            [this] (juce::Button&, int, int) { if (processor.canRedo()) processor.redo(); } },
          { "midipanic",       [this] (juce::Button&, int, int) { processor.requestAllNotesOff(); } },
          { "retrig_seq{a}",   [this] (juce::Button&, int row, int) { processor.restartRow (row - 1); }, 1, 3 },
          { "customScale_save", [this] (juce::Button&, int, int) { saveCustomScale(); } },
          { "customScale_load", [this] (juce::Button&, int, int) { loadCustomScale(); } },
          { "seqmode2_rndrststep_step{a}_rnd", [this] (juce::Button&, int n, int) { randomizeRow1Step (n - 1, false); }, 1, 16 },
          { "seqmode2_rndrststep_step{a}_rst", [this] (juce::Button&, int n, int) { randomizeRow1Step (n - 1, true); }, 1, 16 },
          { "row{a}_knob_rnd",  [this] (juce::Button&, int row, int) { randomizeValueRowColumn (row, 0, false); }, 2, 3 },
          { "row{a}_knob_rst",  [this] (juce::Button&, int row, int) { randomizeValueRowColumn (row, 0, true); }, 2, 3 },
          { "row{a}_onoff_rnd", [this] (juce::Button&, int row, int) { randomizeValueRowColumn (row, 1, false); }, 2, 3 },
          { "row{a}_onoff_rst", [this] (juce::Button&, int row, int) { randomizeValueRowColumn (row, 1, true); }, 2, 3 },
          { "setall_row{a}_button{b}", [this] (juce::Button&, int row, int i) { applySetAllButton (row - 1, i); }, 1, 3, 0, 6 },
          { "plugin_menu",     [this] (juce::Button& b, int, int) { showPluginMenu (b); } },
          { "button_preset",   [this] (juce::Button& b, int, int)
                               {
                                   if (processor.getPresetFolder().isEmpty())
                                       showMessage ("Please set preset folder");
                                   else
                                       showPresetMenu (b);
                               } },
          { "button_preset_left",  [this] (juce::Button&, int, int) { stepPreset (-1); } },
          { "button_preset_right", [this] (juce::Button&, int, int) { stepPreset (1); } },
      }),
      comboActions ({
          { "basemidinote",          [this] (juce::ComboBox& c, int, int) { processor.setBaseMidiNote (c.getSelectedId() * 12); } },
          { "miditransp_assignmenu", [this] (juce::ComboBox& c, int, int) { processor.setTransposeAssignedNote (c.getSelectedId() * 12); } },
          { "midiReTrigger_assignedNote{a}", [this] (juce::ComboBox& c, int row, int) { processor.setRetriggerNote (row - 1, c.getSelectedId() - 2); }, 1, 3 },
          { "copypaste_copy",        [this] (juce::ComboBox& c, int, int) { copyFromSnapshot = c.getSelectedId() - 2; } },
          { "copypaste_paste",       [this] (juce::ComboBox& c, int, int) { pasteToSnapshot = c.getSelectedId() - 2; } },
      }),
      sliderActions ({
          { "setallknob",   [this] (juce::Slider& s, int, int) { setAllStepValues ((float) s.getValue()); } },
          { "setalltarget", [this] (juce::Slider& s, int, int) { processor.setSetAllTarget ((float) s.getValue()); } },
      })
{
    // The shared style set has made its editor-wide look the default, with "Robot Bold" as
    // the default typeface.
    tooltipWindow.setLookAndFeel (&styleSet->editorLook);
    tooltipWindow.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff787878));

    mainPanel = std::make_unique<KoVARDELO_GuiMain> (processor.getValueTreeState(), makePanelLinks (*this, processor),
                                                     processor.getPluginVersion(), processor.getPresetNameValue());

    applySkinColour (processor.getSkinColor());
    mainPanel->setCustomScaleMapString (processor.getCustomScaleMap());

    addAndMakeVisible (*mainPanel);
    mainPanel->addMouseListener (this, true);

    customScaleMapValue.referTo (processor.getCustomScaleMapValue());
    customScaleMapValue.addListener (this);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*resizeCorner);

    const int minWidth = (int) (designWidth * 0.4f);
    const int minHeight = (int) (designHeight * 0.4f);
    sizeConstrainer.setSizeLimits (minWidth, minHeight,
                                   juce::jmax (minWidth, (int) (designWidth * 5.0f)),
                                   juce::jmax (minHeight, (int) (designHeight * 5.0f)));
    sizeConstrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);

    storedWindowSize = processor.getWindowSize();
    setSize (storedWindowSize.width, storedWindowSize.height);

    setBufferedToImage (true);

    startTimer (kUndoRedoTimerId, 500);
    startTimer (kWindowSizeTimerId, 1000);
}

KovardeloAudioProcessorEditor::~KovardeloAudioProcessorEditor()
{
    for (int id : { kUndoRedoTimerId, kWindowSizeTimerId, kScaleMapTimerId })
        stopTimer (id);

    customScaleMapValue.removeListener (this);

    if (mainPanel != nullptr)
        mainPanel->removeMouseListener (this);

    mainPanel = nullptr;
    resizeCorner = nullptr;
    tooltipWindow.setLookAndFeel (nullptr);
}

int KovardeloAudioProcessorEditor::themeIdForSkinColour (int skinColour) noexcept
{
    return KoVARDELO_Palette::firstThemeId + (juce::isPositiveAndBelow (skinColour, KoVARDELO_Palette::numThemes) ? skinColour : 0);
}

void KovardeloAudioProcessorEditor::applySkinColour (int skinColour)
{
    mainPanel->setThemeId (themeIdForSkinColour (skinColour));
    mainPanel->updateColourPalette();
    mainPanel->applyColourTheme();
}

//==============================================================================
void KovardeloAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void KovardeloAudioProcessorEditor::resized()
{
    if (mainPanel != nullptr)
        mainPanel->setBounds (getLocalBounds());

    if (resizeCorner != nullptr)
    {
        const int b = juce::roundToInt ((float) getWidth() * 0.018f);
        resizeCorner->setBounds (getWidth() - b - 2, getHeight() - b - 2, b, b);
    }
}

void KovardeloAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (midiLearnMode)
        processor.handleMouseDown (event, getLocalBounds());
}

//==============================================================================
void KovardeloAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider != nullptr)
        sliderActions.dispatch (*slider);
}

void KovardeloAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button != nullptr)
        buttonActions.dispatch (*button);
}

void KovardeloAudioProcessorEditor::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo != nullptr)
        comboActions.dispatch (*combo);
}

void KovardeloAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case kUndoRedoTimerId:
            mainPanel->setUndoEnabled (processor.canUndo());
            mainPanel->setRedoEnabled (processor.canRedo());
            break;

        case kWindowSizeTimerId:
        {
            // Written when the size has changed, not every time.
            const KoWindowSize current { getWidth(), getHeight() };

            if (current != storedWindowSize)
            {
                storedWindowSize = current;
                processor.setWindowSize (current.width, current.height);
            }
            break;
        }

        case kScaleMapTimerId:
            if (mainPanel != nullptr)
                mainPanel->setCustomScaleMapString (processor.getCustomScaleMap());
            stopTimer (kScaleMapTimerId);
            break;

        default:
            break;
    }
}

void KovardeloAudioProcessorEditor::valueChanged (juce::Value&)
{
    startTimer (kScaleMapTimerId, 400);
}

void KovardeloAudioProcessorEditor::showMessage (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, {}, message);
}

//==============================================================================
// Not available yet: the editing tools, the plug-in menu with its preset browser and
// preset files, and the custom-scale files.
void KovardeloAudioProcessorEditor::setAllStepValues (float) {}
void KovardeloAudioProcessorEditor::applySetAllButton (int, int) {}
void KovardeloAudioProcessorEditor::randomizeRow1Step (int, bool) {}
void KovardeloAudioProcessorEditor::randomizeValueRowColumn (int, int, bool) {}
void KovardeloAudioProcessorEditor::showPluginMenu (juce::Button&) {}
void KovardeloAudioProcessorEditor::showPresetMenu (juce::Button&) {}
void KovardeloAudioProcessorEditor::stepPreset (int) {}
void KovardeloAudioProcessorEditor::handlePluginMenuResult (int) {}
void KovardeloAudioProcessorEditor::saveCustomScale() {}
void KovardeloAudioProcessorEditor::loadCustomScale() {}
