#pragma once
// Every film test program runs inside one QGuiApplication on the offscreen
// platform (the pictures need fonts), in English (United States) and UTC.

#include "fixture.h"
#include "pinned.h"

#include "core/records.h"

#include <QGuiApplication>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

inline const Pinned filmPinned("UTC", "en_US.UTF-8");

class FilmApp : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[8] = "vistrel";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

inline ::testing::Environment* const filmApp = ::testing::AddGlobalTestEnvironment(new FilmApp);

// A snapshot file; the blob id defaults to one made from the path and lines.
inline File file(const QString& path, qint64 lines, const QString& blob = {}) {
  File f;
  f.Path = path;
  f.Lines = lines;
  f.ID = blob.isEmpty() ? QStringLiteral("%1@%2").arg(path).arg(lines) : blob;
  return f;
}

// `count` files "dir/fNNN" of `lines` lines each, spread over three folders.
inline QList<File> manyFiles(int count, qint64 lines = 10) {
  static const char* folders[] = {"src", "docs", "app"};
  QList<File> files;
  for (int i = 0; i < count; ++i)
    files.append(file(QStringLiteral("%1/f%2").arg(QLatin1String(folders[i % 3])).arg(i, 3, 10, QLatin1Char('0')),
                      lines));
  return files;
}
