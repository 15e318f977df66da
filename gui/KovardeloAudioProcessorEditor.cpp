/*
 * Builds the plug-in's editor around the main panel and turns each widget event into an action on
 * the processor. The editor listens to the panel's sliders, buttons and combo boxes. Each event
 * goes to one of three action tables filled in the constructor; an entry pairs a name, some with
 * {a} or {b} placeholders and their ranges, with a lambda that receives the widget and two
 * numbers. A multi-timer polls the undo and redo state, stores changed window sizes and delays
 * custom-scale refreshes. Menus, file dialogs and message boxes run asynchronously and call back
 * only while the editor exists. The destructor ends drags and detaches menus before its parts are
 * destroyed.
 */
#include "gui/KovardeloAudioProcessorEditor.h"

#include "core/KovardeloAudioProcessor.h"
#include "core/KoSettingsFiles.h"
#include "gui/menus/KoPresetFiles.h"
#include "gui/panels/KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton.h"

#include "platform/KoPlatform.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
// Gathers what the mode panel needs: the editor as listener for its sliders, buttons and combo
// boxes, pointers to processor fields the panel may read or change, start values read now, and
// juce::Value objects that refer to the processor's values so both sides stay in step.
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
    // Rows are indexed 0..2 here, while the widget names the action tables match count rows from
    // 1.
    for (int row = 0; row < 3; ++row)
        links.currentStepValues[(size_t) row].referTo (p.getRowStepValue (row));
    links.rootValue.referTo (p.getRootNoteValue());
    links.scaleValue.referTo (p.getScaleValue());
    links.customScaleOnValue.referTo (p.getCustomScaleOnValue());
    links.customScaleRootValue.referTo (p.getCustomScaleRootValue());
    return links;
}
} // namespace

