#pragma once
// MovieEncoder: one MP4 file with one H.264 stream (libx264, global header,
// time base 1/24, yuv420p), written picture by picture in presentation order,
// each packet one picture long. Frees every library object when it goes away;
// a file not finished stays as far as it was written (the caller removes it).
// Every failure throws Error::movie with the library's text or the writer's own.

#include <QString>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

class MovieEncoder {
 public:
  // Opens `path` for writing: an unwritable folder fails here.
  MovieEncoder(const QString& path, int width, int height, qint64 bitRate);
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // A yuv420p frame of the movie's size; its pts is set by encode().
  AVFrame* allocateFrame() const;
  // Encodes picture `index` (presented at index / 24 s).
  void encode(AVFrame* frame, qint64 index);
  // Drains the encoder, writes the trailer and closes the file.
  void finish();

 private:
  void drain();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVPacket* packet_ = nullptr;
  int width_;
  int height_;
};

// The library's text for an error code.
QString libraryError(int code);
