/*
 * Implements the editor test fixture and its component lookups. A global test environment keeps
 * one GUI initialiser alive for the whole test program; the fixture recreates the processor with
 * its settings folder removed and opens or closes an editor on it. Lookups walk the component tree
 * depth first, by identifier before name, along slash-separated paths, and also inside tab
 * contents outside the editor's tree. Parameters are read and written through the processor's
 * value tree state, converting between plain and normalised values.
 */
#include "KoEditorHarness.h"

namespace
{
// One message manager for the whole test program.
struct GuiEnvironment : ::testing::Environment
{
    // Held from SetUp to TearDown so the message manager outlives every test.
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    void SetUp() override       { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override    { gui = nullptr; }
};

// Registered during static initialisation; the test framework owns the environment and runs SetUp
// before the first test.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

// Each child is compared, then its whole subtree, before the next sibling, so a deep match under
// an earlier child wins over a direct child further on; root itself is never compared.
juce::Component* findBy (juce::Component& root, const juce::String& key, bool byName)
{
    for (auto* child : root.getChildren())
    {
        if ((byName ? child->getName() : child->getComponentID()) == key)
            return child;

        if (auto* found = findBy (*child, key, byName))
            return found;
    }
    return nullptr;
}
// Same order as findBy, but every match is kept, so the n of "key[n]" counts in that order.
void collectBy (juce::Component& root, const juce::String& key, bool byName, std::vector<juce::Component*>& matches)
{
    for (auto* child : root.getChildren())
    {
        if ((byName ? child->getName() : child->getComponentID()) == key)
            matches.push_back (child);

        collectBy (*child, key, byName, matches);
    }
}
} // namespace

juce::Component* koFindDescendant (juce::Component& root, const juce::String& idOrName)
{
    // "key[n]": the n-th match (from 0), depth first.
    if (idOrName.endsWithChar (']') && idOrName.containsChar ('['))
    {
        // E.g. "panel menu[2]" gives key "panel menu" and n 2.
        const auto key = idOrName.upToLastOccurrenceOf ("[", false, false);
        const int n = idOrName.fromLastOccurrenceOf ("[", false, false).getIntValue();

        // Identifiers are tried first and names only when no identifier matches, so one count
        // never mixes the two.
        for (bool byName : { false, true })
        {
            std::vector<juce::Component*> matches;
            collectBy (root, key, byName, matches);

            if (! matches.empty())
                return n >= 0 && n < (int) matches.size() ? matches[(size_t) n] : nullptr;
        }
        return nullptr;
    }

    // Without brackets the whole tree is searched by identifier before any name is looked at.
    if (auto* c = findBy (root, idOrName, false))
        return c;
    return findBy (root, idOrName, true);
}

KoEditorFixture::KoEditorFixture()
{
    // Every test starts from no settings file and no MIDI-learn table.
    processor = std::make_unique<KovardeloAudioProcessor>();
    // The first processor only tells where the settings file lives; its whole folder is removed,
    // and the second processor then starts without it.
    processor->getSettingsFile().getParentDirectory().deleteRecursively();
    processor = std::make_unique<KovardeloAudioProcessor>();
}

KoEditorFixture::~KoEditorFixture()
{
    // The editor goes before the processor that created it; the final pump lets the messages still
    // pending run.
    closeEditor();
    processor = nullptr;
    pump (5);
}

KovardeloAudioProcessorEditor& KoEditorFixture::openEditor (int width, int height)
{
    closeEditor();
    editor.reset (dynamic_cast<KovardeloAudioProcessorEditor*> (processor->createEditor()));

    // Width 0 keeps the editor's own size; height is used only together with width.
    if (width > 0)
        editor->setSize (width, height);

    pump (20);
    return *editor;
}

void KoEditorFixture::closeEditor()
{
    if (editor != nullptr)
    {
        // The processor is told before the editor is destroyed.
        processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

juce::Component* koFindInEditor (KovardeloAudioProcessorEditor& editor, const juce::String& path)
{
    // Tabs that are not shown are outside the editor's tree: their contents are searched
    // after it.
    std::vector<juce::Component*> roots { &editor };
    auto& tabs = editor.getMainPanel().getModePanel().getTabView();

    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (auto* content = tabs.getTabContentComponent (i))
            roots.push_back (content);

    for (auto* root : roots)
    {
        juce::Component* c = root;

        // Each slash-separated step is looked up below the previous match; a missing step ends
        // this root and the next root is tried.
        for (const auto& step : juce::StringArray::fromTokens (path, "/", {}))
            if (c == nullptr || (c = koFindDescendant (*c, step)) == nullptr)
                break;

        // The first root where every step matches wins, so the editor's own tree comes before
        // hidden tab contents.
        if (c != nullptr)
            return c;
    }

    return nullptr;
}

void koSetPlainAsHost (KovardeloAudioProcessor& processor, const juce::String& parameterId, float plain)
{
    auto* p = processor.getValueTreeState().getParameter (parameterId);
    // A fatal assertion here returns from this function only; the caller goes on.
    ASSERT_NE (p, nullptr) << parameterId;
    // The plain value is normalised by the parameter's own range, then set with notification.
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

juce::Component* KoEditorFixture::tryFind (const juce::String& path)
{
    return editor != nullptr ? koFindInEditor (*editor, path) : nullptr;
}

juce::Component& KoEditorFixture::find (const juce::String& path)
{
    auto* c = tryFind (path);

    if (c == nullptr)
    {
        // The test is marked failed but goes on, with a shared, unparented component outside the
        // editor.
        ADD_FAILURE() << "no component " << path;
        static juce::Component none;
        return none;
    }
    return *c;
}

float KoEditorFixture::plainValue (const juce::String& parameterId)
{
    auto* p = processor->getValueTreeState().getParameter (parameterId);
    EXPECT_NE (p, nullptr) << parameterId;
    // A missing parameter is reported and read as 0.
    return p == nullptr ? 0.0f : p->convertFrom0to1 (p->getValue());
}

void KoEditorFixture::setPlainAsHost (const juce::String& parameterId, float plain)
{
    koSetPlainAsHost (*processor, parameterId, plain);
}
