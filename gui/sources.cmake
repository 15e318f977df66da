# The editor: window, panel base, palettes, shared styles and ticker, main panel; panels in
# gui/panels, menus in gui/menus.
set(KO_GUI_SOURCES
    gui/KovardeloAudioProcessorEditor.cpp
    gui/KoEditorDialogs.cpp
    gui/KoUiTicker.cpp
    gui/KoVARDELO_Palette.cpp
    gui/KoVARDELO_StyleSet.cpp
    gui/KoVARDELO_GuiCommon.cpp
    gui/KoSteppedSlider.cpp
    gui/KoSelectorSlider.cpp
    gui/KoLearnClickCatcher.cpp
    gui/KoVARDELO_ComboBox_MenuItemHandler.cpp
    gui/KoVARDELO_GuiMain.cpp
    gui/panels/KoVARDELO_ModePanel_VARDELO.cpp
    gui/panels/KoVARDELO_SnapshotButton.cpp
    gui/panels/KoVARDELO_Row1PanelMain.cpp
    gui/panels/KoVARDELO_GeneralRowPanel.cpp
    gui/panels/KoVARDELO_LfoPanel.cpp
    gui/panels/KoVARDELO_SeqRowSettingsPanel.cpp
    gui/panels/KoVARDELO_MidiSettingPanel.cpp)

# The tabs' panels: SEQ settings, target panels, LFO units and the MIDI tab.
list(APPEND KO_GUI_SOURCES
    gui/KoVARDELO_PanelWidgets.cpp
    gui/panels/MidiTranspPanel.cpp
    gui/panels/MidiReTriggerPanel.cpp
    gui/panels/KoVARDELO_LfoTargetParamSelectButton.cpp
    gui/panels/KoVARDELO_TargetParamPanel.cpp
    gui/panels/KoVARDELO_RootScalePanel.cpp
    gui/panels/KoVARDELO_CustomScalePanel.cpp
    gui/panels/KoVARDELO_SeqRowSettingPanelUnit.cpp
    gui/panels/KoVARDELO_KnobWithParamLabelUnit.cpp
    gui/panels/KoVARDELO_LfoUnit.cpp)

# The row panels: step knob units, row-1 step strip, value rows, row controls.
list(APPEND KO_GUI_SOURCES
    gui/panels/KoVARDELO_GuiElement_KnobUnit.cpp
    gui/panels/KoVARDELO_GuiElement_MultiButton.cpp
    gui/panels/KoHiddenKnobBox.cpp
    gui/panels/GuiElement_NumbBox.cpp
    gui/panels/KoVARDELO_GuiElement_RndRstButton.cpp
    gui/panels/KoVARDELO_GuiElement_Row1_StepBehaveUnit.cpp
    gui/panels/KoVARDELO_KnobUnitAndStepBehaveUnit.cpp
    gui/panels/KoVARDELO_GuiElement_Row1Unit.cpp
    gui/panels/KoVARDELO_GuiElement_RowKnobs.cpp
    gui/panels/KoVARDELO_SeqDirPanel.cpp
    gui/panels/KoVARDELO_PanelMenu.cpp
    gui/panels/KoVARDELO_RowControlPanel.cpp)

# The editing tools' panels (set-all and randomize/reset), the plug-in menu and preset files.
list(APPEND KO_GUI_SOURCES
    gui/panels/KoVARDELO_SetAllKnobsButtons.cpp
    gui/panels/KoVARDELO_SetAllVeloGateProbPanel.cpp
    gui/panels/KoVARDELO_SetAllVeloGateProb_TargetParamSelectButton.cpp
    gui/panels/GuiElement_SetAllNumbBox.cpp
    gui/panels/KoVARDELO_Row1_RndRstPanel.cpp
    gui/panels/KoVARDELO_RowControlPanel_RndRstButton.cpp
    gui/panels/KoVARDELO_GeneralRow_RndRstButtonsPanel.cpp
    gui/menus/KoVARDELO_PluginMenuPresetHandler.cpp
    gui/menus/KoPresetFiles.cpp)
