#pragma once

#include "core/KoSettingsFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

/** Binds parameters to MIDI controllers: the controller table (one parameter identifier
    per controller number 0 to 127, an identifier bound to at most one controller), arming
    and disarming learning, the learn popup, and the per-user table file
    "KO-VARDELO.miditable" in the settings folder, shared by every instance.

    The table file is rewritten on every change. Each rewrite re-reads the file under the
    settings folder's lock and applies only this instance's changes to what it finds, so
    bindings another instance made in the meantime survive. A change that could not be
    written (the file there but unreadable, read-only, a failed replace, the folder's lock
    busy) stays in the table and is written with the next change, by a retry every second,
    and at the latest when the instance goes; but only where no other instance has written a
    newer change to the same binding meanwhile (see KoSettingsFiles::ChangeTimes): the newest
    change wins, for each identifier and for the identifier it would take a controller
    from. A change written as it is made is the newest, whatever times a clock that ran ahead
    noted; a waiting change that finds a newer one gives way, this instance's table taking
    the file's bindings for it. A damaged file (cut short, corrupt) is kept as KoSettingsFiles::damagedCopyOf, and
    the bindings still readable from it stay.

    Threads: everything runs on the message thread, the table included, but for building
    and loadMidiTable, which may run on the thread that builds the owner: the retry timer
    starts no earlier than startTableRetries, which the owner calls once it is built, and
    ends with stopLearnTimers, which an owner ended on any thread calls first. The
    audio thread only claims the armed flag (claimArmedLearn) and hands the
    controller number over; the assignment itself, with its file write, is done by
    assignController on the message thread. The timer is the 5 s disarm timeout. */
class KoMidiLearnHandler
{
public:
    static constexpr int numControllers = 128;
    static constexpr int learnTimeoutMs = 5000;

    KoMidiLearnHandler() = default;
    virtual ~KoMidiLearnHandler();

    /** Appends an identifier to the learnable list (message thread, at creation). */
    void addLearnableId (const juce::String& id);
    const juce::StringArray& getLearnableIds() const noexcept { return learnableIds; }

    //==============================================================================
    /** Fills the table from the file, or creates an empty file when there is none (or
        none that parses). */
    void loadMidiTable();
    juce::File getMidiTableFile() const;

    /** Once the owner is built (any thread): a binding whose write failed until now is
        retried every second from now on, as those that fail later are. (What loadMidiTable
        writes holds no change: should it fail, the next change or instance writes it.) */
    void startTableRetries();

    /** Any thread: the disarm timeout and the table's retries end for good; one running on
        another thread is waited for (see KoMessageTimer). */
    void stopLearnTimers();

    /** The controller bound to an identifier, or -1. */
    int findAssignedController (const juce::String& id) const;

    /** The identifier bound to a controller; empty for none or a number outside 0..127. */
    juce::String getAssignedId (int controller) const;

    /** Binds the armed identifier to the controller (a number outside 0..127, or no armed
        identifier, binds nothing), disarms and saves. */
    void assignController (int controller);

    /** Removes the identifier's binding, disarms and saves. */
    void unlearn (const juce::String& id);

    //==============================================================================
    /** Arms learning for an identifier for 5 s ("Midi Learn"). */
    void armLearn (const juce::String& id);
    bool isArmed() const noexcept                       { return armed.load (std::memory_order_acquire); }
    const juce::String& getArmedId() const noexcept     { return armedId; }

    /** Audio thread: when learning is armed, disarms it and returns true; the caller then
        hands the controller number to the message thread, which calls assignController. */
    bool claimArmedLearn() noexcept;

    /** The 5 s timeout: stops the timer and disarms; the armed identifier stays. */
    void timerCallback();
    bool isTimerRunning() const noexcept                { return learnTimeout.isTimerRunning(); }
    int getTimerInterval() const noexcept               { return learnTimeout.getTimerInterval(); }

    //==============================================================================
    enum MenuItems { learnItem = 1, unlearnItem = 2, assignedItem = 3 };

    /** A right press in learn mode on a control: the learn popup for the control's
        parameter (see findLearnableId), or nothing when it has none. The rectangle is the
        editor's local bounds, which size the popup. The editor hands right presses here
        before any control sees them; left presses reach the controls as in any mode, once. */
    void openLearnMenu (juce::Component& control, juce::Rectangle<int> bounds);

    /** The learn popup: "Midi Learn", "Midi UnLearn", a separator and the disabled
        "Assigned CC: " item with the controller number or "---". */
    juce::PopupMenu buildLearnMenu (const juce::String& id) const;

    /** Acts on the popup's chosen item (0 when it was dismissed). */
    void handleLearnMenuResult (const juce::String& id, int item);

    /** The identifier a click on this component would learn: its component identifier,
        else its parent's name, when that is learnable; empty otherwise. */
    juce::String findLearnableId (const juce::Component& clicked) const;

protected:
    /** Shows the popup at the control without blocking; the chosen item reaches
        handleLearnMenuResult. */
    virtual void showLearnMenu (juce::Component& control, juce::Rectangle<int> bounds, const juce::String& id);

private:
    using Table = std::array<juce::String, numControllers>;

    void disarm();
    void fillTable (Table& table, const juce::XmlElement& root) const;
    static std::unique_ptr<juce::XmlElement> createTableXml (const Table& table);
    static void bind (Table& table, const juce::String& id, int controller);
    void saveBinding (const juce::String& changedId);
    bool writeUnsavedBindings();
    void takeBindings (const Table& inFile, juce::StringArray ids);

    juce::String armedId;
    std::atomic<bool> armed { false };
    Table table;
    juce::StringArray learnableIds;
    // Identifiers changed in the table and not yet in the file, with when each was changed
    // (KoSettingsFiles::now).
    std::vector<std::pair<juce::String, juce::int64>> unsavedIds;
    juce::String changeMadeNow;   // while saveBinding writes: the identifier its call changed
    KoSettingsFiles::RetriedWrite tableWrite { [this] { return writeUnsavedBindings(); },
                                               KoSettingsFiles::RetriedWrite::Retries::held };
    KoMessageTimer learnTimeout { [this] { timerCallback(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (KoMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (KoMidiLearnHandler)
};
