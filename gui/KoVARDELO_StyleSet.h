#pragma once

#include "lookandfeel/KoLookAndFeel.h"

// One instance of each style class the panels apply to their widgets, shared by every panel
// of every open editor, and the editor-wide look. The styles keep no per-panel state beyond
// constant colours, so one set serves all panels; it is created with the first panel or
// editor (through juce::SharedResourcePointer) and destroyed after the last one is gone.
//
// While the set exists, the editor-wide look is the framework's default look-and-feel for
// the process, with "Robot Bold" as the default sans-serif typeface; when the set goes, the
// default returns to the framework's own. Two editors open in one host therefore keep the
// plug-in's look until both have closed, whichever closes first.
//
// A panel that colours a style object from its palette keeps a style instance of its own
// for that, so that panels in different themes never share a themed style object.
struct KoVARDELO_StyleSet
{
    KoVARDELO_StyleSet();
    ~KoVARDELO_StyleSet();

    KOVARDELO_CustomLookAndFeel editorLook;

    // Styles that panels apply to widgets.
    KoVARDELO_CLAF_Knob4 knob4;
    KOVARDELO_LookAndFeel_NumbBox numbBox;
    KoVARDELO_CLAF_NoteDispLabel2 noteDispLabel2;
    KoVARDELO_CLAF_DispLabel dispLabel;
    KoVARDELO_StepLed stepLed;
    KoVARDELO_CLAF_RndRstButton rndRstButton;
    KoVARDELO_CLAF_OctSlider octSlider;
    KoVARDELO_CLAF_StepOnOff2 stepOnOff2;
    KoVARDELO_CLAF_SeqDirSlider seqDirSlider;
    KoVARDELO_CLAF_PanelButton panelButton;
    KoVARDELO_CLAF_FlatComboBox flatComboBox;
    KoVARDELO_CLAF_FlatDispLabel flatDispLabel;
    KoVARDELO_CLAF_LfoKnob2 lfoKnob2;
    KoVARDELO_CLAF_LfoRateSyncButton lfoRateSyncButton;
    KoVARDELO_CLAF_CtrlSlider ctrlSlider;
    KoVARDELO_CLAF_LfoDepthKnob lfoDepthKnob;
    KoVARDELO_CLAF_SimpleNameLabel simpleNameLabel;
    KoVARDELO_PanelLabel panelLabel;
    KoVARDELO_ParamNameLabel paramNameLabel;
    KoVARDELO_CLAF_SetAllKnobButton setAllKnobButton;
    KoVARDELO_CLAF_OutputMinMaxLabel outputMinMaxLabel;
    KoVARDELO_CLAF_FlatNormalKnob flatNormalKnob;
    KoCLAF_CompanyLabel companyLabel;
    KoVARDELO_CLAF_MenuButton menuButton;
    KoVARDELO_CLAF_NumbBox2 numbBox2;
    KoCLAF_UndoRedoButton undoRedoButton;
    KoCLAF_OutlinedComboBox outlinedComboBox;
    KoVARDELO_CLAF_TieMuteButton tieMuteButton;
    KoCLAF_PresetNameLabel presetNameLabel;
    KoCLAF_MidiPanicButton midiPanicButton;
    KoVARDELO_CLAF_FlatButton2 flatButton2;
    KoVARDELO_CLAF_FlatComboBox2 flatComboBox2;
    KoVARDELO_CLAF_PanelRndRstButton panelRndRstButton;
    KoVARDELO_CLAF_SlaveButton slaveButton;
    KoVARDELO_CLAF_ReTrigButton reTrigButton;
    KoVARDELO_MidiTranspLabel midiTranspLabel;
    KoCLAF_CircleButton circleButton;
    KoCLAF_CopyPastePushButton copyPastePushButton;
    KoVARDELO_CLAF_PolarityButton polarityButton;
    KoVARDELO_CLAF_BaseMidiNoteLabel baseMidiNoteLabel;
    KoCLAF_MidiMuteButton midiMuteButton;
    KoCLAF_CustomKeyCompKeyButton customKeyCompKeyButton;
    KoCLAF_MidiLockButton midiLockButton;

    // Styles that no widget uses; kept so the whole family stays built and drawable.
    KoVARDELO_CLAF_FlatButton flatButton;
    KoVARDELO_CLAF_ClickButton clickButton;
    KoVARDELO_CLAF_TabButton tabButton;
    CustomLookAndFeel_KoComboBox koComboBox;
    KoVARDELO_CLAF_FlatTabButton flatTabButton;
    KoVARDELO_CLAF_PowerButton powerButton;
    KoVARDELO_CLAF_KnobWithNameLabel knobWithNameLabel;
    KoCLAF_FlatOutlinedButton flatOutlinedButton;
    KoCLAF_AlertWindow alertWindow;
    koCLAF_OnOffSwitch onOffSwitch;
    KoCLAF_SaveButton saveButton;

    JUCE_DECLARE_NON_COPYABLE (KoVARDELO_StyleSet)
};
