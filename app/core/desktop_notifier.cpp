/*
 * Posts desktop notifications over D-Bus without waiting for the reply, and keeps the number the
 * server returns for each id so a later post under that id replaces the earlier one.
 */
#include "core/notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus) : bus_(bus) {}

void DesktopNotifier::post(const QString& id, const QString& title, const QString& body,
                           std::function<void()> answered) {
  // With no bus, answered runs before post returns; otherwise it runs later, from the event loop.
  if (!bus_.isConnected()) {
    if (fallback) fallback(title, body);
    answered();
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // An id with no stored number sends 0, which asks for a new notification; -1 leaves the expiry
  // to the server.
  call << QStringLiteral("Vistrel") << shown_.value(id, 0u) << QString() << title << body
       << QStringList() << QVariantMap() << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), &context_);
  // Destroying context_ deletes a pending watcher, and its answered then never runs.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_,
                   [this, id, title, body, watcher, answered = std::move(answered)] {
                     const QDBusPendingReply<uint> reply = *watcher;
                     if (reply.isValid()) shown_.insert(id, reply.value());
                     else if (fallback && reply.error().type() == QDBusError::ServiceUnknown)
                       fallback(title, body);
                     // The watcher is still emitting finished here, so its deletion must wait for
                     // the event loop.
                     watcher->deleteLater();
                     answered();
                   });
}
