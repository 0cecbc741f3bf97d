/*
 * Keeps the light and dark value of each interface role in one constant table, next to two colours
 * that ignore the appearance.
 */
#include "kit/colors.h"

#include <array>
#include <cstddef>

namespace Color {

QColor iris() { return QColor::fromRgbF(0.51f, 0.55f, 0.98f); }

QColor night() { return QColor::fromRgbF(0.064f, 0.074f, 0.095f); }

namespace {

struct Pair {
  QRgb light;
  QRgb dark;
};

// One row per Role, in declaration order.
constexpr std::array<Pair, 5> table = {{
    {qRgb(29, 29, 31), qRgb(236, 237, 240)},     // label
    {qRgb(110, 110, 118), qRgb(152, 154, 164)},  // secondaryLabel
    {qRgb(242, 242, 245), qRgb(28, 30, 36)},     // windowBackground
    {qRgb(255, 255, 255), qRgb(36, 39, 47)},     // controlBackground
    {qRgb(214, 214, 220), qRgb(56, 60, 70)},     // separator
}};

}  // namespace

// The enum value is the row number: separator is 4 and reads the fifth row, so a new role needs a
// row at its own position.
QColor role(Role name, bool dark) {
  const Pair& pair = table[static_cast<std::size_t>(name)];
  return QColor(dark ? pair.dark : pair.light);
}

}  // namespace Color
