# Style classes, the typeface lookup and the embedded resources they draw with.
set(KO_LOOKANDFEEL_SOURCES
    lookandfeel/KoVARDELO_CLAF_Common.cpp
    lookandfeel/KoEmbeddedTypefaces.cpp
    lookandfeel/KoFallbackTypeface.cpp
    platform/KoInstalledFonts.cpp
    lookandfeel/KoGdiFontData.cpp
    lookandfeel/KoCffOutlines.cpp
    lookandfeel/KoStyleDrawing.cpp
    lookandfeel/KoCLAF_PopupMenuStyles.cpp
    lookandfeel/KoCLAF_EditorLook.cpp
    lookandfeel/KoCLAF_TabStyles.cpp
    lookandfeel/KoCLAF_LabelStyles.cpp
    lookandfeel/KoCLAF_KnobStyles.cpp
    lookandfeel/KoCLAF_SliderStyles.cpp
    lookandfeel/KoCLAF_PanelButtonStyles.cpp
    lookandfeel/KoCLAF_ToggleStyles.cpp
    lookandfeel/KoCLAF_IconButtonStyles.cpp
    lookandfeel/KoCLAF_ActionButtonStyles.cpp
    resources/KoArrowTypefaces.cpp
    resources/KoIconOutlines.cpp)

# The embedded fonts, generated at build time (target ko_embedded_fonts).
include(${CMAKE_CURRENT_LIST_DIR}/../resources/fonts/fonts.cmake)
