#include "core/KoMidiLearnHandler.h"
#include "core/KoSettingsFiles.h"

#include <algorithm>

namespace
{
    const juce::Identifier tableTag { "KOVARDELO_MIDITABLE" };
} // namespace

KoMidiLearnHandler::~KoMidiLearnHandler()
{
    stopLearnTimers();

    // A binding the file could not take yet gets a last chance.
    if (tableWrite.isPending())
        tableWrite.writeNow();
}

void KoMidiLearnHandler::addLearnableId (const juce::String& id)
{
    learnableIds.add (id);
}

//==============================================================================
juce::File KoMidiLearnHandler::getMidiTableFile() const
{
    return KoSettingsFiles::getFolder().getChildFile ("KO-VARDELO.miditable");
}

// Reads the bindings of a table element: for each learnable identifier in index order,
// its attribute's value as a whole number (text that is no number reads as 0); values
// outside 0..127 are ignored, and of two identifiers naming one controller the later wins.
void KoMidiLearnHandler::fillTable (Table& t, const juce::XmlElement& root) const
{
    t.fill ({});

    for (const auto& id : learnableIds)
    {
        if (! root.hasAttribute (id))
            continue;

        const int controller = KoSettingsFiles::parseInt (root.getStringAttribute (id));

        if (juce::isPositiveAndBelow (controller, numControllers))
            t[(size_t) controller] = id;
    }
}

std::unique_ptr<juce::XmlElement> KoMidiLearnHandler::createTableXml (const Table& t)
{
    auto root = std::make_unique<juce::XmlElement> (tableTag);

    for (int c = 0; c < numControllers; ++c)
        if (t[(size_t) c].isNotEmpty())
            root->setAttribute (t[(size_t) c], c);

    return root;
}

// Moves an identifier to a controller, or removes its binding for a number outside 0..127.
void KoMidiLearnHandler::bind (Table& t, const juce::String& id, int controller)
{
    if (id.isEmpty())
        return;

    for (auto& entry : t)
        if (entry == id)
            entry.clear();

    if (juce::isPositiveAndBelow (controller, numControllers))
        t[(size_t) controller] = id;
}

void KoMidiLearnHandler::loadMidiTable()
{
    table.fill ({});
    KoSettingsFiles::createFolderIfMissing();

    const auto reading = KoSettingsFiles::read (getMidiTableFile());

    if (reading.root != nullptr)
        fillTable (table, *reading.root);

    // A missing file is created from the empty table; a damaged one is replaced by what
    // could be read from it.
    if ((reading.root == nullptr && ! reading.unreadable) || reading.damaged)
        tableWrite.writeNow();
}

void KoMidiLearnHandler::startTableRetries()
{
    tableWrite.startRetries();
}

void KoMidiLearnHandler::stopLearnTimers()
{
    learnTimeout.close();
    tableWrite.stopRetries();
}

// Applies this instance's changes (an identifier moved to a controller, or removed) to the
// file as it is on disk now, so that other instances' bindings stay. A change that could
// not be written (the file could not be read or replaced, the folder's lock was busy) is
// kept: each identifier changed since the last write takes its binding from this
// instance's table, with the next change, on the retry every second and at the latest when
// the instance goes. With no change the file is only written when it is missing. A file
// that is missing or does not parse is written from this instance's table, which holds
// every change. The change made by this call is written whatever times the file notes: no
// change can be newer than one made now, and a time noted by a clock that ran ahead must
// not hold it off.
void KoMidiLearnHandler::saveBinding (const juce::String& changedId)
{
    if (changedId.isNotEmpty())
    {
        const auto changedAt = KoSettingsFiles::now();
        const auto found = std::find_if (unsavedIds.begin(), unsavedIds.end(), [&] (const auto& u) { return u.first == changedId; });

        if (found != unsavedIds.end())
            found->second = changedAt;
        else
            unsavedIds.emplace_back (changedId, changedAt);
    }

    changeMadeNow = changedId;
    tableWrite.writeNow();
    changeMadeNow.clear();
}

// Each identifier given takes its binding from the file's table, and so does each one that
// this moves here: one whose controller it takes, and the one the file binds to the
// controller it leaves.
void KoMidiLearnHandler::takeBindings (const Table& inFile, juce::StringArray ids)
{
    for (int i = 0; i < ids.size(); ++i)
    {
        const auto id = ids[i];
        const auto at = std::find (inFile.begin(), inFile.end(), id);
        const int controller = at != inFile.end() ? (int) std::distance (inFile.begin(), at) : -1;
        const int left = findAssignedController (id);

        if (controller >= 0 && table[(size_t) controller].isNotEmpty())
            ids.addIfNotAlreadyThere (table[(size_t) controller]);

        if (left >= 0 && inFile[(size_t) left].isNotEmpty())
            ids.addIfNotAlreadyThere (inFile[(size_t) left]);

        bind (table, id, controller);
    }
}

