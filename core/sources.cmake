set(KO_CORE_SOURCES
    core/KovardeloAudioProcessor.cpp
    core/KoPluginStateHandler.cpp
    core/KoPluginState.cpp
    core/KoMidiLearnHandler.cpp
    core/KoParamAttachments.cpp
    core/KoParamBase.cpp
    core/KoParamRegistry.cpp)