// In the combo table, item ids encode values. basemidinote and the transpose menu take id × 12, so
// id 3 gives note 36. The retrigger and copy/paste menus subtract 2, so id 1 gives -1 and id 2
// gives 0. Row numbers from names are 1-based and are made 0-based before they reach the
// processor.
KovardeloAudioProcessorEditor::KovardeloAudioProcessorEditor (KovardeloAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      buttonActions ({
          { "midilearn",       [this] (juce::Button& b, int, int) { midiLearnMode = b.getToggleState(); } },
          { "copypaste_push",  [this] (juce::Button&, int, int)
                               {
                                   // Both menus must hold a snapshot and differ. -1 comes from
                                   // item id 1 in the copy/paste combo actions, and copying a
                                   // snapshot onto itself is skipped.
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
                                   // With no preset folder set there is nothing to list, so the
                                   // user is asked to set one.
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
    // Only the tooltip background is set here; the tooltip's other colours come from editorLook.
    tooltipWindow.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff787878));

    // The main panel must exist before applySkinColour and setCustomScaleMapString, which both
    // call into it.
    mainPanel = std::make_unique<KoVARDELO_GuiMain> (processor.getValueTreeState(), makePanelLinks (*this, processor),
                                                     processor.getPluginVersion(), processor.getPresetNameValue());

    applySkinColour (processor.getSkinColor());
    mainPanel->setCustomScaleMapString (processor.getCustomScaleMap());

    addAndMakeVisible (*mainPanel);

    // Each change of the processor's scale map restarts a 400 ms timer, so a burst of changes
    // refreshes the panel's map string once.
    customScaleMapValue.referTo (processor.getCustomScaleMapValue());
    customScaleMapValue.addListener (this);

    // The corner resizes the editor within sizeConstrainer's limits, which are set below.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*resizeCorner);

    // The catcher reads midiLearnMode through a function at click time, so toggling learn mode
    // needs no call to it. The second lambda hands the clicked control to the processor's learn
    // menu. It is added last, so it lies above the other children.
    learnClickCatcher = std::make_unique<KoLearnClickCatcher> (
        *mainPanel, [this] { return midiLearnMode; },
        [this] (juce::Component& control) { processor.openLearnMenu (control, getLocalBounds()); });
    addAndMakeVisible (*learnClickCatcher);

    // Limits run from 40% to 500% of the design size. A design size of, say, 1000 × 600 allows 400
    // × 240 up to 5000 × 3000, always at that aspect ratio.
    const int minWidth = (int) (designWidth * 0.4f);
    const int minHeight = (int) (designHeight * 0.4f);
    sizeConstrainer.setSizeLimits (minWidth, minHeight,
                                   juce::jmax (minWidth, (int) (designWidth * 5.0f)),
                                   juce::jmax (minHeight, (int) (designHeight * 5.0f)));
    sizeConstrainer.setFixedAspectRatio ((double) designWidth / (double) designHeight);

    // storedWindowSize starts as the saved size, so the size timer writes back only after the size
    // actually changes.
    storedWindowSize = processor.getWindowSize();
    setSize (storedWindowSize.width, storedWindowSize.height);

    // The editor's content is cached as an image, so repaints of unchanged areas can reuse it.
    setBufferedToImage (true);

    // The set-all value acts on the processor's target: show that one, not the first.
    showSetAllTarget();

    // Two timers run for the editor's whole life: 500 ms for the undo and redo buttons and 1000 ms
    // for storing the size. The scale-map timer starts only when needed.
    startTimer (kUndoRedoTimerId, 500);
    startTimer (kWindowSizeTimerId, 1000);

    // Made last, once every part that a drag could touch exists; its callback ends drags through
    // the window peer it is given.
    windowWatch = std::make_unique<KoEditorWindowWatch> (*this, [this] (juce::ComponentPeer& peer) { endDrags (&peer); });
}

KovardeloAudioProcessorEditor::~KovardeloAudioProcessorEditor()
{
    // The watch is dropped first so no further endDrags call arrives from it during teardown.
    // Drags then end while the dragged controls still exist, and menus are detached before the
    // children are destroyed.
    windowWatch = nullptr;
    endDrags (getPeer());
    closeMenus();

    // The scale-map timer may not be running; stopping an id that is not running does nothing.
    for (int id : { kUndoRedoTimerId, kWindowSizeTimerId, kScaleMapTimerId })
        stopTimer (id);

    customScaleMapValue.removeListener (this);

    learnClickCatcher = nullptr;
    mainPanel = nullptr;
    resizeCorner = nullptr;
    // Detached so the tooltip window keeps no pointer to editorLook, which belongs to the shared
    // style set.
    tooltipWindow.setLookAndFeel (nullptr);
}

// Out-of-range skins fall back to theme 0. With numThemes = 4, skin 2 gives firstThemeId + 2,
// while skin 7 or -1 gives firstThemeId.
int KovardeloAudioProcessorEditor::themeIdForSkinColour (int skinColour) noexcept
{
    return KoVARDELO_Palette::firstThemeId + (juce::isPositiveAndBelow (skinColour, KoVARDELO_Palette::numThemes) ? skinColour : 0);
}

// Order: set the theme id, rebuild the palette for it, then apply the theme to the widgets.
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
    // Each part is checked because resized can be called while one of them is not yet made or
    // already gone.
    if (mainPanel != nullptr)
        mainPanel->setBounds (getLocalBounds());

    if (resizeCorner != nullptr)
    {
        // The corner's side is 1.8% of the width. At width 1000, b = 18, and the square sits 2 px
        // in from the bottom-right corner.
        const int b = juce::roundToInt ((float) getWidth() * 0.018f);
        resizeCorner->setBounds (getWidth() - b - 2, getHeight() - b - 2, b, b);
    }

    if (learnClickCatcher != nullptr)
        learnClickCatcher->setBounds (getLocalBounds());
}

//==============================================================================
void KovardeloAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // A null widget is ignored; otherwise the table finds the matching entry and runs its action.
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
            // Polled every 500 ms rather than notified, so the buttons follow undo history changed
            // from anywhere.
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
            // One-shot: the timer stops itself after one refresh, so several value changes within
            // 400 ms cause a single refresh.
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
    // Starting an already running timer restarts its countdown, which gives the delay described at
    // the listener setup.
    startTimer (kScaleMapTimerId, 400);
}

void KovardeloAudioProcessorEditor::showMessage (const juce::String& message)
{
    // Unlike the about box, this message box has no associated component.
    dialogs.showMessageBox (juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon)
                                                     .withMessage (message)
                                                     .withButton ("OK"));
}

