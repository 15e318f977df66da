#include "KoParamBase.h"
#include "KoPluginState.h"
#include "engine/KoParameterReadings.h"

#include <cmath>

namespace
{
    // The host's parameter version hint; all parameters exist since the first version.
    constexpr int parameterVersionHint = 1;

    const juce::Identifier stateTreeType { "KO-VARDE" };

    // The framework's parameter tree, whose own timer does nothing. The framework starts that
    // timer in the first line of the tree's constructor, to copy the parameters' values into
    // the tree on the message thread; here the values are copied when an undo step ends
    // (beginNewUndoTransaction). The timer is stopped as soon as the framework's constructor
    // returns, before any parameter is added, and from then on a call of it that was already
    // under way does nothing: nothing of the tree runs on the message thread while the
    // parameters are added on the thread that builds the owner, nor while the owner is
    // destroyed on any thread. (The tree derives from the framework's Timer privately: the
    // cast reaches that base all the same.)
    class KoParameterTree final : public juce::AudioProcessorValueTreeState
    {
    public:
        KoParameterTree (juce::AudioProcessor& processor, juce::UndoManager& undoManager)
            : juce::AudioProcessorValueTreeState (processor, &undoManager)
        {
            ((juce::Timer*) this)->stopTimer();
        }

    private:
        void timerCallback() override {}
    };
}

KoParamBase::KoParamBase()
{
    undoManager.clearUndoHistory();
    triggerRandom.setSeedRandomly();

    for (auto& snapshot : snapshots)
        initSnapshotDefaults (snapshot);
}

KoParamBase::~KoParamBase()
{
    releaseValueTreeState();
}

void KoParamBase::createParameters (juce::AudioProcessor& processor, const KoVARDE_SeqEngine* engine)
{
    jassert (parameterTree == nullptr);

    if (parameterTree != nullptr)
        return;

    parameterTree = std::make_unique<KoParameterTree> (processor, undoManager);

    const int count = registry.getNumParameters();
    parameters.reserve ((size_t) count);
    texts = std::make_unique<KoParamTexts> (registry, engine);

    for (int i = 0; i < count; ++i)
    {
        const auto id = registry.getId (i);
        const auto plainDefault = registry.getDefaultValue (i);

        // The host shows each value as the editor shows it. Typed text that reads as no value
        // gives the value the parameter holds, which the host then writes back unchanged.
        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (registry.getLabel (i))
                              .withStringFromValueFunction ([this, i] (float plain, int maximumLength)
                              {
                                  const auto text = texts->getText (i, plain);
                                  return maximumLength > 0 ? text.substring (0, maximumLength) : text;
                              })
                              .withValueFromStringFunction ([this, i] (const juce::String& text)
                              {
                                  const auto* parameter = getParameter (i);
                                  const auto current = parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue())
                                                                            : registry.getDefaultValue (i);
                                  return texts->getPlainValue (i, text, current);
                              });

        auto* parameter = parameterTree->createAndAddParameter (
            std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { id, parameterVersionHint },
                                                                           registry.getName (i),
                                                                           registry.getRange (i),
                                                                           plainDefault,
                                                                           std::move (attributes)));
        jassert (parameter != nullptr); // identifiers are unique
        parameters.push_back (parameter);

        if (i == KoParamIndex::midiTranspose)   // every parameter is a float one
            midiTransposeParameter = static_cast<const juce::AudioParameterFloat*> (parameter);

        parameterTree->addParameterListener (id, this);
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
    midiTransposeParameter = nullptr;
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

void KoParamBase::setCustomScaleKeysFromString (const juce::String& keys)
{
    juce::StringArray tokens;
    tokens.addTokens (keys, "_", "\"");

    for (int m = 1; m <= 12; ++m)
        setParameterValue (KoParamIndex::customScaleKeyBase + m, koParseStateFloat (tokens[m - 1]));
}

//==============================================================================
namespace
{
    const char* const row1Fields[] = { "note", "oct", "velo", "gate", "prob", "tie", "mute" };
    constexpr int octaveField = 1;
    constexpr int stepsPerRow = 16;

    // Normalised column defaults: the row-1 fields, then row 2 and row 3 value and on/off.
    constexpr float fieldDefaults[] = { 0.0f, 0.5f, 0.79f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f };

