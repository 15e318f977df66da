#include "core/KovardeloAudioProcessor.h"
#include "core/KoPluginState.h"
#include "engine/KoMessageThread.h"
#include "engine/KoParameterReadings.h"
#include "gui/KovardeloAudioProcessorEditor.h"

#include <cmath>

KovardeloAudioProcessor::KovardeloAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      KoMessageMultiTimer ({ undoGroupingTimer, transpositionTimer, learnedControllerTimer })
{
    // A host may build this on any thread while the framework's message thread runs timers:
    // everything is built first, and the message-thread work starts last.
    KoMessageThread::noteIfCurrent();

    const auto currentRate = (float) getSampleRate();
    sampleRate = currentRate > 0.0f ? currentRate : 44100.0f;

    outputMidi.ensureSize (outputReserveBytes);

    // Nothing here waits for the message thread, which may be a thread that waits for this
    // one (a host's GUI thread that blocks on its loader, or no thread at all while another
    // instance is built). Dispatches every parameter's default, so the engine starts from
    // the defaults.
    engine = std::make_unique<KoVARDE_SeqEngine> (sampleRate, 120.0f);
    createParameters (*this, engine.get());

    loadSettings();
    loadMidiTable();

    // The timers run only while they have work: the grouping timer after a change, the
    // others while the audio thread hands over notes and controllers, which the engine's
    // poll notices (nothing on the audio thread may start a timer). The defaults' dispatch
    // above asked for the grouping timer through the poll, which is not wanted.
    undoRestartRequested.store (false, std::memory_order_relaxed);
    engine->addMessageThreadPoll ([this] { serveAudioThreadHandOvers(); });
    setReady (true);

    engine->startPublishing();
    startMessageThreadWork();
    startTableRetries();
}

KovardeloAudioProcessor::~KovardeloAudioProcessor()
{
    // A host may delete this on any thread while the message thread runs (the framework's
    // LV2 wrapper does so without the message manager's lock). First no message-thread work
    // of this instance starts any more, and what of it runs on the message thread now is
    // finished, without waiting for the message thread's event loop; then everything goes.
    closeTimers();
    engine->stopPublishing();
    stopMessageThreadWork();
    stopLearnTimers();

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

    const auto position = readPlayPosition (n);
    const bool playing = position.hasValue() && position->getIsPlaying();

    if (playing)
    {
        setMidiTransposeOnCopy (isMidiTransposeOn());

        // A missing, zero or broken tempo counts as 120 BPM, as it does in the engine.
        const double hostTempo = position->getBpm().orFallback (0.0);

        if (hostTempo != lastHostTempo)
        {
            lastHostTempo = hostTempo;
            const float newTempo = (std::isfinite (hostTempo) && hostTempo > 0.0) ? (float) hostTempo : 120.0f;

            if (newTempo != tempo)
            {
                tempo = newTempo;
                engine->setTempo (tempo);
            }
        }

        // The song position counts for synchronised LFOs, while the tempo clock may be pulled
        // to it (once per beat) and until a block has started on a beat.
        const bool lfoSynced = engine->isLfoRateSynced (0) || engine->isLfoRateSynced (1);
        const bool clockArmed = engine->getTempoClock().isArmed();

        if (lfoSynced || clockArmed || ! startedOnBeat)
        {
            double ppq = position->getPpqPosition().orFallback (0.0);

            if (! std::isfinite (ppq))
                ppq = 0.0;

            for (int lfo = 0; lfo < 2 && lfoSynced; ++lfo)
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
            const bool mayResync = clockArmed && ppq != 0.0;

            if (mayResync || ! startedOnBeat)
            {
                const double fraction = ppq - std::floor (ppq);

                if (mayResync)
                    engine->syncTempoClockToPpq ((float) fraction);

                if (ppq >= 0.0 && fraction < 0.1)
                    startedOnBeat = true;
            }
        }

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
        releaseHeldNotesPending = true;
    }

    // The engine's reset on stop makes the next step forget the notes it holds, so they are
    // ended here, before any step can run, whether the transport is still stopped or plays
    // again and whatever the block sizes were meanwhile.
    if (releaseHeldNotesPending && n > 0)
    {
        engine->releaseHeldNotes (outputMidi, 0);
        releaseHeldNotesPending = false;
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

    // The block's output replaces the input; the two buffers trade their storage. A host
    // keeps handing over the same buffer, so the two alternate, and one grows only when a
    // block makes more MIDI than the host's buffer was reserved for.
    midi.swapWith (outputMidi);
}

// The host's bypass (the VST3's bypass parameter, an LV2 host's "enabled" port, effSetBypass):
// no step plays, the notes still sounding end at once instead of hanging, and incoming MIDI
// passes through, as through any bypassed MIDI effect.
void KovardeloAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    outputMidi.clear();

    // The position is followed while bypassed, so an LV2's carried one stays in step.
    readPlayPosition (buffer.getNumSamples());

    if (buffer.getNumSamples() > 0)
        engine->releaseHeldNotes (outputMidi, 0);

    outputMidi.addEvents (midi, 0, -1, 0);
    midi.swapWith (outputMidi);
}

