#pragma once
// AlertsAuthorization: asks for permission to notify each time
// "advisorAlerts" goes from off to on (never when it goes off, never at
// start), then writes the answer back: a refusal or an error turns the setting
// off again, a grant leaves it on.

#include <QObject>
#include <functional>

class AlertsAuthorization : public QObject {
  Q_OBJECT

 public:
  // The answer: granted, or failed (an error).
  using Answer = std::function<void(bool granted, bool failed)>;
  using Ask = std::function<void(Answer)>;

  // The desktop grants notifications without asking unless `ask` says otherwise.
  explicit AlertsAuthorization(Ask ask = {}, QObject* parent = nullptr);

 private:
  Ask ask_;
  bool on_;
};