//==============================================================================
// Editing tools. Each writes parameters through the parameter layer, so the engine, the
// snapshot mirror and the undo grouping see them like any other change; the changes of one
// call fall into one undo step.
namespace
{
using namespace KoParamIndex;

// The column a row's set-all buttons act on: row 1's notes, or the values of row 2 or 3.
struct StepColumn
{
    int first;
    int stride;

    // With stride 2, step 3 lands 6 indices past first.
    int index (int step) const noexcept     { return first + stride * step; }
};

// Row 0 moves across row 1's whole block of fields per step. Rows 1 and 2 interleave each step's
// value and on/off switch, so their stride is 2 and the switch sits at index + 1.
StepColumn setAllColumn (int row) noexcept
{
    if (row == 0)
        return { firstRow1Step, row1FieldsPerStep };

    return { row == 1 ? firstRow2Step : firstRow3Step, 2 };
}

constexpr int numSteps = 16;
// How far the nudge-down and nudge-up buttons move each value; the results are clamped to 0..1.
constexpr float setAllStepSize = 0.09984f;
} // namespace

void KovardeloAudioProcessorEditor::setAllStepValues (float value)
{
    // Targets outside 1..3 leave every parameter unchanged.
    const int target = processor.getSetAllTarget();

    if (target < 1 || target > 3)
        return;

    // 1 velocity, 2 gate, 3 probability: row-1 fields 2, 3 and 4.
    for (int s = 0; s < numSteps; ++s)
        processor.setParameterValue (firstRow1Step + row1FieldsPerStep * s + 1 + target, value);
}

void KovardeloAudioProcessorEditor::applySetAllButton (int row, int buttonIndex)
{
    // row is 0-based here: the button name's row minus one.
    if (row < 0 || row > 2)
        return;

    const auto column = setAllColumn (row);
    // All values are read before anything is written, so the rotation below reads only old values.
    std::array<float, numSteps> values {};

    for (int s = 0; s < numSteps; ++s)
        values[(size_t) s] = processor.getParameterValue (column.index (s));

    // Buttons 2 and 4 rotate the column by one step; the other buttons set or nudge each value in
    // place.
    if (buttonIndex == 2 || buttonIndex == 4)
    {
        // Step s takes the old value of its neighbour; rows 2 and 3 move each step's on/off
        // switch with its value.
        const int from = buttonIndex == 2 ? 1 : numSteps - 1;
        // Switches are read before any write too. For row 0 they stay unused, since that column
        // has no switch at index + 1.
        std::array<float, numSteps> switches {};

        if (row > 0)
            for (int s = 0; s < numSteps; ++s)
                switches[(size_t) s] = processor.getParameterValue (column.index (s) + 1);

        for (int s = 0; s < numSteps; ++s)
        {
            // With from = 1, step 0 takes old step 1 and step 15 takes old step 0. With from = 15,
            // step 0 takes old step 15.
            const auto source = (size_t) ((s + from) % numSteps);
            processor.setParameterValue (column.index (s), values[source]);

            if (row > 0)
                processor.setParameterValue (column.index (s) + 1, switches[source]);
        }
        return;
    }

    for (int s = 0; s < numSteps; ++s)
    {
        const float v = values[(size_t) s];
        // 0 and 6 set the ends and 3 the middle. 1 and 5 subtract or add setAllStepSize and clamp,
        // so 0.05 nudged down gives 0.
        float result = v;

        switch (buttonIndex)
        {
            case 0:  result = 0.0f; break;
            case 1:  result = juce::jmax (v - setAllStepSize, 0.0f); break;
            case 3:  result = 0.5f; break;
            case 5:  result = juce::jmin (v + setAllStepSize, 1.0f); break;
            case 6:  result = 1.0f; break;
            // Any other index returns on the first step, before any write.
            default: return;
        }

        processor.setParameterValue (column.index (s), result);
    }
}

void KovardeloAudioProcessorEditor::randomizeRow1Step (int step, bool reset)
{
    // step is 0-based; the step1..16 buttons pass n − 1.
    if (step < 0 || step >= numSteps)
        return;

    for (int f = 0; f < row1FieldsPerStep; ++f)
    {
        const int index = firstRow1Step + row1FieldsPerStep * step + f;

        if (reset)
        {
            // Reset writes each field's default value.
            processor.setParameterValue (index, processor.getParameterDefault (index));
            continue;
        }

        const float u = nextRandom();
        // For the on/off fields, a draw above 0.8 gives 1; the other fields take the draw itself.
        const bool isSwitch = f >= 5;   // tie and mute
        processor.setParameterValue (index, isSwitch ? (u > 0.8f ? 1.0f : 0.0f) : u);
    }
}

