#pragma once

// The plug-in file of each format built here, for tests run once per format: the VST 2
// library, the VST3 bundle and (on Linux) the LV2 bundle, as ko_use_every_format names them.

#include "common/KoTestPlatform.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <iterator>
#include <string>
#include <vector>

inline const char* const koPluginFiles[] = {
    KO_PLUGIN_PATH,
    KO_VST3_PATH,
#ifdef KO_LV2_PATH
    KO_LV2_PATH,
#endif
};

/** The plug-in files whose editors the real-window tests click: every format on Linux; under
    wine the VST 2 only. There, through the VST3 hosting's deeper nest of windows, clicks were
    lost or a right click arrived as a left one while other programs kept the machine busy
    (never on a quiet machine); the VST3's editor still opens, draws and closes under wine. */
inline std::vector<const char*> koClickedPluginFiles()
{
    if (koTestsUnderWine)
        return { KO_PLUGIN_PATH };

    return { std::begin (koPluginFiles), std::end (koPluginFiles) };
}

/** A parameterised test's name for its plug-in file: "so", "vst3" or "lv2". */
inline std::string koPluginFormatName (const testing::TestParamInfo<const char*>& info)
{
    return juce::File (info.param).getFileExtension().substring (1).toStdString();
}
