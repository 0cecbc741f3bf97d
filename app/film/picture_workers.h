#pragma once
// PictureWorkers: draws movie pictures and converts them to yuv420p on a few
// threads, and hands them back in the order they were submitted, so the
// encoder sees every picture in presentation order. Each picture in flight
// owns one canvas (a BGRA image, its converter and a frame); at most
// `capacity()` are in flight, which bounds memory whatever the movie's length.

#include "film/film_options.h"
#include "film/film_scene.h"

#include <QImage>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct AVFrame;
struct SwsContext;
class MovieEncoder;

class PictureWorkers {
 public:
  struct Picture {
    std::shared_ptr<const FilmScene> scene;
    qint64 index = 0;
    double t = 0;
    double progress = 0;
  };

  PictureWorkers(const MovieEncoder& encoder, const FilmOptions& options, const QString& title, int threads);
  ~PictureWorkers();
  PictureWorkers(const PictureWorkers&) = delete;
  PictureWorkers& operator=(const PictureWorkers&) = delete;

  bool full() const { return inFlight_.size() >= canvases_.size(); }
  bool empty() const { return inFlight_.empty(); }
  void submit(Picture picture);
  // Waits for the oldest picture; rethrows its failure. The frame stays valid
  // until the next call of submit() or oldest().
  std::pair<qint64, AVFrame*> oldest();

 private:
  struct Canvas {
    QImage image;
    SwsContext* converter = nullptr;
    AVFrame* frame = nullptr;
  };
  struct Job {
    Picture picture;
    Canvas* canvas = nullptr;
    bool done = false;
    std::exception_ptr failure;
  };
  void prepare(const MovieEncoder& encoder);
  void release();
  void work(std::stop_token stop);
  void render(Job& job) const;

  FilmOptions options_;
  QString title_;
  std::vector<Canvas> canvases_;
  std::vector<Canvas*> free_;
  std::deque<std::shared_ptr<Job>> inFlight_;  // writer's side, submission order
  Canvas* returned_ = nullptr;                 // handed out by oldest()

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable doneSignal_;
  std::deque<std::shared_ptr<Job>> queue_;  // not yet taken by a worker
  std::vector<std::jthread> threads_;       // last: stopped and joined first
};
