/*
 * Picks the colours for highlighted code: one dark-or-light test selects the shade of the named
 * hues, and the secondary colour comes from the palette itself.
 */
#include "kit/code_colors.h"

#include "core/presentation.h"
#include "kit/appearance.h"
#include "kit/colors.h"

CodeColors codeColors(const QPalette& palette) {
  const bool dark = isDark(palette);
  // Initialised by position, so the order must match the fields of CodeColors.
  return CodeColors{secondary(palette),
                    systemColor(SystemColor::Orange, dark),
                    systemColor(SystemColor::Blue, dark),
                    systemColor(SystemColor::Teal, dark),
                    systemColor(SystemColor::Pink, dark),
                    systemColor(SystemColor::Green, dark),
                    systemColor(SystemColor::Red, dark),
                    systemColor(SystemColor::Yellow, dark),
                    Color::iris()};
}
