#include "gui/KovardeloAudioProcessorEditor.h"
#include "core/KovardeloAudioProcessor.h"

KovardeloAudioProcessorEditor::KovardeloAudioProcessorEditor (KovardeloAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (1126, 684);
}

void KovardeloAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
