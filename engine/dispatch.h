#pragma once
// The table of command words that take a repository root.

#include "request.h"

// Runs the command named by the request's first argument; fails "Unknown
// command". The repository checks (`request.settle`) are judged before any
// failure or answer of the command: before it starts, unless it reads only
// until its end or settles itself before it prints or stores.
void dispatch(Request& request);
