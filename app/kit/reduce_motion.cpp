/*
 * Asks the desktop portal over the session bus whether animations are enabled and keeps the answer
 * for the process. Failures count as animations wanted, so reduceMotion() is true only when a
 * boolean false was received.
 */
#include "kit/reduce_motion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

bool readSetting() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // A short wait: a missing portal must not hold up the page.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  // The value can arrive wrapped in more than one variant, so the loop unwraps until something
  // else is left.
  QVariant value = reply.arguments().constFirst();
  while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  return value.userType() == QMetaType::Bool && !value.toBool();
}

}  // namespace

bool reduceMotion() {
  // The first call may wait for the portal's reply; later calls return the stored value, even if
  // the setting has changed since.
  static const bool reduce = readSetting();  // asked once per run
  return reduce;
}
