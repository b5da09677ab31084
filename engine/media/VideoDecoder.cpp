/*
 * Decodes one video on a thread of its own and passes pictures and sound to the caller through two
 * timed queues. The thread opens the source, then loops: it picks up a pending seek, reads a
 * packet and queues what the decoders give back, waiting while a queue is full. Taking from a
 * queue wakes it again. The mutex guards the queues, the buffer pool, the status and the seek
 * request. The FFmpeg objects belong to the thread, so Seek only leaves a request there.
 */
#include "engine/media/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/media/AudioClip.h"
#include "engine/media/FfmpegLibrary.h"

namespace engine {
namespace {

constexpr int MAX_SIDE = 8192;
// Larger than a full queue, so a seek can put all its pictures back into the pool at once.
constexpr size_t POOL_SIZE = VideoDecoder::QUEUE_SIZE + 2;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Ffmpeg().av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg calls this while it blocks on input, and a 1 makes it give up. That lets the destructor
// join without waiting for a network timeout. It reads the flag without the mutex, so the flag has
// to be atomic.
int Interrupted(void* opaque) {
  return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

// Everything FFmpeg allocated for one source, freed in one place.
struct Session {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  AVCodecContext* audio = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* audioFrame = nullptr;
  // Runs on each way out of Run, exceptions included. The free calls accept null, so a
  // half-finished setup is fine.
  ~Session() {
    Ffmpeg().swr_free(&resampler);
    Ffmpeg().av_frame_free(&audioFrame);
    Ffmpeg().avcodec_free_context(&audio);
    Ffmpeg().sws_freeContext(scaler);
    Ffmpeg().av_frame_free(&frame);
    Ffmpeg().av_packet_free(&packet);
    Ffmpeg().avcodec_free_context(&codec);
    Ffmpeg().avformat_close_input(&format);
  }
};

}  // namespace

// Returns at once; opening the source happens on the thread, and its outcome shows in Poll. An
// exception that left the thread would end the program, so it is turned into a failed state.
VideoDecoder::VideoDecoder(VideoOpenOptions options) : _options(std::move(options)) {
  _thread = std::thread([this] {
    try {
      Run();
    } catch (const std::exception& e) {
      Fail(std::string("video decoding stopped: ") + e.what());
    }
  });
}

VideoDecoder::~VideoDecoder() {
  {
    // The flag is set under the mutex so a waiting thread cannot test it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

VideoDecoder::Status VideoDecoder::Poll() {
  std::lock_guard lock(_mutex);
  Status s = _status;
  // Decoding may be finished long before the last picture is taken, so the queue must be empty as
  // well. Sound still queued does not count.
  s.ended = _eof && _queue.empty() && !_seek;
  return s;
}

bool VideoDecoder::TakeFrame(double time, VideoFrame& out) {
  bool got = false;
  {
    std::lock_guard lock(_mutex);
    while (!_queue.empty() && _queue.front().Pts <= time + 1e-6) {
      Recycle(std::move(out.Rgba));
      out = std::move(_queue.front());
      _queue.pop_front();
      got = true;
    }
  }
  if (got) _wake.notify_all();
  return got;
}

// Takes the front picture whatever its time: after a seek to 5 s the first one may carry 5.02,
// which TakeFrame(5) would not give.
bool VideoDecoder::TakeFirstFrame(VideoFrame& out) {
  {
    std::lock_guard lock(_mutex);
    if (_queue.empty()) return false;
    Recycle(std::move(out.Rgba));
    out = std::move(_queue.front());
    _queue.pop_front();
  }
  _wake.notify_all();
  return true;
}

// The time up to which both pictures and sound are ready: a last picture at 3.0 s with sound up to
// 2.6 gives 2.6. -1 means that one of them has nothing queued, and 1e9 that the end was reached
// and no more will come.
double VideoDecoder::BufferedUntil() {
  std::lock_guard lock(_mutex);
  if (_eof) return 1e9;
  if (_queue.empty()) return -1;
  double until = _queue.back().Pts;
  if (_status.hasSound) until = std::min(until, _sound.empty() ? -1.0 : _soundEnd);
  return until;
}

double VideoDecoder::PicturesUntil() {
  std::lock_guard lock(_mutex);
  // A failed decoder also reports 1e9, so a caller waiting for pictures is not held up for good.
  if (_eof || _status.state == State::Failed) return 1e9;
  return _queue.empty() ? -1 : _queue.back().Pts;
}

// Appends the sound that starts before `until` and returns the time where it ends, or -1 when
// there was none. A block that reaches further is split: one of 0.02 s at 1.00, asked for until
// 1.005, gives about its first quarter, and the rest stays queued with a later Pts.
double VideoDecoder::TakeSound(double until, std::vector<int16_t>& out) {
  double end = -1;
  {
    std::lock_guard lock(_mutex);
    constexpr int CH = AudioClip::CHANNELS;
    while (!_sound.empty() && _sound.front().Pts < until - 1e-9) {
      AudioBlock& b = _sound.front();
      const size_t frames = b.Samples.size() / CH;
      // Rounds up to include the sample frame that `until` falls into. The small subtraction keeps
      // rounding noise, such as 441.0000000001, from becoming 442.
      const auto due =
          static_cast<size_t>(std::ceil((until - b.Pts) * AudioClip::FREQUENCY - 1e-6));
      const size_t take = std::min(frames, due);
      out.insert(out.end(), b.Samples.begin(), b.Samples.begin() + static_cast<long>(take * CH));
      end = b.Pts + static_cast<double>(take) / AudioClip::FREQUENCY;
      // PushSound waits on this total, so it must fall by exactly what was taken.
      _soundQueued -= static_cast<double>(take) / AudioClip::FREQUENCY;
      if (take == frames) {
        _sound.pop_front();
      } else {
        b.Samples.erase(b.Samples.begin(), b.Samples.begin() + static_cast<long>(take * CH));
        b.Pts = end;
        break;
      }
    }
  }
  if (end >= 0) _wake.notify_all();
  return end;
}

// Does not wait for the decoder. The queues are emptied here so nothing from the old position can
// be taken, and _eof is cleared so Poll does not report the end. A second call before the thread
// picks up the first replaces it.
void VideoDecoder::Seek(double seconds) {
  {
    std::lock_guard lock(_mutex);
    _seek = seconds < 0 ? 0 : seconds;
    for (auto& f : _queue) Recycle(std::move(f.Rgba));
    _queue.clear();
    _sound.clear();
    _soundQueued = 0;
    _soundEnd = -1;
    _eof = false;
  }
  _wake.notify_all();
}

void VideoDecoder::Fail(const std::string& message) {
  std::lock_guard lock(_mutex);
  // The first failure is the one kept, and errors during shutdown are dropped.
  if (_stop || _status.state == State::Failed) return;
  _status.state = State::Failed;
  _status.error = message;
  _opening.Finish();
}

// Reuses the memory of an earlier picture when there is one. The old bytes may still be in it, so
// the caller must fill the whole buffer. Resizing happens outside the lock, so an allocation does
// not hold up the player.
std::vector<uint8_t> VideoDecoder::Buffer(size_t bytes) {
  std::vector<uint8_t> b;
  {
    std::lock_guard lock(_mutex);
    if (!_pool.empty()) {
      b = std::move(_pool.back());
      _pool.pop_back();
    }
  }
  b.resize(bytes);
  return b;
}

void VideoDecoder::Recycle(std::vector<uint8_t>&& buffer) {  // caller holds the mutex
  // A VideoFrame that was never filled brings a buffer without memory, which is not worth a place
  // in the pool.
  if (buffer.capacity() > 0 && _pool.size() < POOL_SIZE) _pool.push_back(std::move(buffer));
}

// Waiting here is what paces the decoder to playback. A seek that arrives meanwhile makes the
// picture stale, so it is dropped and the caller told to stop.
bool VideoDecoder::Push(VideoFrame&& frame) {
  std::unique_lock lock(_mutex);
  _wake.wait(lock, [&] { return _stop || _seek || _queue.size() < QUEUE_SIZE; });
  if (_stop || _seek) {
    Recycle(std::move(frame.Rgba));
    return false;
  }
  _queue.push_back(std::move(frame));
  // Prepared means a picture is there to show, not only that the header was read.
  if (_status.state == State::Opening) _status.state = State::Ready;
  _opening.Finish();
  return true;
}

bool VideoDecoder::PushSound(AudioBlock&& block) {
  std::unique_lock lock(_mutex);
  // Sound is bounded by time, not blocks: a picture queue that waits for playback holds the
  // decoder back first; this only stops a file whose sound runs far ahead of its pictures.
  _wake.wait(lock, [&] { return _stop || _seek || _soundQueued < AUDIO_AHEAD; });
  if (_stop || _seek) return false;
  const double length =
      static_cast<double>(block.Samples.size() / AudioClip::CHANNELS) / AudioClip::FREQUENCY;
  // The limit is tested before the block is added, so the queue can pass AUDIO_AHEAD by up to one
  // block.
  _soundQueued += length;
  _soundEnd = block.Pts + length;
  _sound.push_back(std::move(block));
  return true;
}

void VideoDecoder::Run() {
  if (!FfmpegLibrary::Load()) return Fail("video decoding is not available: " + FfmpegLibrary::Error());
  // Created after the library has loaded, since its destructor calls into it.
  Session s;
  s.format = Ffmpeg().avformat_alloc_context();
  if (!s.format) return Fail("out of memory");
  // Set before opening, because opening itself can block on the network.
  s.format->interrupt_callback.callback = Interrupted;
  s.format->interrupt_callback.opaque = &_stop;

  AVDictionary* opts = nullptr;
  // Only the protocols a plain file or an http(s) address needs: no nested or device protocols.
  Ffmpeg().av_dict_set(&opts, "protocol_whitelist", _options.Network ? "http,https,tls,tcp" : "file", 0);
  if (_options.Network) {
    // The option counts microseconds: 10 s becomes 10000000. The 64-bit product holds values
    // beyond 2147 s, where an int would overflow.
    Ffmpeg().av_dict_set(&opts, "rw_timeout",
                std::to_string(int64_t(_options.TimeoutSeconds) * 1000000).c_str(), 0);
    Ffmpeg().av_dict_set(&opts, "tls_verify", "1", 0);
    if (!_options.CaFile.empty()) Ffmpeg().av_dict_set(&opts, "ca_file", _options.CaFile.c_str(), 0);
  }
  // On failure FFmpeg frees the context and sets the pointer to null, so Session does not close it
  // twice. Options it did not use stay in opts, which is why that is freed either way.
  int r = Ffmpeg().avformat_open_input(&s.format, _options.Url.c_str(), nullptr, &opts);
  Ffmpeg().av_dict_free(&opts);
  if (r < 0) return Fail("cannot open the video: " + AvError(r));
  if ((r = Ffmpeg().avformat_find_stream_info(s.format, nullptr)) < 0)
    return Fail("cannot read the video: " + AvError(r));
  const AVCodec* codec = nullptr;
  const int index = Ffmpeg().av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (index < 0 || !codec) return Fail("the file has no video stream that can be decoded");
  AVStream* stream = s.format->streams[index];
  s.codec = Ffmpeg().avcodec_alloc_context3(codec);
  if (!s.codec || Ffmpeg().avcodec_parameters_to_context(s.codec, stream->codecpar) < 0)
    return Fail("cannot set up the video decoder");
  s.codec->thread_count = 2;
  if ((r = Ffmpeg().avcodec_open2(s.codec, codec, nullptr)) < 0)
    return Fail("cannot open the video decoder: " + AvError(r));
  const int width = s.codec->width, height = s.codec->height;
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE)
    return Fail("unsupported video size " + std::to_string(width) + "x" + std::to_string(height));

  const double timeBase = av_q2d(stream->time_base);
  // Subtracted from the time stamps so playback starts near 0: with a start of 1.4 s, a picture
  // stamped 1.44 gets 0.04. Sound uses the same value, which keeps the two in step.
  const double start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * timeBase : 0;
  // The container's length is preferred to the stream's; 0 stays when neither is known.
  double duration = 0;
  if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0)
    duration = static_cast<double>(s.format->duration) / AV_TIME_BASE;
  else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    duration = stream->duration * timeBase;
  {
    std::lock_guard lock(_mutex);
    _status.width = width;
    _status.height = height;
    _status.duration = duration;
  }

  // The sound track: optional; a track that cannot be decoded leaves the video silent.
  const AVCodec* audioCodec = nullptr;
  // Passing the video's index makes FFmpeg prefer sound that belongs to the same program.
  int audioIndex = Ffmpeg().av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, index, &audioCodec, 0);
  double audioTimeBase = 0;
  if (audioIndex >= 0 && audioCodec) {
    AVStream* as = s.format->streams[audioIndex];
    s.audio = Ffmpeg().avcodec_alloc_context3(audioCodec);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Each step needs the one before, so the chain stops at the first failure; what was made by
    // then is freed with the session. The resampler turns any source into interleaved 16-bit
    // stereo at the clip frequency.
    bool ok = s.audio && Ffmpeg().avcodec_parameters_to_context(s.audio, as->codecpar) >= 0 &&
              Ffmpeg().avcodec_open2(s.audio, audioCodec, nullptr) >= 0 &&
              Ffmpeg().swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_S16, AudioClip::FREQUENCY,
                                  &s.audio->ch_layout, s.audio->sample_fmt, s.audio->sample_rate, 0,
                                  nullptr) >= 0 &&
              Ffmpeg().swr_init(s.resampler) >= 0 && (s.audioFrame = Ffmpeg().av_frame_alloc()) != nullptr;
    if (ok) {
      audioTimeBase = av_q2d(as->time_base);
    } else {
      audioIndex = -1;
    }
  } else {
    audioIndex = -1;
  }
  {
    std::lock_guard lock(_mutex);
    _status.hasSound = audioIndex >= 0;
  }

