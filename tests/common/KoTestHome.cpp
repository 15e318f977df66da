// Linked into every test program: before any test runs, the user's home points at a fresh
// temporary folder, removed again at exit. The plug-in writes its per-user files (the
// settings file and the MIDI-learn table) below it, so no test, however it is started,
// touches the real home folder. Plain C++ only: this runs during static initialisation.

#include "KoTestHome.h"
#include "platform/KoPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined (_WIN32)
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace
{
// The user's name in the folder holds characters beyond ASCII and a space, as many users'
// names do: every path the plug-in builds from it must keep them.
constexpr const char* homePrefix = "ko-test-home-J\xc3\xb6rg \xe9\x9f\xb3-";

[[noreturn]] void refuse (const char* why)
{
    std::fprintf (stderr, "test home: %s\n", why);
    std::abort();   // never fall back to the real home
}

#if defined (_WIN32)
// The folder and user profile variable the framework's special locations follow: wine
// builds the profile path from the user name it reads from WINEUSERNAME.
constexpr const char* userVariable = "WINEUSERNAME";

std::string shellFolder (int which)
{
    wchar_t path[MAX_PATH] = {};

    if (SHGetFolderPathW (nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};

    return std::filesystem::path (path).u8string();
}

std::string makeHome()
{
    const auto profiles = std::filesystem::u8path (shellFolder (CSIDL_PROFILE)).parent_path();
    auto home = KoPlatform::makeUniqueFolder ((profiles / std::filesystem::u8path (homePrefix)).u8string());

    if (home.empty())
        refuse ("cannot create a user profile folder");

    // The folders of a user profile: the shell names only folders that exist.
    std::error_code error;
    std::filesystem::create_directories (std::filesystem::u8path (home) / "AppData" / "Roaming", error);
    std::filesystem::create_directories (std::filesystem::u8path (home) / "Documents", error);

    KoPlatform::setEnvironment (userVariable, std::filesystem::u8path (home).filename().u8string());

    if (shellFolder (CSIDL_APPDATA).rfind (home + "\\", 0) != 0)
    {
        std::filesystem::remove_all (std::filesystem::u8path (home));
        refuse ("the application-data folder does not follow a new user profile (the tests need wine on Windows)");
    }

    return home;
}
#else
constexpr const char* userVariable = "HOME";

std::string makeHome()
{
    std::error_code error;
    auto base = std::filesystem::temp_directory_path (error);

    if (error)
        base = "/tmp";

    auto home = KoPlatform::makeUniqueFolder ((base / homePrefix).string());

    if (home.empty())
        refuse ("cannot create a temporary folder");

    KoPlatform::setEnvironment (userVariable, home);
    return home;
}
#endif
} // namespace

KoScopedTestHome::KoScopedTestHome()
    : previous (KoPlatform::getEnvironment (userVariable))
{
    folder = makeHome();
}

KoScopedTestHome::~KoScopedTestHome()
{
    KoPlatform::setEnvironment (userVariable, previous);
    std::error_code error;
    std::filesystem::remove_all (std::filesystem::u8path (folder), error);
}

std::string KoScopedTestHome::applicationDataFolder() const
{
#if defined (_WIN32)
    return folder + "\\AppData\\Roaming";
#else
    return folder + "/.config";
#endif
}

std::string KoScopedTestHome::documentsFolder() const
{
#if defined (_WIN32)
    return folder + "\\Documents";
#else
    return folder + "/Documents";
#endif
}

namespace
{
const KoScopedTestHome testHome;
}