void KovardeloAudioProcessorEditor::randomizeValueRowColumn (int row, int column, bool reset)
{
    // Rows are the 1-based names 2 and 3. Column 0 is each step's value and column 1 its on/off
    // switch.
    if ((row != 2 && row != 3) || (column != 0 && column != 1))
        return;

    // c is step 0's index, and steps lie two apart, so step 3 is c + 6.
    const int c = (row == 2 ? firstRow2Step : firstRow3Step) + column;
    // A range below 1 varies each current value; at 1 or more a fresh draw replaces it. Switches
    // ignore the range: a draw above 0.2 turns one on.
    const float range = processor.getRandomRange (row);
    const float resetValue = processor.getParameterDefault (c);

    for (int s = 0; s < numSteps; ++s)
    {
        const int index = c + 2 * s;
        float value;

        if (reset)
            value = resetValue;
        else if (column == 1)
            value = nextRandom() > 0.2f ? 1.0f : 0.0f;
        else if (range < 1.0f)
            value = varyValue (processor.getParameterValue (index), range);
        else
            value = nextRandom();

        processor.setParameterValue (index, value);
    }
}

void KovardeloAudioProcessorEditor::initializeAllParamValues()
{
    processor.initializeAllParameters();
    // The state is marked with the name "init*" and an empty path.
    processor.setPreset ("init*", {});

    // From now on a restored state is a later one: it keeps the channel lock, and keeps
    // the output channel while the lock is on.
    processor.setFirstRestore (false);
}

//==============================================================================
// Plug-in menu and presets.
void KovardeloAudioProcessorEditor::showPluginMenu (juce::Button& button)
{
    // The button may be deleted before the async menu returns, so it is set back to normal only if
    // it still exists.
    juce::Component::SafePointer<juce::Button> safeButton (&button);

    runMenu (buildPluginMenu(), pluginMenuOptions (getWidth(), getHeight(), button),
             [this, safeButton] (int result)
             {
                 // Result 0 means the menu was dismissed without a choice.
                 if (result > 0)
                     handlePluginMenuResult (result);

                 if (safeButton != nullptr)
                     safeButton->setState (juce::Button::buttonNormal);
             });
}

void KovardeloAudioProcessorEditor::showPresetMenu (juce::Button& button)
{
    const auto folder = KoPresetFiles::fileFromSetting (processor.getPresetFolder());

    // When the setting yields no file, no menu opens.
    if (folder == juce::File())
        return;

    runMenu (buildPresetMenu (folder), presetMenuOptions (getWidth(), getHeight(), button),
             [this] (int result)
             {
                 if (result > 0)
                     handlePluginMenuResult (result);
             });
}

void KovardeloAudioProcessorEditor::stepPreset (int direction)
{
    const auto folder = KoPresetFiles::fileFromSetting (processor.getPresetFolder());

    if (folder == juce::File())
        return;

    // Ids outside 1..getNumPresets() are ignored.
    const int id = KoVARDELO_PluginMenuPresetHandler::stepPreset (direction > 0, processor.getCurrentPresetPath(), folder);

    if (id > 0 && id <= getNumPresets())
        loadPreset (id);
}

void KovardeloAudioProcessorEditor::handlePluginMenuResult (int result)
{
    // Colour items use one contiguous block of ids: kFirstColourId + n picks skin n.
    if (result >= kFirstColourId && result < kFirstColourId + KoVARDELO_Palette::numThemes)
    {
        const int colour = result - kFirstColourId;
        // The skin is applied and repainted first, then stored on the processor.
        applySkinColour (colour);
        mainPanel->repaint();
        processor.setSkinColor (colour);
        return;
    }

    switch (result)
    {
        case kSaveId:             savePreset(); break;
        case kSaveAsId:           savePresetAs(); break;
        case kInitializeAllId:    initializeAllParamValues(); break;
        case kSetPresetFolderId:  choosePresetFolder(); break;
        case kResetWindowSizeId:  resetWindowSize(); break;
        case kVisitWebId:         openExternally (getWebLink (0).toString (false)); break;
        case kManualPageId:       openExternally (getWebLink (1).toString (false)); break;
        case kBugReportId:        openExternally (getWebLink (2).toString (false)); break;

        case kOpenPresetFolderId:
            // Opens the folder only when one is set, making the default folder first if that is
            // the one chosen.
            if (processor.getPresetFolder().isNotEmpty())
                openExternally (getPresetFolderMadeIfDefault().getFullPathName());
            break;

        case kAboutId:
            showAboutBox ("KO-VARDELO MIDI step sequencer, version " + processor.getPluginVersion() + "\n \n"
                          "VST is s trademark of Steinberg Media Technologies GmbH");
            break;

        case 100000004:           // ids that belong to no item
        case 100000005:
            break;

        default:
            // Any other positive id is taken as a preset id.
            if (result > 0)
                loadPreset (result);
            break;
    }
}

