#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KovardeloAudioProcessor;

class KovardeloAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit KovardeloAudioProcessorEditor (KovardeloAudioProcessor&);
    void paint (juce::Graphics&) override;
};
