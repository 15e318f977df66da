#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "KoMidiLearnHandler.h"
#include "KoParamRegistry.h"

#include <memory>
#include <vector>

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
      2. createValueTreeState (processor) once the processor base exists;
      3. createParameters() once the engine exists: creates all parameters and calls
         parameterChanged (id, plain default) once for each, in index order;
      4. releaseValueTreeState() first thing in the processor's destructor.

    Threads: writes may come from the message thread or the audio thread (host
    automation); nothing here allocates or locks on a write. Creation and destruction
    happen on the message thread.
*/
class KoParamBase : public juce::AudioProcessorValueTreeState::Listener,
                    public KoMidiLearnHandler
{
public:
    ~KoParamBase() override;

    /** Creates the parameter tree for the processor, with this layer's undo manager.
        Call once, before createParameters(). */
    void createValueTreeState (juce::AudioProcessor& processor);

    /** Creates and registers all parameters (see above). Call once. */
    void createParameters();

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

    /** The parameter tree, for the editor's attachments. Valid after createValueTreeState(). */
    juce::AudioProcessorValueTreeState& getValueTreeState();

    /** True when "vardelo_midi_miditransp" has a normalised value above 0. */
    bool isMidiTransposeOn() const;

    /** Sets the twelve custom-scale keys from text such as "1_0_1_0_1_1_0_1_0_1_0_1":
        token m - 1 goes to key m, a missing token counts as 0, and values are limited to
        the keys' range of 0 to 1. */
    void setCustomScaleKeysFromString (const juce::String& keys);

    /** Parameter identifiers in index order (filled by createParameters()). */
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    const KoParamRegistry& getRegistry() const noexcept { return registry; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The parameter at an index, or nullptr when there is none. */
    juce::RangedAudioParameter* getParameter (int index) const noexcept;

protected:
    KoParamBase();

private:
    static bool writeValue (juce::RangedAudioParameter* parameter, float normalisedValue);

    // Declared before the tree, which refers to it, so that it outlives the tree.
    juce::UndoManager undoManager;
    KoParamRegistry registry;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterTree;

    juce::StringArray parameterIds;
    std::vector<juce::RangedAudioParameter*> parameters; // index order, built once

    JUCE_DECLARE_NON_COPYABLE (KoParamBase)
};