bool KovardeloAudioProcessorEditor::writePresetFile (const juce::File& file)
{
    const auto old = processor.getPreset();
    // The name and path are set before the state is serialized, so the written state carries them.
    // If the write fails, the old name and path come back.
    processor.setPreset (file.getFileNameWithoutExtension(), file.getFullPathName());

    juce::String failure;

    if (KoSettingsFiles::writeXml (*processor.getStateXml(), file, &failure))
        return true;

    processor.setPreset (old.name, old.path);
    showMessage ("Could not save the preset to \"" + file.getFullPathName() + "\": " + failure + ".");
    return false;
}

void KovardeloAudioProcessorEditor::savePreset()
{
    // The current path may come from a host's project or a preset file: write over it only
    // when it names a preset of ours, or the file chosen here.
    const auto file = KoPresetFiles::fileFromSetting (processor.getCurrentPresetPath());
    // A host project path with another extension fails this test, so Save turns into Save As.
    const bool isPreset = file != juce::File()
                          && (file == presetFileChosenHere
                              || (file.hasFileExtension ("kopreset") && KoPresetFiles::readPreset (file) != nullptr));

    if (isPreset)
        writePresetFile (file);
    else
        savePresetAs();
}

juce::File KovardeloAudioProcessorEditor::getPresetFolderMadeIfDefault() const
{
    const auto folder = KoPresetFiles::fileFromSetting (processor.getPresetFolder());

    // A folder the user chose is never made anew (it may lie on a drive not there now); the
    // default one is made when it is first needed.
    if (folder != juce::File() && ! folder.isDirectory() && folder == juce::File (processor.getDefaultPresetFolder()))
        folder.createDirectory();

    return folder;
}

juce::File KovardeloAudioProcessorEditor::getDialogStart() const
{
    const auto& browsed = processor.getLastBrowsePath();
    // Dialogs open at the last browsed location, otherwise at the preset folder.
    return browsed.isNotEmpty() ? KoPresetFiles::fileFromSetting (browsed) : getPresetFolderMadeIfDefault();
}

void KovardeloAudioProcessorEditor::askForFileToSave (const juce::String& title, const juce::String& name,
                                                      const juce::String& extension, std::function<void (const juce::File&)> write)
{
    const auto folder = getDialogStart();
    const auto legalName = juce::File::createLegalFileName (name.trim());
    // Starts at folder/name + extension, using "Preset" when the trimmed legal name is empty; " My
    // Seq " gives "My Seq.kopreset".
    const auto start = folder == juce::File() ? juce::File()
                                              : folder.getChildFile ((legalName.isNotEmpty() ? legalName : juce::String ("Preset")) + extension);

    runFileDialog ({ FileDialog::Kind::saveFile, title, start, "*" + extension },
                   [this, extension, write] (const juce::File& chosen)
                   {
                       // An empty file means the dialog was cancelled.
                       if (chosen == juce::File())
                           return;

                       const auto target = KoPresetFiles::withExtension (chosen, extension);

                       // The dialog warned about the name it was given, not about this one.
                       if (target != chosen && target.exists())
                           askToReplace (target, [target, write] (bool replace) { if (replace) write (target); });
                       else
                           write (target);
                   });
}

void KovardeloAudioProcessorEditor::savePresetAs()
{
    askForFileToSave ("save preset as...", processor.getPresetName(), ".kopreset", [this] (const juce::File& file)
    {
        if (writePresetFile (file))
        {
            // Remembered so a later Save writes this file even if it would fail the preset test.
            presetFileChosenHere = file;
            processor.setLastBrowsePath (file.getParentDirectory().getFullPathName());
        }
    });
}

