/*
 * Runs a pool of drawing threads over a fixed set of reusable canvases. submit() pairs a picture
 * with a free canvas and queues it, work() takes it and render() fills the frame, and oldest()
 * waits for the first one submitted, whichever finishes first. One thread must make all calls to
 * submit() and oldest(), since free_, inFlight_ and returned_ are used without a lock; mutex_
 * guards queue_ and each job's done flag.
 */
#include "film/picture_workers.h"

#include "core/error.h"
#include "film/movie_encoder.h"
#include "film/movie_writer.h"

#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

PictureWorkers::PictureWorkers(const MovieEncoder& encoder, const FilmOptions& options, const QString& title,
                               int threads)
    : options_(options), title_(title) {
  const int count = std::max(threads, 1);
  // Sized once and never again, because free_ and the jobs hold pointers into this vector. The two
  // extra canvases let pictures wait or be encoded while every thread draws: six threads get
  // eight.
  canvases_.resize(count + 2);
  try {
    prepare(encoder);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the canvases made so far are freed
    // here.
    release();
    throw;
  }
  for (int i = 0; i < count; ++i) threads_.emplace_back([this](std::stop_token stop) { work(stop); });
}

void PictureWorkers::prepare(const MovieEncoder& encoder) {
  for (Canvas& canvas : canvases_) {
    canvas.frame = encoder.allocateFrame();
    // Opaque pictures: premultiplied BGRA holds the same bytes and draws faster.
    canvas.image = QImage(options_.width(), options_.height(), QImage::Format_ARGB32_Premultiplied);
    // Both sizes are equal, so the converter only changes the pixel format.
    canvas.converter = sws_getContext(options_.width(), options_.height(), AV_PIX_FMT_BGRA, options_.width(),
                                      options_.height(), AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    if (canvas.image.isNull() || !canvas.converter) throw Error::movie(QString::fromLatin1(movieError::cannotDraw));
    free_.push_back(&canvas);
  }
}

void PictureWorkers::release() {
  for (Canvas& canvas : canvases_) {
    // Both free functions accept null, so a half-prepared canvas is fine here.
    sws_freeContext(canvas.converter);
    canvas.converter = nullptr;
    av_frame_free(&canvas.frame);
  }
}

PictureWorkers::~PictureWorkers() {
  for (std::jthread& thread : threads_) thread.request_stop();
  wake_.notify_all();
  // Joins the threads; releasing the canvases earlier would free memory they still draw into.
  threads_.clear();
  release();
}

void PictureWorkers::submit(Picture picture) {
  if (returned_) {
    free_.push_back(returned_);
    returned_ = nullptr;
  }
  auto job = std::make_shared<Job>();
  job->picture = std::move(picture);
  // Needs a free canvas, so the caller must first bring full() back to false with oldest().
  job->canvas = free_.back();
  free_.pop_back();
  inFlight_.push_back(job);
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::pair<qint64, AVFrame*> PictureWorkers::oldest() {
  if (returned_) {
    free_.push_back(returned_);
    returned_ = nullptr;
  }
  // Needs at least one picture in flight; check empty() first.
  const std::shared_ptr<Job> job = inFlight_.front();
  inFlight_.pop_front();
  {
    std::unique_lock lock(mutex_);
    doneSignal_.wait(lock, [&] { return job->done; });
  }
  // Set before the rethrow, so the canvas of a failed picture also finds its way back to free_.
  returned_ = job->canvas;
  if (job->failure) std::rethrow_exception(job->failure);
  return {job->picture.index, job->canvas->frame};
}

void PictureWorkers::work(std::stop_token stop) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      // Returns false only when a stop is requested and the queue is empty, so pictures already
      // queued are still drawn before the thread ends.
      if (!wake_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      render(*job);
    } catch (...) {
      // An exception leaving the thread would end the program; it is kept for oldest() to rethrow.
      // Writing it before done is set under the lock makes it visible to the waiting thread.
      job->failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      job->done = true;
    }
    doneSignal_.notify_all();
  }
}

void PictureWorkers::render(Job& job) const {
  Canvas& canvas = *job.canvas;
  {
    // The image is not cleared: whatever the scene leaves unpainted keeps the canvas's earlier
    // pixels. The block ends the painter before the bytes are read.
    QPainter painter(&canvas.image);
    if (!painter.isActive()) throw Error::movie(QString::fromLatin1(movieError::cannotDraw));
    job.picture.scene->draw(painter, options_, title_, job.picture.t, job.picture.progress);
  }
  // The encoder may still refer to these buffers from an earlier picture; in that case the frame
  // gets new ones instead of overwriting them.
  if (av_frame_make_writable(canvas.frame) < 0) throw Error::movie(QString::fromLatin1(movieError::cannotAllocate));
  const uint8_t* source[] = {canvas.image.constBits()};
  const int stride[] = {int(canvas.image.bytesPerLine())};
  sws_scale(canvas.converter, source, stride, 0, canvas.image.height(), canvas.frame->data, canvas.frame->linesize);
}
