/*
 * Wraps FFmpeg's encoder and MP4 muxer behind three steps: construct, encode() once per picture,
 * finish(). The constructor opens the codec and writes the file header, encode() sends one frame
 * and drain() moves whatever packets are ready into the file. finish() flushes the pictures the
 * codec still holds, so without it the end of the movie and the trailer are lost.
 */
#include "film/movie_encoder.h"

#include "core/error.h"
#include "film/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

QString libraryError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}

namespace {

// FFmpeg reports failure as a negative code; zero and positive results pass.
void check(int code) {
  if (code < 0) throw Error::movie(libraryError(code));
}

}  // namespace

MovieEncoder::MovieEncoder(const QString& path, int width, int height, qint64 bitRate)
    : width_(width), height_(height) {
  // Failures come back as texts; the library's own chatter is not for users.
  av_log_set_level(AV_LOG_ERROR);
  const QByteArray file = path.toUtf8();
  check(avformat_alloc_output_context2(&format_, nullptr, "mp4", file.constData()));
  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  // Without libx264, whichever H.264 encoder FFmpeg has registered will do.
  if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!h264) throw Error::movie(QString::fromLatin1(movieError::unavailable));
  stream_ = avformat_new_stream(format_, nullptr);
  codec_ = avcodec_alloc_context3(h264);
  packet_ = av_packet_alloc();
  if (!stream_ || !codec_ || !packet_) throw Error::movie(QString::fromLatin1(movieError::unavailable));

  codec_->width = width;
  codec_->height = height;
  codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  codec_->time_base = {1, 24};
  codec_->framerate = {24, 1};
  codec_->bit_rate = bitRate;
  // Has to be set before avcodec_open2(): MP4 wants the codec's parameter sets in the file header,
  // not repeated in the packets.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int opened = avcodec_open2(codec_, h264, nullptr);
  if (opened < 0) throw Error::movie(libraryError(opened));
  // Copied after opening, because only then does the codec have the extradata that the header
  // needs.
  check(avcodec_parameters_from_context(stream_->codecpar, codec_));
  stream_->time_base = codec_->time_base;
  stream_->avg_frame_rate = codec_->framerate;

  check(avio_open(&format_->pb, file.constData(), AVIO_FLAG_WRITE));
  check(avformat_write_header(format_, nullptr));
}

MovieEncoder::~MovieEncoder() {
  // finish() leaves pb null, so a finished file is not closed a second time.
  if (format_ && format_->pb) avio_closep(&format_->pb);
  avformat_free_context(format_);
  avcodec_free_context(&codec_);
  av_packet_free(&packet_);
}

AVFrame* MovieEncoder::allocateFrame() const {
  AVFrame* frame = av_frame_alloc();
  if (!frame) throw Error::movie(QString::fromLatin1(movieError::cannotAllocate));
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = width_;
  frame->height = height_;
  // With 0 FFmpeg picks the row alignment, so a row may be longer than the width; writers must
  // step by linesize. The caller frees the frame.
  if (av_frame_get_buffer(frame, 0) < 0) {
    av_frame_free(&frame);
    throw Error::movie(QString::fromLatin1(movieError::cannotAllocate));
  }
  return frame;
}

void MovieEncoder::encode(AVFrame* frame, qint64 index) {
  frame->pts = index;
  // The codec may keep a reference to the frame's buffers after this call, so they must be made
  // writable before the frame is filled again.
  check(avcodec_send_frame(codec_, frame));
  drain();
}

void MovieEncoder::drain() {
  for (;;) {
    const int received = avcodec_receive_packet(codec_, packet_);
    // EAGAIN means the codec wants another frame first, EOF that the flush is complete; neither is
    // a failure.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    check(received);
    // One picture long, so the last picture lasts as long as the others.
    packet_->duration = 1;
    // The muxer may replace the requested time base when it writes the header. With 1/12288, for
    // example, a duration of 1/24 s goes from 1 to 512.
    av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // Takes over the packet's data and leaves packet_ blank, ready for the next round.
    check(av_interleaved_write_frame(format_, packet_));
  }
}

void MovieEncoder::finish() {
  // A null frame starts the flush; the trailer must wait until the last packet is written.
  check(avcodec_send_frame(codec_, nullptr));
  drain();
  check(av_write_trailer(format_));
  check(avio_closep(&format_->pb));
}
