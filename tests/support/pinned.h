#pragma once
// Pins the time zone and locale of a test program. Define one at namespace
// scope, so it runs before anything reads the zone or the locale.

#include <cstdlib>
#include <ctime>

struct Pinned {
  Pinned(const char* zone, const char* language) {
    setenv("TZ", zone, 1);
    setenv("LANG", language, 1);
    setenv("LC_ALL", language, 1);
    tzset();
  }
};

// Switches the zone for the rest of a test; local-time conversions read it anew.
inline void useZone(const char* zone) {
  setenv("TZ", zone, 1);
  tzset();
}
