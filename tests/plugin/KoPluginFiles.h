#pragma once

// The plug-in file of each format built here, for tests run once per format: the VST 2
// library, the VST3 bundle and (on Linux) the LV2 bundle, as ko_use_every_format names them.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

inline const char* const koPluginFiles[] = {
    KO_PLUGIN_PATH,
    KO_VST3_PATH,
#ifdef KO_LV2_PATH
    KO_LV2_PATH,
#endif
};

/** A parameterised test's name for its plug-in file: "so", "vst3" or "lv2". */
inline std::string koPluginFormatName (const testing::TestParamInfo<const char*>& info)
{
    return juce::File (info.param).getFileExtension().substring (1).toStdString();
}
