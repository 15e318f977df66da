// Linked into every test program: before any test runs, HOME points at a fresh temporary
// folder, removed again at exit. The plug-in writes its per-user files (the settings file
// and the MIDI-learn table) below HOME, so no test, however it is started, touches the
// real home folder. Plain C++ only: this runs during static initialisation.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace
{
struct TestHome
{
    std::filesystem::path folder;

    TestHome()
    {
        std::error_code error;
        auto base = std::filesystem::temp_directory_path (error);

        if (error)
            base = "/tmp";

        std::string pattern = (base / "ko-test-home-XXXXXX").string();

        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort();   // never fall back to the real home

        folder = pattern;
        ::setenv ("HOME", folder.c_str(), 1);
    }

    ~TestHome()
    {
        std::error_code error;
        std::filesystem::remove_all (folder, error);
    }
};

const TestHome testHome;
} // namespace
