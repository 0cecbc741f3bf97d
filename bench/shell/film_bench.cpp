// Writing movies over prebuilt frames (no engine): 161 labelled tiles a
// frame, a few files changing at every sample, composition and growth, 10 s
// and 60 s, 1080p and 4K. Prints the pictures written a second (target: at
// least 72, three times real time, at 1080p) and each run's peak memory,
// which should not grow with the movie's length. Each case runs as its own
// process, so its peak is its own.
// Usage: film_bench            (every case)
//        film_bench steps      (drawing and conversion alone)
//        film_bench one <growth 0|1> <seconds> <edge>
#include "../measure.h"

#include "film/film_scene.h"
#include "film/movie_writer.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// 400 files in 8 folders; the sample at `position` has grown a little and
// changed the content of every seventh file.
FilmFrame frameAt(int position, const FilmOptions& options) {
  QList<File> files;
  for (int i = 0; i < 400; ++i) {
    File f;
    f.Path = QStringLiteral("folder%1/module_%2/file_%3.cpp").arg(i % 8).arg(i % 13).arg(i);
    f.Lines = 40 + (i * 37) % 900 + position * ((i % 5) + 1);
    f.ID = QStringLiteral("%1-%2").arg(i).arg(i % 7 == position % 7 ? position : 0);
    files.append(f);
  }
  return FilmFrame(files, QDateTime::fromSecsSinceEpoch(1700000000 + position * 86400), position, options);
}

// Milliseconds a picture for drawing one and for converting it, on one thread.
void stepTimes(int edge) {
  FilmOptions options;
  options.end = 300;
  options.edge = edge;
  options.anonymous = false;
  const FilmScene scene(frameAt(10, options), frameAt(20, options), {}, 0);
  QImage image(options.width(), options.height(), QImage::Format_ARGB32_Premultiplied);
  const int rounds = 24;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    QPainter painter(&image);
    scene.draw(painter, options, QStringLiteral("bench"), double(i) / rounds, 0.5);
  }
  const double draw = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SwsContext* converter = sws_getContext(options.width(), options.height(), AV_PIX_FMT_BGRA, options.width(),
                                         options.height(), AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = options.width();
  frame->height = options.height();
  av_frame_get_buffer(frame, 0);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    const uint8_t* source[] = {image.constBits()};
    const int stride[] = {int(image.bytesPerLine())};
    sws_scale(converter, source, stride, 0, image.height(), frame->data, frame->linesize);
  }
  const double convert = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d: drawing %.1f ms, conversion %.1f ms a picture on one thread\n", edge, draw / rounds,
              convert / rounds);
  av_frame_free(&frame);
  sws_freeContext(converter);
}

int runOne(bool growth, int seconds, int edge) {
  FilmOptions options;
  options.end = 300;
  options.seconds = seconds;
  options.edge = edge;
  options.growth = growth;
  options.anonymous = false;
  const QString path = QString::fromStdString(scratchFolder()) + QStringLiteral("/bench.mp4");
  const auto start = std::chrono::steady_clock::now();
  writeMovie(path, options, QStringLiteral("bench"), [&](int p) { return frameAt(p, options); }, [](double) {});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f\n", options.pictures() / took);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "steps") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    stepTimes(1080);
    stepTimes(2160);
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "one") {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return runOne(std::string(argv[2]) == "1", std::atoi(argv[3]), std::atoi(argv[4]));
  }
  const std::string self = programFolder() + "/film_bench";
  std::printf("%-12s %-8s %-6s %14s %12s\n", "mode", "length", "size", "pictures/s", "peak MB");
  for (const int edge : {1080, 2160})
    for (const int growth : {0, 1})
      for (const int seconds : {10, 60}) {
        const Measured run = measure(self, {"one", std::to_string(growth), std::to_string(seconds),
                                            std::to_string(edge)},
                                     {"QT_QPA_PLATFORM=offscreen", "HOME=" + scratchFolder()});
        std::printf("%-12s %-8s %-6s %14s %12ld\n", growth ? "growth" : "composition",
                    (std::to_string(seconds) + " s").c_str(), edge == 1080 ? "1080p" : "4K",
                    run.status == 0 ? run.out.substr(0, run.out.find('\n')).c_str() : "failed",
                    run.peakKilobytes / 1024);
      }
  return 0;
}
