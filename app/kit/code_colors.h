#pragma once
// The colours code lines are drawn with in a palette's appearance: the
// secondary text, the named hues and iris, for highlighted().

#include <QPalette>

#include "core/highlight.h"

CodeColors codeColors(const QPalette& palette);
