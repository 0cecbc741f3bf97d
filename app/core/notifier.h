#pragma once
// Notifier: posts a desktop notification under a request id; a later post
// with the same id replaces the earlier one. `answered` is called once on the
// caller's thread when the service has answered, failed or is missing;
// failures are silent.

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual void post(const QString& id, const QString& title, const QString& body,
                    std::function<void()> answered) = 0;
};

// The desktop's org.freedesktop.Notifications service, app name "Vistrel".
// Without the service the post goes to `fallback` when one is set.
class DesktopNotifier : public Notifier {
 public:
  explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus());
  void post(const QString& id, const QString& title, const QString& body,
            std::function<void()> answered) override;

  std::function<void(const QString& title, const QString& body)> fallback;

 private:
  QDBusConnection bus_;
  QObject context_;  // owns the pending-call watchers
  QHash<QString, uint> shown_;  // request id → the service's notification id
};
