#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Every control of the editor bound to a parameter: where to find it and a probe value that
// differs from the parameter's default.
struct KoBinding
{
    juce::String path;         // see KoEditorFixture::find
    juce::String parameterId;
    double probe;              // slider value, toggle 0/1, or combo item identifier
    float expectedPlain;       // the parameter's plain value for that probe
};

// One row per bound control; each editor panel adds its own. Controls repeated per key, step
// or row are listed by loops. The placeholders and the randomize and reset triggers are not
// listed.
std::vector<KoBinding> koEditorBindings();