  s.packet = Ffmpeg().av_packet_alloc();
  s.frame = Ffmpeg().av_frame_alloc();
  if (!s.packet || !s.frame) return Fail("out of memory");

  // The target of the last seek; pictures and sound before it are decoded but not queued.
  double skipBefore = -1;
  double lastPts = -1;
  bool sawFrame = false;
  bool atEnd = false;
  // The distance assumed for a picture without a time stamp. Without a known frame rate it is 0.04
  // s, as for 25 pictures a second.
  const double frameStep =
      stream->avg_frame_rate.num > 0 ? 1 / av_q2d(stream->avg_frame_rate) : 0.04;

  // Converts and queues every frame the decoder has ready; false when a seek or stop cut in.
  auto drain = [&]() -> bool {
    while (Ffmpeg().avcodec_receive_frame(s.codec, s.frame) == 0) {
      const int64_t ts = s.frame->best_effort_timestamp;
      const double pts = ts != AV_NOPTS_VALUE ? ts * timeBase - start : lastPts + frameStep;
      lastPts = pts;
      // A seek lands on a key frame at or before its target, and the pictures between are needed
      // to decode the later ones. For a target of 7 s and a key frame at 5, those from 5 up to
      // just before 7 are dropped here.
      if (pts < skipBefore - 1e-3) {
        Ffmpeg().av_frame_unref(s.frame);
        continue;
      }
      // The scaler is kept while size and format stay the same. If the stream changes them midway
      // a new one is made, and pictures still come out at the size reported in the status.
      s.scaler = Ffmpeg().sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                      static_cast<AVPixelFormat>(s.frame->format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!s.scaler) {
        Ffmpeg().av_frame_unref(s.frame);
        Fail("cannot convert the video's pictures");
        return false;
      }
      VideoFrame out;
      out.Rgba = Buffer(static_cast<size_t>(width) * height * 4);
      out.Pts = pts;
      // Packed RGBA has a single plane, so the other three entries stay empty.
      uint8_t* dst[4] = {out.Rgba.data(), nullptr, nullptr, nullptr};
      int lines[4] = {width * 4, 0, 0, 0};
      Ffmpeg().sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, dst, lines);
      Ffmpeg().av_frame_unref(s.frame);
      // Set before Push, so a picture dropped because of a seek still proves that the video can be
      // decoded.
      sawFrame = true;
      if (!Push(std::move(out))) return false;
    }
    return true;
  };

  double soundNext = 0;  // where the next sound frame starts when it has no time stamp
  // Resamples and queues every sound frame the decoder has ready; false when a seek or stop cut
  // in.
  auto drainSound = [&]() -> bool {
    constexpr int CH = AudioClip::CHANNELS;
    while (Ffmpeg().avcodec_receive_frame(s.audio, s.audioFrame) == 0) {
      const int64_t ts = s.audioFrame->best_effort_timestamp;
      double pts = ts != AV_NOPTS_VALUE ? ts * audioTimeBase - start : soundNext;
      // An upper bound that includes samples the resampler still holds; the block is cut to the
      // real count after the conversion.
      const int room = Ffmpeg().swr_get_out_samples(s.resampler, s.audioFrame->nb_samples);
      if (room <= 0) {
        Ffmpeg().av_frame_unref(s.audioFrame);
        continue;
      }
      AudioBlock block;
      block.Samples.resize(static_cast<size_t>(room) * CH);
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(block.Samples.data())};
      const int got = Ffmpeg().swr_convert(s.resampler, out, room,
                                  const_cast<const uint8_t**>(s.audioFrame->extended_data),
                                  s.audioFrame->nb_samples);
      Ffmpeg().av_frame_unref(s.audioFrame);
      if (got <= 0) continue;
      block.Samples.resize(static_cast<size_t>(got) * CH);
      const double length = static_cast<double>(got) / AudioClip::FREQUENCY;
      // Moved on before the checks below, so sound without time stamps keeps its place even when
      // this block is dropped.
      soundNext = pts + length;
      // Sound before a seek's target is cut off, as the pictures before it are skipped.
      if (pts + length <= skipBefore + 1e-6) continue;
      // A block of 0.05 s at 4.98 s with a target of 5 loses its first 0.02 s and then starts at
      // about 5.
      if (pts < skipBefore) {
        const auto cut = std::min(static_cast<size_t>(got),
                                  static_cast<size_t>((skipBefore - pts) * AudioClip::FREQUENCY));
        block.Samples.erase(block.Samples.begin(),
                            block.Samples.begin() + static_cast<long>(cut * CH));
        pts += static_cast<double>(cut) / AudioClip::FREQUENCY;
      }
      if (block.Samples.empty()) continue;
      block.Pts = pts;
      if (!PushSound(std::move(block))) return false;
    }
    return true;
  };

  while (!_stop) {
    std::optional<double> seekTo;
    {
      std::unique_lock lock(_mutex);
      // After the end there is nothing to read, so the thread sleeps until a seek starts it again
      // or the decoder is destroyed.
      if (atEnd && !_seek) _wake.wait(lock, [&] { return _stop || _seek; });
      if (_stop) break;
      // Takes the request and clears it in one step under the lock; while it stayed set, Push
      // would refuse every picture.
      seekTo.swap(_seek);
    }
    if (seekTo) {
      // Back to the stream's own clock: 5 s with a start of 1.4 and a time base of 1/1000 gives
      // about 6400.
      const auto target = static_cast<int64_t>((*seekTo + start) / timeBase);
      Ffmpeg().av_seek_frame(s.format, index, target, AVSEEK_FLAG_BACKWARD);
      // Drops pictures held from the old position and lets a decoder that was drained at the end
      // take packets again.
      Ffmpeg().avcodec_flush_buffers(s.codec);
      if (audioIndex >= 0) {
        Ffmpeg().avcodec_flush_buffers(s.audio);
        // Closing and opening the resampler again discards samples left over from the old
        // position.
        Ffmpeg().swr_close(s.resampler);
        Ffmpeg().swr_init(s.resampler);
      }
      skipBefore = *seekTo;
      atEnd = false;
      // Starts the round over, so a newer seek or a stop is seen before any reading.
      continue;
    }
    r = Ffmpeg().av_read_frame(s.format, s.packet);
    if (r == AVERROR_EXIT && _stop) break;
    // A clean end; a read error also sets the end flag, but with its code kept in pb->error.
    const bool cleanEnd = r < 0 && s.format->pb && Ffmpeg().avio_feof(s.format->pb) &&
                          (s.format->pb->error == 0 || s.format->pb->error == AVERROR_EOF);
    if (r == AVERROR_EOF || cleanEnd) {
      // A null packet tells the decoder that no more input comes, so it gives out the pictures it
      // held back for reordering.
      Ffmpeg().avcodec_send_packet(s.codec, nullptr);
      drain();
      if (audioIndex >= 0) {
        Ffmpeg().avcodec_send_packet(s.audio, nullptr);
        drainSound();
        Ffmpeg().avcodec_flush_buffers(s.audio);
      }
      if (!sawFrame) return Fail("no picture in the video could be decoded");
      std::lock_guard lock(_mutex);
      // A seek may have come in during the drain. Setting _eof then would undo what Seek cleared
      // and report an end that no longer holds.
      if (!_seek) {
        _eof = true;
        atEnd = true;
      }
      continue;
    }
    if (r < 0) return Fail("cannot read the video: " + AvError(r));
    if (s.packet->stream_index == index) {
      // A damaged packet costs its pictures only; the stream goes on.
      Ffmpeg().avcodec_send_packet(s.codec, s.packet);
      Ffmpeg().av_packet_unref(s.packet);
      // The result can be ignored for a seek or stop: the top of the loop looks at both before the
      // next read.
      drain();
    } else if (s.packet->stream_index == audioIndex) {
      Ffmpeg().avcodec_send_packet(s.audio, s.packet);
      Ffmpeg().av_packet_unref(s.packet);
      drainSound();
    } else {
      // Packets of other streams must be released too, since each successful read hands over a
      // reference.
      Ffmpeg().av_packet_unref(s.packet);
    }
  }
}

}  // namespace engine
