#pragma once
// FilmOptions: the settings of one growth movie (range of the first-parent
// timeline, length, size, shape, names hidden, mode) with its picture size and
// the timeline positions it samples. A plain value; copied into every job.
//
// The film canvas is 1920 × 1080, 1080 × 1080 or 1080 × 1920 units whatever
// the resolution, origin bottom-left, y up; drawing scales it by edge / 1080.

#include <QList>
#include <QSizeF>
#include <QString>

struct FilmOptions {
  int start = 0;
  int end = 0;
  int seconds = 10;
  int edge = 1080;  // short side in pixels: 1080 or 2160
  int ratio = 0;    // 0 landscape 16:9, 1 square, 2 portrait 9:16
  bool anonymous = true;
  bool growth = false;

  bool operator==(const FilmOptions&) const = default;

  int width() const { return ratio == 0 ? edge * 16 / 9 : edge; }
  int height() const { return ratio == 2 ? edge * 16 / 9 : edge; }
  // Pictures in the whole movie: 24 a second.
  int pictures() const { return seconds * 24; }
  // The canvas in film units.
  QSizeF canvas() const { return {width() * 1080.0 / edge, height() * 1080.0 / edge}; }
  // At most four positions a second plus one, rising strictly from start to
  // end; just `start` when start ≥ end. Never empty.
  QList<int> indices() const;
  // Every field in order, for keying work by the whole value.
  QString key() const;
};
