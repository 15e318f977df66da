/*
 * A test processor that joins juce::AudioProcessor to KoParamBase, so parameter and attachment
 * tests run against the real parameter layer without any audio work. The constructor sizes the
 * change log and then has KoParamBase create the parameters on this processor. From then on, every
 * parameterChanged call both logs the change and acts as the trigger reset. KoHostSpy is
 * registered separately as an AudioProcessorListener, so a test can tell writes that reach the
 * host apart from writes that only reach the processor.
 */
#pragma once

#include "core/KoParamBase.h"
#include "common/KoTestMessageLoop.h"

#include <functional>
#include <vector>

/** A bare processor on the parameter layer, built the way the plug-in's processor builds
    it. It records every parameter change and, like the plug-in, sets a row-1 trigger
    back to 0 when it becomes 1. Recording does not allocate until 8192 changes. */
class KoParamTestProcessor : public juce::AudioProcessor,
                             public KoParamBase
{
public:
    struct Change
    {
        juce::String id;
        float plainValue;
    };

    KoParamTestProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        /* Reserved before createParameters, so the capacity check in parameterChanged caps the log
           at 8192 entries and push_back never reallocates. */
        changes.reserve (8192);
        createParameters (*this);
    }

    ~KoParamTestProcessor() override { releaseValueTreeState(); }

    void parameterChanged (const juce::String& id, float plainValue) override
    {
        if (changes.size() < changes.capacity())
            changes.push_back ({ id, plainValue });

        /* The comparison is exact. The write of 0 re-enters parameterChanged, where it is logged
           but not reset again, so one trigger press leaves two entries, 1 and then 0. */
        if (plainValue == 1.0f && (id.startsWith ("rnd_seq1_") || id.startsWith ("rst_seq1_")))
            setParameterValueById (id, 0.0f);
    }

    /* The id must name a parameter in the tree; jassert checks this only in debug builds. */
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = getValueTreeState().getParameter (id);
        jassert (p != nullptr);
        return *p;
    }

    /* Maps the normalised value through the parameter's range, for example vardelo_row1_tp at 0.75
       on 0 to 24 gives 18. */
    float plainValue (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    /* Public so tests can clear it and read it directly. */
    std::vector<Change> changes;

    const juce::String getName() const override { return "test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** Records what the host would be told. */
struct KoHostSpy : public juce::AudioProcessorListener
{
    struct Change
    {
        int index;
        float value;
    };

    /* index is the parameter's position in the processor, and value is the normalised value the
       host would receive. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }

    /* True only when no value change, no gesture begin and no gesture end have arrived. */
    bool toldNothing() const { return changes.empty() && gestureBegins == 0 && gestureEnds == 0; }

    std::vector<Change> changes;
    int gestureBegins = 0, gestureEnds = 0;
};
