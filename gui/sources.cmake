set(KO_GUI_SOURCES
    gui/KovardeloAudioProcessorEditor.cpp)
