#pragma once
// The analysis cache database.

// Empties the cache; every failure is silent.
void clearCache();
