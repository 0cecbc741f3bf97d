#pragma once
// FilmScene: the transition between two consecutive samples of a film and the
// drawing of one movie picture of it at transition time t (0 the first sample,
// 1 the second): background, header, tiles that move, fade, grow and flash
// where a file's content changed, and a footer: the growth chart of total
// lines, or a progress bar. A plain value; drawing changes nothing in it.
//
// draw() expects the painter's user space to measure options.width() ×
// options.height() when it is called, and leaves it transformed; callers use
// a fresh painter per picture. Any thread; a painter is never shared.

#include "film/film_frame.h"
#include "film/film_options.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>

class QPainter;

struct FilmScene {
  QList<qint64> history;  // the growth film's line totals; empty in composition mode
  int segment = 0;        // index of the starting sample in `history`
  QHash<QString, QString> blobs;  // path → blob of every tile of `previous`
  FilmFrame previous;
  FilmFrame next;
  QHash<QString, QRectF> previousRects;
  QSet<QString> nextPaths;

  FilmScene() = default;
  FilmScene(const FilmFrame& previous, const FilmFrame& next, const QList<qint64>& history, int segment);

  void draw(QPainter& painter, const FilmOptions& options, const QString& title, double t,
            double progress) const;
};

// t² (3 − 2t): slow at both ends.
double eased(double t);