void KovardeloAudioProcessorEditor::loadPreset (int id)
{
    const auto file = getPresetFile (id);

    if (file == juce::File())
        return;

    const auto element = KoPresetFiles::readPreset (file);

    // Null when the file does not read as a preset.
    if (element == nullptr)
    {
        showMessage ("\"" + file.getFileName() + "\" is not a KO-VARDELO preset, or it is damaged; nothing was loaded.");
        return;
    }

    // A preset loads as a later restore: the channel lock stays. Its path is the file it
    // came from, set with its name.
    element->setAttribute ("curPresetPath", file.getFullPathName());
    processor.setFirstRestore (false);
    // The XML stays owned here; the processor only reads it during the call.
    processor.applyStateXml (element.get());
}

void KovardeloAudioProcessorEditor::choosePresetFolder()
{
    // The dialog opens in the current folder's parent with the current folder chosen, so
    // that accepting it at once keeps that folder.
    runFileDialog ({ FileDialog::Kind::chooseFolder, "select Preset Folder of KO-VARDELO", getPresetFolderMadeIfDefault(), {} },
                   [this] (const juce::File& folder)
                   {
                       // An empty folder means the dialog was cancelled.
                       if (folder == juce::File())
                           return;

                       // A name typed into the dialog that names no folder yet makes one.
                       if (! folder.isDirectory())
                       {
                           if (const auto made = folder.createDirectory(); made.failed())
                           {
                               showMessage ("Could not make the folder \"" + folder.getFullPathName() + "\": " + made.getErrorMessage() + ".");
                               return;
                           }
                       }

                       // The folder is both set as current and saved through savePresetFolder.
                       processor.setPresetFolder (folder.getFullPathName());
                       processor.savePresetFolder (folder.getFullPathName());
                   });
}

void KovardeloAudioProcessorEditor::resetWindowSize()
{
    const auto size = processor.getDefaultWindowSize();
    // setSize triggers resized; the size timer then stores the new size within a second.
    setSize (size.width, size.height);
}

//==============================================================================
// Custom-scale files.
void KovardeloAudioProcessorEditor::saveCustomScale()
{
    askForFileToSave ("save custom scale as...", "Custom Scale", ".kocustomscale", [this] (const juce::File& file)
    {
        // The file holds one element with a single attribute, the scale keys.
        juce::XmlElement element ("KOCUSTOMSCALE");
        element.setAttribute ("customscale", processor.getCustomScaleKeys());
        juce::String failure;

        if (! KoSettingsFiles::writeXml (element, file, &failure))
            showMessage ("Could not save the custom scale to \"" + file.getFullPathName() + "\": " + failure + ".");
    });
}

void KovardeloAudioProcessorEditor::loadCustomScale()
{
    runFileDialog ({ FileDialog::Kind::openFile, "choose a custom scale preset", getDialogStart(), "*.kocustomscale" },
                   [this] (const juce::File& file)
                   {
                       if (file == juce::File())
                           return;

                       // The read is limited to maxCustomScaleBytes.
                       const auto element = KoPresetFiles::readXmlFile (file, KoPresetFiles::maxCustomScaleBytes);

                       // The tag name is compared without regard to case.
                       if (element == nullptr || ! element->getTagName().equalsIgnoreCase ("KOCUSTOMSCALE"))
                       {
                           showMessage ("\"" + file.getFileName() + "\" is not a custom scale file, or it is damaged; nothing was loaded.");
                           return;
                       }

                       // A file without the attribute loads the given fallback string.
                       processor.setCustomScaleKeysFromString (element->getStringAttribute ("customscale", "1_1_1_1_1_1_1_1_1_1_1_1"));
                   });
}

//==============================================================================
void KovardeloAudioProcessorEditor::showSetAllTarget()
{
    mainPanel->getModePanel().getRow1Panel().getSetAllPanel().getTargetSelector().showTarget (processor.getSetAllTarget());
}

//==============================================================================
// What the user sees and answers.
void KovardeloAudioProcessorEditor::showAboutBox (const juce::String& message)
{
    // Unlike showMessage, the box is tied to the editor through withAssociatedComponent.
    dialogs.showMessageBox (juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon)
                                                     .withMessage (message)
                                                     .withButton ("OK")
                                                     .withAssociatedComponent (this));
}

