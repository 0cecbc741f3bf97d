/*
 * Opens a movie, copies the parameters of stream 0 into a plain struct and then reads the packets
 * through to the end to count them. The count therefore comes from the data in the file, not from
 * a header field.
 */
#pragma once
// What a movie file holds, read back with libavformat: its video streams and
// the one stream's codec, size, pixel format, rates, frame count and duration.

#include <QString>

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

// While opened is false the other fields hold just their defaults. The stream count includes
// streams of any kind, so an extra audio track would show up in it.
struct MovieProbe {
  bool opened = false;
  int streams = 0;
  std::string codec;
  int width = 0;
  int height = 0;
  std::string pixels;
  AVRational frameRate{0, 1};
  AVRational averageRate{0, 1};
  qint64 frames = 0;     // packets read
  double duration = 0;   // seconds
};

inline MovieProbe probe(const QString& path) {
  MovieProbe result;
  AVFormatContext* format = nullptr;
  // On failure libavformat frees the context itself, so there is nothing to close.
  if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return result;
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
    result.opened = true;
    result.streams = int(format->nb_streams);
    const AVStream* stream = format->streams[0];
    const AVCodecParameters* parameters = stream->codecpar;
    result.codec = avcodec_get_name(parameters->codec_id);
    result.width = parameters->width;
    result.height = parameters->height;
    // The name is null for an unknown format, and a std::string must not be assigned from null.
    if (const char* name = av_get_pix_fmt_name(AVPixelFormat(parameters->format))) result.pixels = name;
    result.frameRate = stream->r_frame_rate;
    result.averageRate = stream->avg_frame_rate;
    result.duration = double(format->duration) / AV_TIME_BASE;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == 0) ++result.frames;
      // Packets of other streams are released too, since the packet object is reused for the next
      // read.
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
  }
  avformat_close_input(&format);
  return result;
}
