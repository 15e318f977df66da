#pragma once

#include <string>

// A fresh folder standing for the user's home while the object lives, so that the
// plug-in's per-user files (the settings file, the MIDI-learn table, the default preset
// folder) land there: HOME on Linux; on Windows a fresh user profile, which the
// application-data and documents folders follow under wine (the tests' Windows platform).
// Every test program has one for its whole run (KoTestHome.cpp); a test may stack another.
// Aborts rather than fall back to the real home.
class KoScopedTestHome
{
public:
    KoScopedTestHome();
    ~KoScopedTestHome();

    const std::string& getFolder() const noexcept     { return folder; }

    /** The user's application-data folder below it (".config" on Linux, "AppData\Roaming" on Windows). */
    std::string applicationDataFolder() const;
    /** The user's documents folder below it. */
    std::string documentsFolder() const;

    KoScopedTestHome (const KoScopedTestHome&) = delete;
    KoScopedTestHome& operator= (const KoScopedTestHome&) = delete;

private:
    std::string folder, previous;
};
