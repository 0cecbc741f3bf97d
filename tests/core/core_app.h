#pragma once
// Every core test program runs inside one QCoreApplication, with HOME, the
// data folder and the settings in a temporary folder, never the user's.

#include "fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

class CoreApp : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("HOME", QByteArray::fromStdString(home_.path()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home_.path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_.path() + "/config"));
    QStandardPaths::setTestModeEnabled(true);
    app_ = std::make_unique<QCoreApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }
  static std::string home() { return qEnvironmentVariable("HOME").toStdString(); }

 private:
  TempDir home_;
  int argc_ = 1;
  char name_[8] = "vistrel";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> app_;
};

inline ::testing::Environment* const coreApp = ::testing::AddGlobalTestEnvironment(new CoreApp);

// Runs the event loop until `done` holds; the deadline only stops a hung test.
template <class Condition>
bool eventually(Condition&& done) {
  const QDeadlineTimer deadline(60000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}
