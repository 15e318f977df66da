set(KO_ENGINE_SOURCES
    engine/KoCustomScaleHandler.cpp
    engine/KoVARDE_Clocks.cpp
    engine/KoVARDE_LfoHandler.cpp
    engine/KoVARDE_LfoRates.cpp
    engine/KoVARDE_RowPosition.cpp
    engine/KoVARDE_SeqEngine.cpp
    engine/KoVARDE_SeqUnit.cpp)
