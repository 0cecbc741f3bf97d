/*
 * Maps the appearance setting to a scheme and tint, and builds the palettes that widgets draw
 * with. drawsDark() settles a scheme to dark or light, asking the desktop over D-Bus only for the
 * system scheme, and paletteFor() turns that answer and a tint into a full QPalette. The small
 * readers at the end get the secondary colour, darkness and tint back out of such a palette, so
 * they depend on the roles paletteFor() fills.
 */
#include "kit/appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "kit/colors.h"
#include "core/presentation.h"

// The match is exact and case-sensitive; any text other than "System" or "Dark", even an empty
// one, gives the light scheme.
Appearance appearanceFor(const QString& setting) {
  Appearance result;
  if (setting == u"System") result.scheme = Scheme::system;
  else if (setting == u"Dark") result.scheme = Scheme::dark;
  else result.scheme = Scheme::light;
  // Only the explicit "Dark" setting gets iris. "System" keeps indigo even on a dark desktop,
  // because the desktop is not asked here.
  result.tint = setting == u"Dark" ? Color::iris() : systemColor(SystemColor::Indigo);
  return result;
}

bool drawsDark(Scheme scheme) {
  switch (scheme) {
    case Scheme::dark: return true;
    case Scheme::light: return false;
    // Asked anew on each call, which can block for as long as the D-Bus wait below.
    case Scheme::system: return desktopPrefersDark();
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // scheme is not handled.
  return false;
}

bool desktopPrefersDark() {
  // The desktop portal's setting: 1 means "prefer dark".
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  const QDBusConnection bus = QDBusConnection::sessionBus();
  // No session bus, an error reply, a timeout or an empty answer all count as light.
  if (!bus.isConnected()) return false;
  // A short wait: a missing portal must not hold up the window.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  QVariant value = reply.arguments().constFirst();
  // The answer is a variant that may hold another variant.
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  // A value that is not a number converts to 0 and so also counts as light.
  return value.toUInt() == 1;
}

QPalette paletteFor(bool dark, const QColor& tint) {
  using Color::Role;
  const QColor label = Color::role(Role::label, dark);
  const QColor second = Color::role(Role::secondaryLabel, dark);
  const QColor window = dark ? Color::night() : Color::role(Role::windowBackground, false);
  const QColor base = Color::role(Role::controlBackground, dark);
  // Fixed colours, unlike the neighbouring ones; the dark one is also the base for Light and
  // Midlight below.
  const QColor button = dark ? QColor(44, 48, 58) : QColor(252, 252, 253);
  const QColor line = Color::role(Role::separator, dark);

  QPalette p;
  // Each group is filled explicitly, so Disabled differs from the others only where off is tested:
  // dimmed text and a highlight without the tint.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    const QColor text = off ? second : label;
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    // Alternate rows are lifted slightly from the base in dark mode; in light mode they take the
    // window colour.
    p.setColor(group, QPalette::AlternateBase, dark ? base.lighter(112) : window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::PlaceholderText, second);
    p.setColor(group, QPalette::Button, button);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::BrightText, Qt::white);
    p.setColor(group, QPalette::ToolTipBase, base);
    p.setColor(group, QPalette::ToolTipText, label);
    p.setColor(group, QPalette::Highlight, off ? second : tint);
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::Link, tint);
    p.setColor(group, QPalette::LinkVisited, tint.darker(120));
    // Light to Shadow are the shades that styles use for bevels and frames.
    p.setColor(group, QPalette::Light, dark ? button.lighter(130) : Qt::white);
    p.setColor(group, QPalette::Midlight, dark ? button.lighter(115) : QColor(236, 236, 240));
    p.setColor(group, QPalette::Mid, line);
    p.setColor(group, QPalette::Dark, dark ? QColor(20, 22, 27) : QColor(180, 180, 188));
    p.setColor(group, QPalette::Shadow, dark ? QColor(0, 0, 0) : QColor(120, 120, 128));
  }
  return p;
}

// Uses the system blue where an Appearance would supply its own tint.
QPalette desktopPalette(bool dark) { return paletteFor(dark, systemColor(SystemColor::Blue)); }

// paletteFor() stores the secondary label colour as PlaceholderText in every group, so the result
// is the same for disabled widgets.
QColor secondary(const QPalette& palette) { return palette.color(QPalette::PlaceholderText); }

// Judged by the window colour, so it works for any palette: a lightness of 127 is dark, 128 is
// light.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// Names the Active group because the Disabled highlight holds the secondary colour instead of the
// tint.
QColor tint(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Highlight); }