    juce::String snapshotColumnId (int field, int step)
    {
        const auto n = juce::String (step + 1);

        if (field < 7)
            return "vardelo_row1_step" + n + row1Fields[field];

        const auto row = field < 9 ? "vardelo_row2_step" : "vardelo_row3_step";
        return row + n + ((field - 7) % 2 == 0 ? "val" : "onoff");
    }
}

namespace
{
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hashCode64(); }
    };

    // The snapshot columns' identifiers, built once per process and read-only after.
    struct SnapshotNames
    {
        SnapshotNames()
        {
            for (int field = 0; field < KoParamBase::snapshotSize / stepsPerRow; ++field)
                for (int step = 0; step < stepsPerRow; ++step)
                    ids.add (snapshotColumnId (field, step));

            columns.reserve ((size_t) KoParamBase::snapshotSize * 2);

            for (int column = 0; column < KoParamBase::snapshotSize; ++column)
            {
                identifiers.emplace_back (ids[column]);
                columns.emplace (ids[column], column);
            }

            // Step by step: the seven row-1 fields of step n, then row 2's value and on/off,
            // then row 3's.
            auto next = stepOrder.begin();

            for (int step = 0; step < stepsPerRow; ++step)
                for (int field = 0; field < KoParamBase::snapshotSize / stepsPerRow; ++field)
                    *next++ = field * stepsPerRow + step;
        }

        juce::StringArray ids;                                        // by column
        std::vector<juce::Identifier> identifiers;                    // by column
        std::unordered_map<juce::String, int, StringHash> columns;    // column by identifier
        std::array<int, KoParamBase::snapshotSize> stepOrder {};      // columns in step order
    };

    const SnapshotNames& snapshotNames()
    {
        static const SnapshotNames names;
        return names;
    }
}

const juce::StringArray& KoParamBase::getSnapshotParamIds() const noexcept
{
    return snapshotNames().ids;
}

void KoParamBase::initSnapshotDefaults (std::array<KoRelaxed<float>, snapshotSize>& snapshot)
{
    for (int column = 0; column < snapshotSize; ++column)
        snapshot[(size_t) column] = fieldDefaults[column / stepsPerRow];
}

int KoParamBase::snapshotColumnToParameterIndex (int column) const noexcept
{
    const int field = column / stepsPerRow;
    const int step = column % stepsPerRow;

    if (field < 7)
        return KoParamIndex::firstRow1Step + KoParamIndex::row1FieldsPerStep * step + field;

    const int base = field < 9 ? KoParamIndex::firstRow2Step : KoParamIndex::firstRow3Step;
    return base + 2 * step + (field - 7) % 2;
}

void KoParamBase::handleSnapshotParameter (const juce::String& id, float plainValue)
{
    if (ready && id == "vardelo_snapshot")
    {
        // k/7 gives snapshot k.
        currentSnapshot = juce::jlimit (0, numSnapshots - 1, (int) (getParameterValue (KoParamIndex::snapshot) * 7.99f));

        if (! snapshotApplySuppressed)
            applySnapshot();

        return;
    }

    const auto& columns = snapshotNames().columns;
    const auto found = columns.find (id);

    if (found != columns.end())
        setSnapshotCell (found->second, plainValue);
}

void KoParamBase::setSnapshotCell (int column, float plainValue) noexcept
{
    if (! juce::isPositiveAndBelow (column, snapshotSize))
        return;

    const bool isOctave = column / stepsPerRow == octaveField;
    snapshots[(size_t) (int) currentSnapshot][(size_t) column] = isOctave ? plainValue * 0.25f : plainValue;
}

float KoParamBase::getSnapshotValue (int snapshot, int column) const noexcept
{
    if (! juce::isPositiveAndBelow (snapshot, numSnapshots) || ! juce::isPositiveAndBelow (column, snapshotSize))
        return 0.0f;

    return snapshots[(size_t) snapshot][(size_t) column];
}

void KoParamBase::applySnapshot()
{
    if (! ready)
        return;

    const auto& snapshot = snapshots[(size_t) (int) currentSnapshot];

    for (const int column : snapshotNames().stepOrder)
        setParameterValue (snapshotColumnToParameterIndex (column), snapshot[(size_t) column]);
}

