#include "KoParamBase.h"

#include <cmath>

namespace
{
    // The host's parameter version hint; all parameters exist since the first version.
    constexpr int parameterVersionHint = 1;

    const juce::Identifier stateTreeType { "KO-VARDE" };
}

KoParamBase::KoParamBase()
{
    undoManager.clearUndoHistory();
}

KoParamBase::~KoParamBase()
{
    releaseValueTreeState();
}

void KoParamBase::createValueTreeState (juce::AudioProcessor& processor)
{
    jassert (parameterTree == nullptr);

    if (parameterTree == nullptr)
        parameterTree = std::make_unique<juce::AudioProcessorValueTreeState> (processor, &undoManager);
}

void KoParamBase::createParameters()
{
    jassert (parameterTree != nullptr && parameters.empty());

    if (parameterTree == nullptr || ! parameters.empty())
        return;

    const int count = registry.getNumParameters();
    parameterIds.clearQuick();
    parameterIds.ensureStorageAllocated (count);
    parameters.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const auto id = registry.getId (i);
        const auto plainDefault = registry.getDefaultValue (i);

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (registry.getLabel (i));

        auto* parameter = parameterTree->createAndAddParameter (
            std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { id, parameterVersionHint },
                                                                           registry.getName (i),
                                                                           registry.getRange (i),
                                                                           plainDefault,
                                                                           std::move (attributes)));
        jassert (parameter != nullptr); // identifiers are unique
        parameters.push_back (parameter);

        parameterTree->addParameterListener (id, this);
        parameterIds.add (id);
        addLearnableId (id);

        parameterChanged (id, plainDefault);
    }

    parameterTree->state = juce::ValueTree (stateTreeType);
}

void KoParamBase::releaseValueTreeState()
{
    // The parameters themselves belong to the processor and outlive the tree; forget them
    // so that later writes through this class do nothing.
    parameters.clear();
    parameterTree.reset();
}

juce::RangedAudioParameter* KoParamBase::getParameter (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index] : nullptr;
}

float KoParamBase::getParameterValue (int index) const
{
    if (auto* parameter = getParameter (index))
        return parameter->getValue();

    return 0.0f;
}

bool KoParamBase::writeValue (juce::RangedAudioParameter* parameter, float normalisedValue)
{
    if (parameter == nullptr || ! std::isfinite (normalisedValue))
        return false;

    // The parameter snaps and limits the value and calls its listeners only when the
    // plain value changes; the host is not notified.
    parameter->setValue (normalisedValue);
    return true;
}

void KoParamBase::setParameterValue (int index, float normalisedValue)
{
    writeValue (getParameter (index), normalisedValue);
}

void KoParamBase::setParameterValueById (const juce::String& id, float normalisedValue)
{
    if (parameterTree != nullptr)
        writeValue (parameterTree->getParameter (id), normalisedValue);
}

float KoParamBase::getParameterDefault (int index) const
{
    return juce::isPositiveAndBelow (index, registry.getNumParameters())
               ? registry.getRange (index).convertTo0to1 (registry.getDefaultValue (index))
               : 0.0f;
}

juce::AudioProcessorValueTreeState& KoParamBase::getValueTreeState()
{
    jassert (parameterTree != nullptr);
    return *parameterTree;
}

bool KoParamBase::isMidiTransposeOn() const
{
    return getParameterValue (KoParamIndex::midiTranspose) > 0.0f;
}

void KoParamBase::setCustomScaleKeysFromString (const juce::String& keys)
{
    juce::StringArray tokens;
    tokens.addTokens (keys, "_", "\"");

    for (int m = 1; m <= 12; ++m)
        setParameterValue (KoParamIndex::customScaleKeyBase + m, tokens[m - 1].getFloatValue());
}
