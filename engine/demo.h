#pragma once
// The demo repository: a fresh folder "Demo-Duzez-<n>" in the support folder
// holding a 140-commit history rich enough to exercise every page.

#include <string>

// Builds a new demo repository and returns its absolute path; throws Failure.
std::string buildDemo();

// The fast-import stream of the demo history, with commit i dated now(i).
std::string demoStream(long long (*now)());
