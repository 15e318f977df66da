#include "core/KovardeloAudioProcessor.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include <cmath>

namespace
{
// Nearest whole number, halves away from zero.
int rounded (float v) noexcept { return (int) std::round (v); }
} // namespace

KovardeloAudioProcessor::KovardeloAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    const auto currentRate = (float) getSampleRate();
    sampleRate = currentRate > 0.0f ? currentRate : 44100.0f;

    outputMidi.ensureSize (outputReserveBytes);

    createValueTreeState (*this);
    engine = std::make_unique<KoVARDE_SeqEngine> (sampleRate, 120.0f);

    // Dispatches every parameter's default, so the engine starts from the defaults.
    createParameters();

    stopTimer (undoGroupingTimer);
    startTimer (transpositionTimer, 10);
    startTimer (learnedControllerTimer, 5);
}

KovardeloAudioProcessor::~KovardeloAudioProcessor()
{
    stopTimer (undoGroupingTimer);
    stopTimer (transpositionTimer);
    stopTimer (learnedControllerTimer);
    releaseValueTreeState();
    engine.reset();
}

//==============================================================================
void KovardeloAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    const auto rate = (float) newSampleRate;

    if (rate > 0.0f && rate != sampleRate)
    {
        sampleRate = rate;
        engine->setSampleRate (sampleRate);
    }
}

bool KovardeloAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* KovardeloAudioProcessor::createEditor()
{
    return new KovardeloAudioProcessorEditor (*this);
}

//==============================================================================
void KovardeloAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    const int n = buffer.getNumSamples();

    // All incoming MIDI is handled before the engine runs; none of it is passed through.
    if (! midi.isEmpty())
        handleIncomingMidi (midi, n);

    outputMidi.clear();

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    const bool playing = position.hasValue() && position->getIsPlaying();

    if (playing)
    {
        setMidiTransposeOnCopy (isMidiTransposeOn());

        // A missing, zero or broken tempo counts as 120 BPM, as it does in the engine.
        const double hostTempo = position->getBpm().orFallback (0.0);
        const float newTempo = (std::isfinite (hostTempo) && hostTempo > 0.0) ? (float) hostTempo : 120.0f;

        if (newTempo != tempo)
        {
            tempo = newTempo;
            engine->setTempo (tempo);
        }

        double ppq = position->getPpqPosition().orFallback (0.0);

        if (! std::isfinite (ppq))
            ppq = 0.0;

        for (int lfo = 0; lfo < 2; ++lfo)
        {
            if (engine->isLfoRateSynced (lfo))
            {
                const double x = (double) (sampleRate * 60.0f / tempo * engine->getLfoPhaseIncrement (lfo)) * ppq;

                if (std::isfinite (x))
                    engine->setLfoPhasePosition (lfo, (float) (x - std::floor (x)));
            }
        }

        // The fraction of a beat is taken from the full-precision position: as a 32-bit
        // float the song position loses whole samples of resolution within minutes.
        const double fraction = ppq - std::floor (ppq);

        if (ppq != 0.0)
            engine->syncTempoClockToPpq ((float) fraction);

        if (ppq >= 0.0 && fraction < 0.1)
            startedOnBeat = true;

        stopHandled = false;
        burstSent = false;
        stopCountdown = 50;
    }
    else if (! stopHandled)
    {
        engine->resetOnStop();
        const auto currentRate = (float) getSampleRate();

        if (currentRate > 0.0f && currentRate != sampleRate)
        {
            sampleRate = currentRate;
            engine->setSampleRate (sampleRate);
        }

        stopHandled = true;
        startedOnBeat = false;
    }

    if (! burstSent)
    {
        engine->setBaseNote ((float) getBaseMidiNote());

        engine->processSamples (outputMidi, n, playing, startedOnBeat);

        if (! playing && --stopCountdown <= 0)
        {
            if (n >= 128)
                generate (outputMidi);

            burstSent = true;
        }
    }

    // The block's output replaces the input; the two buffers trade their storage.
    midi.swapWith (outputMidi);
}

void KovardeloAudioProcessor::handleIncomingMidi (const juce::MidiBuffer&, int) noexcept
{
    // Incoming events are consumed here; none reaches the output.
}

//==============================================================================
void KovardeloAudioProcessor::parameterChanged (const juce::String& id, float v)
{
    if (id == "vardelo_row2_rndrange")
    {
        randomRange2.store (v, std::memory_order_relaxed);
    }
    else if (id == "vardelo_row3_rndrange")
    {
        randomRange3.store (v, std::memory_order_relaxed);
    }
    else if (id == "vardelo_midichlock")
    {
        setChannelLock (v > 0.0f);
    }
    else
    {
        engine->handleParameterChange (id, v);

        if (id == "vardelo_row1_knobrange")
            knobRangeOctaves.store ((int) v + 1, std::memory_order_relaxed);
        else if (id == "vardelo_row1_root")
            setRootNoteValue (rounded (v));
        else if (id == "vardelo_row1_scale")
            setScaleValue (rounded (v));
    }

    restartUndoGroupingTimer();
}

void KovardeloAudioProcessor::restartUndoGroupingTimer() noexcept
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        startTimer (undoGroupingTimer, 50);
    else
        undoRestartRequested.store (true, std::memory_order_relaxed);
}

void KovardeloAudioProcessor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case undoGroupingTimer:
            getUndoManager().beginNewTransaction();
            break;

        case transpositionTimer:
            if (undoRestartRequested.exchange (false, std::memory_order_relaxed))
                startTimer (undoGroupingTimer, 50);
            break;

        case learnedControllerTimer:
        default:
            break;
    }
}

//==============================================================================
void KovardeloAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void KovardeloAudioProcessor::setStateInformation (const void*, int)
{
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KovardeloAudioProcessor();
}
