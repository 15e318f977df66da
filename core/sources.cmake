set(KO_CORE_SOURCES
    core/KovardeloAudioProcessor.cpp)
