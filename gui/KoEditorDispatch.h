#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

// The editor's actions for one kind of control, by component identifier. A row names one
// identifier, or a family made from a pattern with up to two numbered fields, "{a}" and
// "{b}" (such as "setall_row{a}_button{b}" for a = 1..3, b = 0..6); its action receives the
// control and the two field numbers (0 where the pattern has no such field).
template <typename Control>
class KoEditorDispatch
{
public:
    using Action = std::function<void (Control&, int a, int b)>;

    struct Row
    {
        const char* pattern;
        Action action;
        int aFirst = 0, aLast = 0;
        int bFirst = 0, bLast = 0;
    };

    KoEditorDispatch (std::initializer_list<Row> rowList)
        : rows (rowList)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (int a = rows[r].aFirst; a <= rows[r].aLast; ++a)
                for (int b = rows[r].bFirst; b <= rows[r].bLast; ++b)
                    entries[juce::String (rows[r].pattern).replace ("{a}", juce::String (a))
                                                           .replace ("{b}", juce::String (b))] = { r, a, b };
    }

    // Runs the action of the control's identifier; false when the table has none.
    bool dispatch (Control& control) const
    {
        const auto it = entries.find (control.getComponentID());

        if (it == entries.end())
            return false;

        rows[it->second.row].action (control, it->second.a, it->second.b);
        return true;
    }


    juce::StringArray getIdentifiers() const
    {
        juce::StringArray ids;
        for (const auto& e : entries)
            ids.add (e.first);
        return ids;
    }

private:
    struct Entry { size_t row; int a, b; };

    std::vector<Row> rows;
    std::map<juce::String, Entry> entries;
};