void KovardeloAudioProcessorEditor::runMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                             std::function<void (int)> done)
{
    juce::Component::SafePointer<KovardeloAudioProcessorEditor> safeThis (this);
    // Shown from a copy because the menu arrives as a const reference.
    juce::PopupMenu shown (menu);
    shown.showMenuAsync (options, [safeThis, done] (int result)
                         {
                             // done runs only if the editor still exists when the menu returns.
                             if (safeThis != nullptr)
                                 done (result);
                         });
}

// Every menu of the editor opens as its child (the menu look's
// getParentComponentForMenuOptions): a plug-in menu, a combo box's list, a sub-menu, the
// learn menu. The framework's menu callback owns each menu window and deletes it after the
// window's modal state has ended, later, on the message thread. A menu window must not be
// deleted here, nor outlive the editor as its child: each is hidden, taken out of its modal
// state (its callbacks then get 0 and find their editor or combo box gone) and detached.
void KovardeloAudioProcessorEditor::closeMenus()
{
    // Counts down because removing a child shifts the indices of the ones after it.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);

        // The three permanent children stay; every other child is treated as a menu window.
        if (child == mainPanel.get() || child == resizeCorner.get() || child == learnClickCatcher.get())
            continue;

        child->exitModalState (0);
        child->setVisible (false);
        removeChildComponent (child);
    }
}

// A host may close the editor, or destroy the window it is in, while a mouse button drags
// one of its controls. The window system then hands the release to a window that is not the
// framework's, so the framework's mouse source and its modifier keys would keep the button
// down for good: the next editor's first press would read as a move of that drag and do
// nothing. The drag is ended here as its release would end it, through the window the editor
// is still in (or, once that is gone, a stand-in window: see KoEditorWindowWatch), while the
// dragged control still exists (a dragged knob ends its change gesture). A button held down
// is let go first: the user never released it over the button, so it must not act (a button
// clicks on the release of a press it still shows as down).
void KovardeloAudioProcessorEditor::endDrags (juce::ComponentPeer* peer)
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* dragged = source.getComponentUnderMouse();

        // Only sources that are dragging over this editor or one of its descendants are handled.
        if (! source.isDragging() || dragged == nullptr || ! (dragged == this || isParentOf (dragged)))
            continue;

        if (auto* button = dynamic_cast<juce::Button*> (dragged))
            button->setState (juce::Button::buttonNormal);

        // Mouse buttons are cleared from the global modifiers, so the event below reads as a
        // release.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

        // Without a peer, the button's state and the modifiers are still reset, but no release
        // event is sent.
        if (peer != nullptr)
            peer->handleMouseEvent (source.getType(), peer->globalToLocal (source.getScreenPosition()),
                                    juce::ModifierKeys::currentModifiers, source.getCurrentPressure(),
                                    source.getCurrentOrientation(), juce::Time::currentTimeMillis(), {}, source.getIndex());
    }
}

void KovardeloAudioProcessorEditor::runFileDialog (const FileDialog& dialog, std::function<void (const juce::File&)> done)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    int flags = 0;

    switch (dialog.kind)
    {
        // Only save dialogs warn about overwriting; choosing a folder uses open mode with
        // directories selectable.
        case FileDialog::Kind::saveFile:     flags = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting; break;
        case FileDialog::Kind::openFile:     flags = Flags::openMode | Flags::canSelectFiles; break;
        case FileDialog::Kind::chooseFolder: flags = Flags::openMode | Flags::canSelectDirectories; break;
    }

    dialogs.chooseFile (flags, dialog.title, dialog.start, dialog.pattern, std::move (done));
}

void KovardeloAudioProcessorEditor::askToReplace (const juce::File& file, std::function<void (bool)> done)
{
    dialogs.askToReplace (file, std::move (done));
}

void KovardeloAudioProcessorEditor::openExternally (const juce::String& pathOrUrl)
{
    // Only absolute paths and https URLs are passed on; anything else is dropped without a
    // message.
    if (! juce::File::isAbsolutePath (pathOrUrl) && ! pathOrUrl.startsWith ("https://"))
        return;

    KoPlatform::openExternally (pathOrUrl.toStdString());
}