void KoParamBase::copySnapshot (int from, int to)
{
    if (! juce::isPositiveAndBelow (from, numSnapshots) || ! juce::isPositiveAndBelow (to, numSnapshots))
        return;

    for (int column = 0; column < snapshotSize; ++column)
        snapshots[(size_t) to][(size_t) column] = snapshots[(size_t) from][(size_t) column].get();

    if (to == currentSnapshot)
        applySnapshot();
}

void KoParamBase::storeStepParametersInCurrentSnapshot()
{
    auto& snapshot = snapshots[(size_t) (int) currentSnapshot];

    for (int column = 0; column < snapshotSize; ++column)
        snapshot[(size_t) column] = getParameterValue (snapshotColumnToParameterIndex (column));
}

std::unique_ptr<juce::XmlElement> KoParamBase::createSnapshotXml()
{
    auto container = std::make_unique<juce::XmlElement> ("snapshot_main");
    const auto& names = snapshotNames();

    for (int s = 0; s < numSnapshots; ++s)
    {
        auto* child = container->createNewChildElement ("snapshot" + juce::String (s + 1));
        const auto& snapshot = snapshots[(size_t) s];

        for (const int column : names.stepOrder)
            child->setAttribute (names.identifiers[(size_t) column], koFormatStateNumber ((double) snapshot[(size_t) column].get()));
    }

    return container;
}

void KoParamBase::loadSnapshots (const KoStateElement& container)
{
    for (int s = 0; s < numSnapshots; ++s)
    {
        const auto* child = container.getChild (s);

        if (child == nullptr)
        {
            for (auto& cell : snapshots[(size_t) s])
                cell = 0.0f;

            continue;
        }

        for (int column = 0; column < snapshotSize; ++column)
        {
            const auto value = child->attributes.getFloat (getSnapshotParamIds()[column], 0.0f);
            snapshots[(size_t) s][(size_t) column] = std::isfinite (value) ? value : 0.0f;
        }
    }
}

//==============================================================================
void KoParamBase::beginNewUndoTransaction()
{
    // The tree's own timer does nothing (KoParameterTree): the parameters' values are copied
    // into it here, each change in the step during which it was made.
    if (parameterTree != nullptr)
        parameterTree->copyState();

    undoManager.beginNewTransaction();
}

void KoParamBase::undo()
{
    if (canUndo())
        undoManager.undo();
}

void KoParamBase::redo()
{
    if (canRedo())
        undoManager.redo();
}

bool KoParamBase::canUndo() const
{
    return undoManager.canUndo();
}

bool KoParamBase::canRedo() const
{
    return undoManager.canRedo();
}

//==============================================================================
void KoParamBase::setTriggerRandomSeed (juce::int64 seed)
{
    triggerRandom.setSeed (seed);
    triggerSeedFixed = true;
}

void KoParamBase::randomizeRow1FieldFromTrigger (int mode, int field)
{
    if (field < 0 || field >= KoParamIndex::row1FieldsPerStep)
        return;

    if (triggerBusy.exchange (true))
        return;

    const float fieldDefault = getParameterDefault (KoParamIndex::firstRow1Step + field);

    if (! triggerSeedFixed)
        triggerRandom.setSeedRandomly();

    const bool isFlag = field == 5 || field == 6;   // tie, mute

    for (int step = 0; step < stepsPerRow; ++step)
    {
        float value = fieldDefault;

        if (mode == 0)
        {
            const float x = triggerRandom.nextFloat();
            value = isFlag ? (x > 0.8f ? 1.0f : 0.0f) : x;
        }

        setParameterValue (KoParamIndex::firstRow1Step + KoParamIndex::row1FieldsPerStep * step + field, value);
    }

    setParameterValue (KoParamIndex::firstTrigger + 2 * field + (mode == 0 ? 0 : 1), 0.0f);
    triggerBusy = false;
}

void KoParamBase::initializeAllParameters()
{
    for (int index = KoParamIndex::firstRow1Step; index <= KoParamIndex::swingAmount; ++index)
        setParameterValue (index, getParameterDefault (index));
}
