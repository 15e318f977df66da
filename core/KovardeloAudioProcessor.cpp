#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

KovardeloAudioProcessor::KovardeloAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

KovardeloAudioProcessor::~KovardeloAudioProcessor() = default;

void KovardeloAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* KovardeloAudioProcessor::createEditor()
{
    return new KovardeloAudioProcessorEditor (*this);
}

bool KovardeloAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KovardeloAudioProcessor();
}