// The host's play position for this block. The framework's LV2 wrapper reports one only in
// the blocks where the host sent it, which the host may do only when the transport changes:
// there the last one sent is carried on. The other formats' hosts give it every block.
juce::Optional<juce::AudioPlayHead::PositionInfo> KovardeloAudioProcessor::readPlayPosition (int numSamples) noexcept
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    if (wrapperType == wrapperType_LV2)
        return carriedPosition.next (position, numSamples, getSampleRate());

    return position;
}

void KovardeloAudioProcessor::handleIncomingMidi (const juce::MidiBuffer& input, int numSamples) noexcept
{
    // Incoming events are consumed here; none reaches the output.
    midiInput.handleBlock (input, numSamples, *engine);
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
        setChannelLock (koOnAboveZero (v));
    }
    else
    {
        engine->handleParameterChange (id, v);

        if (id == "vardelo_row1_knobrange")
            knobRangeOctaves.store (koKnobRangeOctaves (v), std::memory_order_relaxed);
        else if (id == "vardelo_row1_root")
            setRootNoteValue (koRootNote (v));
        else if (id == "vardelo_row1_scale")
            setScaleValue (koWholePart (v));
    }

    // A trigger fires at the value its button reads as on; other parameters pass through
    // handleTrigger untouched.
    if (koOnAtOne (v))
        handleTrigger (id);

    handleSnapshotParameter (id, v);
    restartUndoGroupingTimer();
}

void KovardeloAudioProcessor::handleTrigger (const juce::String& id)
{
    // "rnd_seq1_<field>" randomizes and "rst_seq1_<field>" resets a row-1 field. Compared
    // in place: this runs on the audio thread under host automation.
    static const char* const fields[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };
    const bool randomize = id.startsWith ("rnd_seq1_");

    if (! randomize && ! id.startsWith ("rst_seq1_"))
        return;

    const auto word = id.getCharPointer() + 9;

    for (int field = 0; field < 7; ++field)
        if (word.compare (juce::CharPointer_ASCII (fields[field])) == 0)
            randomizeRow1FieldFromTrigger (randomize ? 0 : 1, field);
}

void KovardeloAudioProcessor::restartUndoGroupingTimer() noexcept
{
    // While the instance is built, on whatever thread, no timer starts.
    if (isReady() && KoMessageThread::isCurrent())
        KoMessageMultiTimer::startTimer (undoGroupingTimer, 50);
    else
        undoRestartRequested.store (true, std::memory_order_relaxed);
}

void KovardeloAudioProcessor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case undoGroupingTimer:
            // Later firings would begin the same new step again: the next change restarts it.
            beginNewUndoTransaction();
            KoMessageMultiTimer::stopTimer (undoGroupingTimer);
            break;

        case transpositionTimer:
            if (! hasTranspositionWork())
                KoMessageMultiTimer::stopTimer (transpositionTimer);

            if (undoRestartRequested.exchange (false, std::memory_order_relaxed))
                KoMessageMultiTimer::startTimer (undoGroupingTimer, 50);

            midiInput.applyPendingTransposition();
            break;

        case learnedControllerTimer:
            if (midiInput.getNumQueuedEvents() == 0)
                KoMessageMultiTimer::stopTimer (learnedControllerTimer);

            midiInput.applyLearnedControllers();
            break;

        default:
            break;
    }
}

bool KovardeloAudioProcessor::hasTranspositionWork() const noexcept
{
    return midiInput.getPendingTransposition() >= 0 || undoRestartRequested.load (std::memory_order_relaxed);
}

void KovardeloAudioProcessor::serveAudioThreadHandOvers()
{
    // What the audio thread handed over is served at once; the timer then keeps its rhythm
    // while more comes, and stops at its first firing that finds nothing.
    auto serve = [this] (int timerId, int intervalMs)
    {
        timerCallback (timerId);

        if (! KoMessageMultiTimer::isTimerRunning (timerId))
            KoMessageMultiTimer::startTimer (timerId, intervalMs);
    };

    if (hasTranspositionWork())
        serve (transpositionTimer, 10);

    if (midiInput.getNumQueuedEvents() > 0)
        serve (learnedControllerTimer, 5);
}

//==============================================================================
void KovardeloAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement element ("KOVARDELO");
    buildStateXml (element);
    koWriteStateChunk (element, destination);
}

void KovardeloAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto document = KoStateDocument::fromChunk (data, sizeInBytes))
        applyState (document->getRoot());
}

std::unique_ptr<juce::XmlElement> KovardeloAudioProcessor::getStateXml()
{
    auto element = std::make_unique<juce::XmlElement> ("KOVARDELO");
    buildStateXml (*element);
    return element;
}

void KovardeloAudioProcessor::buildStateXml (juce::XmlElement& element)
{
    // The version as a number: "1.4.2.3" reads as 1.4.
    element.setAttribute ("pluginVersion", koFormatStateNumber (versionText.getDoubleValue()));
    const auto preset = getPreset();
    element.setAttribute ("presetName", preset.name);
    element.setAttribute ("curPresetPath", preset.path);

    const auto& ids = getRegistry().getIdentifiers();

    for (int i = 0; i < (int) ids.size(); ++i)
    {
        const bool isTrigger = i >= KoParamIndex::firstTrigger;
        element.setAttribute (ids[(size_t) i], isTrigger ? juce::String ("0") : koFormatStateNumber ((double) getParameterValue (i)));
    }

    element.addChildElement (createSnapshotXml().release());
}

namespace
{
// Row of a speed parameter ("vardelo_row1_seqspd" ...), or -1.
int speedParameterRow (int index) noexcept
{
    for (int row = 0; row < 3; ++row)
        if (index == KoParamIndex::rowSpeed[row])
            return row;

    return -1;
}

bool isRow1OctaveParameter (int index) noexcept
{
    const int offset = index - KoParamIndex::firstRow1Step;
    return offset >= 0 && offset < 16 * KoParamIndex::row1FieldsPerStep && offset % KoParamIndex::row1FieldsPerStep == 1;
}
} // namespace

void KovardeloAudioProcessor::restoreParameter (int index, double version, float a)
{
    // States of versions before 1.1 stored octaves on another scale; before 1.19 the
    // speeds had four settings only.
    if (version < 1.1 && isRow1OctaveParameter (index))
        a = a < 0.34f ? 0.25f : (a < 0.67f ? 0.5f : 0.75f);

    const int speedRow = speedParameterRow (index);

    if (version < 1.19 && speedRow >= 0)
    {
        static constexpr float remapped[] = { 0.0f, 0.08333333333f, 0.16666666666f, 0.24999999999f };
        const int w = a < 0.2f ? 0 : (a < 0.4f ? 1 : (a < 0.6f ? 2 : 3));
        setParameterValue (index, remapped[w]);
        engine->setRowSpeedIndex (speedRow, w);
        return;
    }

    setParameterValue (index, a);
}

void KovardeloAudioProcessor::applyStateXml (const juce::XmlElement* element)
{
    if (element != nullptr)
        applyState (KoStateElement (*element));
}

void KovardeloAudioProcessor::applyState (const KoStateElement& element)
{
    if (! element.tag.equalsIgnoreCase ("KOVARDELO"))
        return;

    const auto& attributes = element.attributes;
    const bool firstRestore = isFirstRestore();
    setPreset (attributes.getString ("presetName", "Preset"), attributes.getString ("curPresetPath", {}));
    const double version = attributes.getNumber ("pluginVersion", 0.0);
    const auto valueOf = [&attributes] (const juce::String& id, float fallback) { return attributes.getFloat (id, fallback); };
    const auto& ids = getParameterIds();

    // Selecting a snapshot while the parameters are restored must not overwrite the step
    // values just restored with what the store held before; the snapshots are dealt with
    // once every parameter is in.
    setSnapshotApplySuppressed (true);

    for (int i = 0; i < ids.size(); ++i)
    {
        const auto& id = ids[i];

        if (i > KoParamIndex::customScaleKeyBase && i <= KoParamIndex::customScaleKeyBase + 12)
        {
            setParameterValue (i, valueOf (id, 1.0f));
        }
        else if (i == KoParamIndex::midiChannelLock)
        {
            if (firstRestore)
                setParameterValue (i, valueOf (id, 0.0f));
        }
        else if (i == KoParamIndex::midiChannel)   // kept while the channel is locked
        {
            if (! isChannelLocked() || firstRestore)
                setParameterValue (i, valueOf (id, 0.0f));
        }
        else
        {
            restoreParameter (i, version, valueOf (id, 0.0f));
        }
    }

    setSnapshotApplySuppressed (false);

    if (auto* container = element.getChildByName ("snapshot_main"))
    {
        loadSnapshots (*container);
        applySnapshot();
    }
    else
    {
        // No stored snapshots: the restored step values become the current snapshot.
        storeStepParametersInCurrentSnapshot();
    }

    setFirstRestore (false);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KovardeloAudioProcessor();
}