bool KoMidiLearnHandler::writeUnsavedBindings()
{
    KoSettingsFiles::createFolderIfMissing();
    juce::StringArray gaveWay;
    Table inFile;

    const bool written = KoSettingsFiles::update (getMidiTableFile(), [&] (KoSettingsFiles::Update& file)
    {
        auto& root = file.root;
        Table merged;

        if (root == nullptr && ! file.damaged)
        {
            merged = table;

            for (const auto& [changed, changedAt] : unsavedIds)
            {
                const int controller = findAssignedController (changed);
                file.times.record (changed, controller >= 0 ? std::optional (juce::String (controller)) : std::nullopt, changedAt);
            }
        }
        else
        {
            if (unsavedIds.empty() && ! file.damaged)
                return false;

            merged.fill ({});

            if (root != nullptr)
                fillTable (merged, *root);

            const auto valueInFile = [&root] (const juce::String& id)
            {
                return root != nullptr && root->hasAttribute (id) ? std::optional (root->getStringAttribute (id)) : std::nullopt;
            };

            for (const auto& unsaved : unsavedIds)
            {
                const auto& changed = unsaved.first;
                const auto changedAt = unsaved.second;

                // A newer change to this identifier, or to the one that holds the controller
                // now, was written by another instance: it stays, and this change gives way.
                const int controller = findAssignedController (changed);
                const auto holder = controller >= 0 ? merged[(size_t) controller] : juce::String();
                const bool takesFromAnother = holder.isNotEmpty() && holder != changed;
                const auto newerInFile = [&] (const juce::String& id) { return changed != changeMadeNow && file.times.lastChange (id, valueInFile (id)) > changedAt; };

                if (newerInFile (changed) || (takesFromAnother && newerInFile (holder)))
                {
                    gaveWay.add (changed);
                    continue;
                }

                bind (merged, changed, controller);
                file.times.record (changed, controller >= 0 ? std::optional (juce::String (controller)) : std::nullopt, changedAt);

                if (takesFromAnother)
                    file.times.record (holder, std::nullopt, changedAt);
            }
        }

        root = createTableXml (merged);
        inFile = merged;
        return true;
    });

    if (written)
    {
        unsavedIds.clear();
        takeBindings (inFile, gaveWay);
    }

    return written || unsavedIds.empty();
}

//==============================================================================
int KoMidiLearnHandler::findAssignedController (const juce::String& id) const
{
    if (id.isEmpty())
        return -1;

    for (int c = 0; c < numControllers; ++c)
        if (table[(size_t) c] == id)
            return c;

    return -1;
}

juce::String KoMidiLearnHandler::getAssignedId (int controller) const
{
    return juce::isPositiveAndBelow (controller, numControllers) ? table[(size_t) controller] : juce::String();
}

void KoMidiLearnHandler::assignController (int controller)
{
    juce::String id;

    if (juce::isPositiveAndBelow (controller, numControllers) && armedId.isNotEmpty())
    {
        id = armedId;
        bind (table, id, controller);
        armedId.clear();
    }

    disarm();
    saveBinding (id);
}

void KoMidiLearnHandler::unlearn (const juce::String& id)
{
    bind (table, id, -1);
    disarm();
    saveBinding (id);
}

//==============================================================================
void KoMidiLearnHandler::armLearn (const juce::String& id)
{
    armedId = id;
    armed.store (true, std::memory_order_release);
    learnTimeout.startTimer (learnTimeoutMs);
}

bool KoMidiLearnHandler::claimArmedLearn() noexcept
{
    bool expected = true;
    return armed.compare_exchange_strong (expected, false, std::memory_order_acq_rel);
}

void KoMidiLearnHandler::disarm()
{
    armed.store (false, std::memory_order_release);
    learnTimeout.stopTimer();
}

void KoMidiLearnHandler::timerCallback()
{
    disarm();
}

//==============================================================================
juce::String KoMidiLearnHandler::findLearnableId (const juce::Component& clicked) const
{
    const auto componentId = clicked.getComponentID();

    if (learnableIds.contains (componentId))
        return componentId;

    if (auto* parent = clicked.getParentComponent())
        if (learnableIds.contains (parent->getName()))
            return parent->getName();

    return {};
}

void KoMidiLearnHandler::openLearnMenu (juce::Component& control, juce::Rectangle<int> bounds)
{
    const auto id = findLearnableId (control);

    if (id.isNotEmpty())
        showLearnMenu (control, bounds, id);
}

juce::PopupMenu KoMidiLearnHandler::buildLearnMenu (const juce::String& id) const
{
    const int controller = findAssignedController (id);

    juce::PopupMenu menu;
    menu.addItem (learnItem, "Midi Learn");
    menu.addItem (unlearnItem, "Midi UnLearn");
    menu.addSeparator();
    menu.addItem (assignedItem, "Assigned CC: " + (controller >= 0 ? juce::String (controller) : juce::String ("---")), false);
    return menu;
}

void KoMidiLearnHandler::showLearnMenu (juce::Component& control, juce::Rectangle<int> bounds, const juce::String& id)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&control)
                             .withMinimumWidth ((int) ((float) bounds.getWidth() * 0.018f))
                             .withStandardItemHeight ((int) ((float) bounds.getHeight() * 0.033f))
                             .withMaximumNumColumns (4);

    // The handler may be gone when the menu closes (the plug-in was removed meanwhile).
    buildLearnMenu (id).showMenuAsync (options, [self = juce::WeakReference<KoMidiLearnHandler> (this), id] (int item)
    {
        if (auto* handler = self.get())
            handler->handleLearnMenuResult (id, item);
    });
}

void KoMidiLearnHandler::handleLearnMenuResult (const juce::String& id, int item)
{
    if (item == learnItem)
        armLearn (id);
    else if (item == unlearnItem && findAssignedController (id) >= 0)
        unlearn (id);
}
