#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "KoMidiLearnHandler.h"
#include "KoParamRegistry.h"
#include "KoParamTexts.h"
#include "KoPluginState.h"
#include "engine/KoParameterReadings.h"
#include "engine/KoRelaxed.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class KoVARDE_SeqEngine;

/** The parameter layer under the audio processor.

    It creates the parameters of KoParamRegistry in the processor's value-tree state, in
    index order, listens to every one of them and offers reads and writes by index or by
    identifier. Every change, whatever its source, ends in parameterChanged(), which the
    processor implements.

    Writes made through this class are the system's own: they run the parameter's
    listeners (the processor's routing and every control bound with the KoParamAttachments
    classes) and do not tell the host. Controls tell the host of the user's changes.

    Life cycle, driven by the processor's constructor:
      1. this base is constructed (undo manager, registry);
      2. createParameters (processor, engine) once the processor base and the engine exist:
         creates all parameters and the tree that holds them, and calls
         parameterChanged (id, plain default) once for each, in index order;
      3. releaseValueTreeState() in the processor's destructor, before what its
         parameterChanged() touches goes.

    Threads: writes may come from the message thread or the audio thread (host
    automation); nothing here allocates or locks on a write. Creation and destruction
    may happen on any thread: nothing of the tree runs on the message thread meanwhile.
*/
class KoParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public KoMidiLearnHandler
{
public:
    ~KoParamBase() override;

    /** Creates all parameters and the processor's parameter tree that holds them, with this
        layer's undo manager (see above). Call once. Each parameter shows its values to the
        host as KoParamTexts makes them, reading the settings they depend on from the engine
        (which must outlive the parameters' use; without one, from the defaults), and reads
        the texts a host hands back the same way: text that reads as no value leaves the
        parameter's value as it is.

        The framework gives the tree a message-thread timer of its own, which copies the
        parameters' values into the tree; here it does nothing and is stopped as the tree is
        made, and the values are copied when an undo step ends (beginNewUndoTransaction).
        So nothing of the tree runs on the message thread while the owner is built or
        destroyed on another thread. */
    void createParameters (juce::AudioProcessor& processor, const KoVARDE_SeqEngine* engine = nullptr);

    /** Destroys the parameter tree, after which no listener is called and the writes of
        this class do nothing. The processor calls this first in its destructor, before it
        tears down what its parameterChanged() touches; the parameters must not be written
        by anyone after it. */
    void releaseValueTreeState();

    /** Normalised value of a parameter; 0 for an index outside the table. */
    float getParameterValue (int index) const;

    /** Sets a parameter's normalised value as a system write: the value is snapped and
        limited by the parameter's range, the listeners run when the plain value changes,
        and the host is not told. An index outside the table or a value that is not a
        finite number changes nothing. */
    void setParameterValue (int index, float normalisedValue);

    /** The same by identifier; an identifier that names no parameter changes nothing. */
    void setParameterValueById (const juce::String& id, float normalisedValue);

    /** Normalised default of a parameter; 0 for an index outside the table. */
    float getParameterDefault (int index) const;

    /** The parameter tree, for the editor's attachments. Valid after createParameters(). */
    juce::AudioProcessorValueTreeState& getValueTreeState();

    /** True when "vardelo_midi_miditransp" has a normalised value above 0. The processor
        asks in every block in which the host plays, so the value is read as the parameter
        stores it: a 0 to 1 switch, whose plain value is its normalised one. */
    bool isMidiTransposeOn() const noexcept
    {
        return midiTransposeParameter != nullptr && koOnAboveZero (midiTransposeParameter->get());
    }

    /** Sets the twelve custom-scale keys from text such as "1_0_1_0_1_1_0_1_0_1_0_1":
        token m - 1 goes to key m, a missing token counts as 0, and values are limited to
        the keys' range of 0 to 1. */
    void setCustomScaleKeysFromString (const juce::String& keys);

    /** Parameter identifiers in index order. */
    const juce::StringArray& getParameterIds() const noexcept { return registry.getIds(); }

