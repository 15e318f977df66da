// Linked into every test program: before any test runs, the user's home points at a fresh
// temporary folder, removed again at exit. The plug-in writes its per-user files (the
// settings file and the MIDI-learn table) below it, so no test, however it is started,
// touches the real home folder. Plain C++ only: this runs during static initialisation.

#include "KoTestHome.h"
#include "KoTestPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
// The user's name in the folder holds characters beyond ASCII and a space, as many users'
// names do: every path the plug-in builds from it must keep them.
constexpr const char* homePrefix = "ko-test-home-J\xc3\xb6rg \xe9\x9f\xb3-";

[[noreturn]] void refuse (const std::string& why)
{
    std::fprintf (stderr, "test home: %s\n", why.c_str());
    std::abort();   // never fall back to the real home
}

} // namespace

KoScopedTestHome::KoScopedTestHome()
    : previous (KoPlatform::getEnvironment (koHomeVariable))
{
    std::string error;
    folder = koMakeTestHome (homePrefix, error);

    if (folder.empty())
        refuse (error);
}

KoScopedTestHome::~KoScopedTestHome()
{
    KoPlatform::setEnvironment (koHomeVariable, previous);
    std::error_code error;
    std::filesystem::remove_all (std::filesystem::u8path (folder), error);
}

std::string KoScopedTestHome::applicationDataFolder() const
{
    return koApplicationDataFolder (folder);
}

std::string KoScopedTestHome::documentsFolder() const
{
    return koDocumentsFolder (folder);
}

namespace
{
const KoScopedTestHome testHome;
}
