// Linked into the framework's LV2 helper (juce_lv2_helper), which the build runs to write
// the LV2 bundle's data files: it loads the plug-in and creates an instance to describe its
// parameters. An instance reads and writes its settings and MIDI-learn table in the user's
// home, so the helper runs with a home of its own, made before its main() and removed when
// it ends: building touches no file of the user's, and no X server.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
struct KoPrivateHome
{
    KoPrivateHome()
    {
        const auto parent = std::filesystem::temp_directory_path().string();
        std::string folder = parent + "/ko-lv2-helper-XXXXXX";

        if (::mkdtemp (folder.data()) != nullptr)
        {
            path = folder;
            ::setenv ("HOME", path.c_str(), 1);
            ::unsetenv ("XDG_DOCUMENTS_DIR");
        }

        // Nor does it need a display: without one named, the framework would open ":0.0",
        // whichever program's server that is (a test's private one, gone before the helper
        // is done, would end the build).
        ::setenv ("DISPLAY", "no-display", 1);
    }

    ~KoPrivateHome()
    {
        std::error_code ignored;

        if (! path.empty())
            std::filesystem::remove_all (path, ignored);
    }

    std::string path;
};

const KoPrivateHome privateHome;
} // namespace
