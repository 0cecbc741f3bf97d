/*
 * Watches one setting and turns each rise from off to on into a permission question whose answer
 * is written back.
 */
#include "shell/alerts_authorization.h"

#include <QPointer>

#include "core/settings.h"

namespace {
const QString key = QStringLiteral("advisorAlerts");
}

AlertsAuthorization::AlertsAuthorization(Ask ask, QObject* parent)
    : QObject(parent), ask_(std::move(ask)), on_(Settings::shared().flag(key)) {
  if (!ask_) ask_ = [](const Answer& answer) { answer(true, false); };
  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& changed) {
    if (changed != key) return;
    const bool now = Settings::shared().flag(key);
    const bool rising = now && !on_;
    // Updated before asking, since an immediate answer re-enters this handler through set.
    on_ = now;
    if (!rising) return;
    // The answer may come after this object is gone.
    QPointer<AlertsAuthorization> alive(this);
    ask_([alive](bool granted, bool failed) {
      if (!alive) return;
      // Writing the value it already has is no rise, so it asks nothing more.
      Settings::shared().set(key, granted && !failed);
    });
  });
}
