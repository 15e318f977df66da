// The embedded typefaces' system resources, in a program of its own: the framework starts and
// shuts down inside the test, as it does in a plug-in when its first instance comes and its
// last one goes.
#include "common/KoTestPlatform.h"
#include "lookandfeel/KoEmbeddedTypefaces.h"

#include <gtest/gtest.h>

// The font data registered with the system for the typefaces (a Windows build hands each
// face's data to GDI) is given back when the framework shuts down: not later, from the
// program's static objects, which a DLL destroys under the system's loader lock, where GDI
// must not be called. While the framework runs, each face registers once, however often it
// is asked for.
TEST (EmbeddedTypefaces, SystemFontDataIsGivenBackWhenTheFrameworkShutsDown)
{
    const KoScopedFontRegistrations fonts;

    if (! fonts.isActive())
        GTEST_SKIP() << "this system registers no font data for typefaces made from memory";

    int faces = 0;   // the faces with font data; the others are drawn in code

    for (const auto& name : KoEmbeddedTypefaces::getTypefaceNames())
        faces += KoEmbeddedTypefaces::getFontData (name).size > 0 ? 1 : 0;

    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE (run);

        {
            const juce::ScopedJuceInitialiser_GUI framework;

            for (int pass = 0; pass < 2; ++pass)
                for (const auto& name : KoEmbeddedTypefaces::getTypefaceNames())
                    if (KoEmbeddedTypefaces::getFontData (name).size > 0)
                        EXPECT_GT (juce::Font (KoEmbeddedTypefaces::createTypeface (name)).getStringWidthFloat ("Ag"), 0.0f) << name;

            EXPECT_EQ (fonts.registered(), run * faces);
        }

        EXPECT_EQ (fonts.released(), fonts.registered());
    }
}
