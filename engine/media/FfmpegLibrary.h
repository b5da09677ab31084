// FFmpeg, opened when the first video opens: the app does not load the decoders, and the hundred
// and more libraries they bring, at start, when its first screens play no video. Call Load() (it
// opens the libraries once, thread-safe) and then the functions through Ffmpeg().
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace engine {

// Every FFmpeg function the engine calls, with the library that holds it.
#define LUMI_FFMPEG_FUNCTIONS(X)                                                                \
  X(avutil, av_dict_free)                                                                       \
  X(avutil, av_dict_set)                                                                        \
  X(avutil, av_frame_alloc)                                                                     \
  X(avutil, av_frame_free)                                                                      \
  X(avutil, av_frame_unref)                                                                     \
  X(avutil, av_log_set_level)                                                                   \
  X(avutil, av_strerror)                                                                        \
  X(avcodec, av_packet_alloc)                                                                   \
  X(avcodec, av_packet_free)                                                                    \
  X(avcodec, av_packet_unref)                                                                   \
  X(avcodec, avcodec_alloc_context3)                                                            \
  X(avcodec, avcodec_flush_buffers)                                                             \
  X(avcodec, avcodec_free_context)                                                              \
  X(avcodec, avcodec_open2)                                                                     \
  X(avcodec, avcodec_parameters_to_context)                                                     \
  X(avcodec, avcodec_receive_frame)                                                             \
  X(avcodec, avcodec_send_packet)                                                               \
  X(avformat, av_find_best_stream)                                                              \
  X(avformat, av_read_frame)                                                                    \
  X(avformat, av_seek_frame)                                                                    \
  X(avformat, avformat_alloc_context)                                                           \
  X(avformat, avformat_close_input)                                                             \
  X(avformat, avformat_find_stream_info)                                                        \
  X(avformat, avformat_open_input)                                                              \
  X(avformat, avio_feof)                                                                        \
  X(swresample, swr_alloc_set_opts2)                                                            \
  X(swresample, swr_close)                                                                      \
  X(swresample, swr_convert)                                                                    \
  X(swresample, swr_free)                                                                       \
  X(swresample, swr_get_out_samples)                                                            \
  X(swresample, swr_init)                                                                       \
  X(swscale, sws_freeContext)                                                                   \
  X(swscale, sws_getCachedContext)                                                              \
  X(swscale, sws_scale)

struct FfmpegApi {
#define LUMI_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
  LUMI_FFMPEG_FUNCTIONS(LUMI_FFMPEG_MEMBER)
#undef LUMI_FFMPEG_MEMBER
};

class FfmpegLibrary {
 public:
  // Opens the libraries on the first call; false (with Error()) when one is missing or lacks a
  // function. Later calls give the first call's answer.
  static bool Load();
  static const std::string& Error();
  // The functions; only after Load() gave true.
  static const FfmpegApi& Api();
};

inline const FfmpegApi& Ffmpeg() {
  return FfmpegLibrary::Api();
}

}  // namespace engine
