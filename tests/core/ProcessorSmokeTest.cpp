/*
 * Builds one processor under a JUCE GUI initialiser and checks its reported name.
 */
#include <gtest/gtest.h>
#include "core/KovardeloAudioProcessor.h"

TEST (Processor, ReportsItsName)
{
    juce::ScopedJuceInitialiser_GUI gui;
    KovardeloAudioProcessor p;
    EXPECT_EQ (p.getName(), "KO-VARDELO");
}
