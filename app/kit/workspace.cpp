/*
 * Sends one asynchronous ShowItems call over the session bus and opens the containing folder if
 * the reply is an error, without holding up the caller for the answer.
 */
#include "kit/workspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void reveal(const QUrl& file) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{file.toString()} << QString();
  const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
  // The application owns the watcher, as this function returns before the reply arrives; the
  // folder is captured by value for the same reason.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call),
                                              QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [folder](QDBusPendingCallWatcher* done) {
                     if (done->isError()) QDesktopServices::openUrl(folder);
                     done->deleteLater();
                   });
}
