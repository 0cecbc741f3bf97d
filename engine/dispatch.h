#pragma once
// The table of command words that take a repository root.

#include "request.h"

// Runs the command named by the request's first argument; fails "Unknown command".
void dispatch(Request& request);
