#pragma once
// The engine's own folder: $XDG_DATA_HOME/Vistrel, or ~/.local/share/Vistrel
// when XDG_DATA_HOME is unset or not absolute. Holds the cache and the demos.

#include <string>

// The folder path; "" when no home folder is known.
std::string supportFolder();

// Creates the folder (and its parents) with permissions 0700 when missing; throws Failure.
std::string ensureSupportFolder();
