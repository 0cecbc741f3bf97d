#pragma once
// Reads an encoded result back (a cached overview): the fields that
// overview and index fill. Used only for cache entries the engine wrote.

#include "result.h"

#include <optional>
#include <string_view>

// Nothing when the text is not a result of that shape.
std::optional<Result> decodeResult(std::string_view json);
