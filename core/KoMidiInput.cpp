/*
 * handleBlock sorts each block's events on the audio thread: controller events go through push
 * into the fixed FIFO, and note-ons either store a transposition offset in one atomic or restart
 * engine rows at once. The message thread later drains both. applyLearnedControllers handles the
 * events ready when it starts, and applyPendingTransposition swaps the offset back to -1.
 */
#include "core/KoMidiInput.h"
#include "core/KoParamBase.h"
#include "core/KoPluginStateHandler.h"
#include "engine/KoVARDE_SeqEngine.h"

KoMidiInput::KoMidiInput (KoParamBase& p, const KoPluginStateHandler& s) noexcept
    : params (p), settings (s)
{
}

//==============================================================================
void KoMidiInput::handleBlock (const juce::MidiBuffer& input, int numSamples, KoVARDE_SeqEngine& engine) noexcept
{
    for (const auto meta : input)
    {
        // The buffer is in time order; events at or past the block's end are not handled.
        if (meta.samplePosition >= numSamples)
            break;

        // Controller and note-on messages both need a status byte and two data bytes, so shorter
        // events are skipped.
        if (meta.numBytes < 3)
            continue;

        const auto* d = meta.data;

        if (((d[1] | d[2]) & 0x80) != 0)   // not MIDI: data bytes have 7 bits
            continue;

        switch (d[0] & 0xf0)
        {
            case 0xb0:
                handleController (d[1], d[2]);
                break;

            case 0x90:
                // A note-on with velocity 0 stands for a note-off, so it is ignored here.
                if (d[2] != 0)
                    handleNoteOn (d[1], engine);
                break;

            default:
                break;
        }
    }
}

void KoMidiInput::handleController (int controller, int value) noexcept
{
    if (params.isArmed())
    {
        // Learning stays armed when the request could not be queued.
        if (fifo.getFreeSpace() == 0)
        {
            dropped.fetch_add (1, std::memory_order_relaxed);
            return;
        }

        // The space check comes first so a full FIFO never uses up the armed flag; with one
        // writer, the slot found free is still free for this push.
        if (params.claimArmedLearn())
        {
            push ({ controller, learnRequest });
            return;
        }
    }

    push ({ controller, value });
}

void KoMidiInput::handleNoteOn (int note, KoVARDE_SeqEngine& engine) noexcept
{
    if (settings.isMidiTransposeOnCopy())
    {
        const int centre = settings.getTransposeAssignedNote();

        // With centre 60, notes 48 to 72 give offsets 0 to 24; note 55 stores 7.
        if (note >= centre - 12 && note <= centre + 12)
            pendingOffset.store (note - centre + 12, std::memory_order_release);
    }

    // Each row is checked, so one note can restart several rows that share a retrigger note.
    for (int row = 0; row < 3; ++row)
        if (note == settings.getRetriggerNote (row))
            engine.restartRow (row);
}

bool KoMidiInput::push (ControllerEvent event) noexcept
{
    const auto scope = fifo.write (1);

    if (scope.blockSize1 == 0)
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return false;
    }

    events[(size_t) scope.startIndex1] = event;
    return true;
}

//==============================================================================
void KoMidiInput::applyPendingTransposition()
{
    // Taking and clearing the offset in one step means a note stored meanwhile is kept for the
    // next run instead of being overwritten with -1.
    const int offset = pendingOffset.exchange (-1, std::memory_order_acq_rel);

    if (offset >= 0)
        params.setParameterValue (KoParamIndex::row1Transpose, settings.getTransposeTableEntry (juce::jlimit (0, 24, offset)));
}

void KoMidiInput::applyLearnedControllers()
{
    // Events queued while this runs wait for the next run.
    const int count = fifo.getNumReady();

    for (int i = 0; i < count; ++i)
    {
        ControllerEvent event;

        {
            const auto scope = fifo.read (1);
            event = events[(size_t) scope.startIndex1];
        }

        if (event.value == learnRequest)
        {
            params.assignController (event.controller);
        }
        else
        {
            const auto id = params.getAssignedId (event.controller);

            // A controller with no binding gives an empty identifier and is dropped; value 64 sets
            // about 0.504.
            if (id.isNotEmpty())
                params.setParameterValueById (id, (float) event.value / 127.0f);
        }
    }
}