    const KoParamRegistry& getRegistry() const noexcept { return registry; }
    /** The parameters' texts; valid after createParameters(). */
    const KoParamTexts& getTexts() const noexcept         { return *texts; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The parameter at an index, or nullptr when there is none. */
    juce::RangedAudioParameter* getParameter (int index) const noexcept;

    //==============================================================================
    // Snapshots: eight copies of the 176 step parameters, normalised. Column
    // 16 * f + (n - 1) holds field f of step n: row 1's note, octave, velocity, gate,
    // probability, tie and mute, then row 2's value and on/off, then row 3's.
    static constexpr int numSnapshots = 8;
    static constexpr int snapshotSize = 176;

    /** The snapshot side of every parameter change: selecting a snapshot applies it, and
        a step change is mirrored into the current snapshot. Any thread. */
    void handleSnapshotParameter (const juce::String& id, float plainValue);

    /** Writes one column of the current snapshot from a plain value. */
    void setSnapshotCell (int column, float plainValue) noexcept;

    /** Writes the current snapshot into the 176 step parameters (once ready). */
    void applySnapshot();

    /** Copies snapshot `from` onto snapshot `to` and applies it when `to` is current.
        Indices outside 0 to 7 change nothing. */
    void copySnapshot (int from, int to);

    float getSnapshotValue (int snapshot, int column) const noexcept;
    int getCurrentSnapshot() const noexcept            { return currentSnapshot; }
    const juce::StringArray& getSnapshotParamIds() const noexcept;

    /** The snapshot container "snapshot_main" with the current snapshot arrays. */
    std::unique_ptr<juce::XmlElement> createSnapshotXml();

    /** Fills the eight snapshot arrays from a container's children, by position; a
        missing child or attribute reads as 0. */
    void loadSnapshots (const KoStateElement& container);

    /** Set at the end of the processor's construction: selecting and applying
        snapshots work from then on. */
    void setReady (bool isReady) noexcept              { ready = isReady; }
    bool isReady() const noexcept                      { return ready; }

    //==============================================================================
    // Undo and redo of parameter changes, grouped into steps by beginNewUndoTransaction().

    /** Starts a new, unnamed undo step. Parameter values still waiting to be copied into
        the state tree are copied first, so they belong to the step that just ended. */
    void beginNewUndoTransaction();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    //==============================================================================
    /** A row-1 randomize (mode 0) or reset (mode 1) trigger of field k (0 note ... 6 mute)
        fired: rewrites the field on all 16 steps, then sets the trigger back to 0. */
    void randomizeRow1FieldFromTrigger (int mode, int field);

    /** Sets the parameters with indices 3 to 231 to their defaults. */
    void initializeAllParameters();

    /** Seeds the triggers' random generator; for tests, which need repeatable draws. The
        triggers reseed it randomly at every press unless this was called. */
    void setTriggerRandomSeed (juce::int64 seed);

protected:
    KoParamBase();

    /** While set, selecting a snapshot makes it current without applying it (used while
        a state is restored). */
    void setSnapshotApplySuppressed (bool b) noexcept  { snapshotApplySuppressed = b; }

    /** Stores the step parameters' present values into the current snapshot. */
    void storeStepParametersInCurrentSnapshot();

private:
    static void initSnapshotDefaults (std::array<KoRelaxed<float>, snapshotSize>& snapshot);
    int snapshotColumnToParameterIndex (int column) const noexcept;
    static bool writeValue (juce::RangedAudioParameter* parameter, float normalisedValue);

    // Declared before the tree, which refers to it, so that it outlives the tree.
    juce::UndoManager undoManager;
    KoParamRegistry registry;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterTree;

    std::vector<juce::RangedAudioParameter*> parameters; // index order, built once
    std::unique_ptr<KoParamTexts> texts;
    const juce::AudioParameterFloat* midiTransposeParameter = nullptr;

    // Snapshot store.
    std::array<std::array<KoRelaxed<float>, snapshotSize>, numSnapshots> snapshots;
    KoRelaxed<int> currentSnapshot { 0 };
    std::atomic<bool> ready { false };
    std::atomic<bool> snapshotApplySuppressed { false };

    // Row-1 triggers.
    std::atomic<bool> triggerBusy { false };
    juce::Random triggerRandom { 1 };
    bool triggerSeedFixed = false;

    JUCE_DECLARE_NON_COPYABLE (KoParamBase)
};
