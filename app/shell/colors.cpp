#include "colors.h"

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

// One row per System value, in declaration order.
constexpr std::array<Pair, 16> table = {{
    {qRgb(88, 86, 214), qRgb(94, 92, 230)},      // indigo
    {qRgb(48, 176, 199), qRgb(64, 200, 224)},    // teal
    {qRgb(255, 149, 0), qRgb(255, 159, 10)},     // orange
    {qRgb(0, 122, 255), qRgb(10, 132, 255)},     // blue
    {qRgb(255, 45, 85), qRgb(255, 55, 95)},      // pink
    {qRgb(175, 82, 222), qRgb(191, 90, 242)},    // purple
    {qRgb(0, 199, 190), qRgb(102, 212, 207)},    // mint
    {qRgb(255, 204, 0), qRgb(255, 214, 10)},     // yellow
    {qRgb(40, 167, 69), qRgb(48, 209, 88)},      // green
    {qRgb(255, 59, 48), qRgb(255, 69, 58)},      // red
    {qRgb(142, 142, 147), qRgb(152, 152, 157)},  // gray
    {qRgb(29, 29, 31), qRgb(236, 237, 240)},     // label
    {qRgb(110, 110, 118), qRgb(152, 154, 164)},  // secondaryLabel
    {qRgb(242, 242, 245), qRgb(28, 30, 36)},     // windowBackground
    {qRgb(255, 255, 255), qRgb(36, 39, 47)},     // controlBackground
    {qRgb(214, 214, 220), qRgb(56, 60, 70)},     // separator
}};

}  // namespace

QColor system(System name, bool dark) {
  const Pair& pair = table[static_cast<std::size_t>(name)];
  return QColor(dark ? pair.dark : pair.light);
}

}  // namespace Color
