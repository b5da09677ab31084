/*
 * Turns one checked media entry into one output file, choosing the way by the entry's kind.
 * Pictures, speech and video run external tools, while tone samples, WAV bytes and zip archives
 * are made in this process. Sound passes through a WAV in the scratch folder before it is encoded,
 * moved or mixed into a video. A zip asks the cache for its inner files, and the cache calls
 * Generate again for those it lacks, so the two recurse into each other. Intermediate files have
 * fixed names, so calls that run at the same time need separate scratch folders.
 */
#include "Generator.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Tools.h"

namespace lumimedia {
namespace fs = std::filesystem;
using engine::Result;

namespace {
constexpr double kPi = 3.14159265358979323846;
// The page background of the app (warm paper): the colour under pictures that have no alpha.
constexpr const char* kJpegBackground = "#FFF8EC";

// A failed open leaves the stream in a failed state too, so the one test after the write covers
// both.
Result<void> WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) return Result<void>::Fail("cannot write " + path);
  return {};
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// WAV to MP3 (or the WAV itself moved into place).
Result<void> FinishAudio(const std::string& wav, const std::string& target,
                         const std::string& scratch) {
  // A rename needs both paths on one file system. MediaCache::Produce meets this by placing the
  // target inside the scratch folder.
  if (EndsWith(target, ".wav")) {
    std::error_code ec;
    fs::rename(wav, target, ec);
    if (ec) return Result<void>::Fail("cannot move " + wav + " to " + target);
    return {};
  }
  // The format is named with -f, so it does not depend on the target's extension, and -nostdin
  // keeps ffmpeg from reading the caller's terminal.
  return RunTool({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav,
                  "-codec:a", "libmp3lame", "-qscale:a", "4", "-f", "mp3", target},
                 scratch);
}

Result<void> Speech(const std::string& text, const std::string& voice, int speed,
                    const std::string& wav, const std::string& scratch) {
  // The text goes through a file, so that nothing in it can read as a switch.
  std::string textFile = scratch + "/speech.txt";
  if (auto w = WriteFile(textFile, text); !w) return w;
  std::vector<std::string> argv = {"espeak-ng", "-v", voice, "-w", wav, "-f", textFile};
  // Position 3 is just behind the voice, giving "-v VOICE -s SPEED -w ...". A speed of 0 adds no
  // switch, which leaves the rate to espeak-ng.
  if (speed > 0) argv.insert(argv.begin() + 3, {"-s", std::to_string(speed)});
  return RunTool(argv, scratch);
}

void AddNote(std::vector<float>& out, double freq, double seconds, double volume) {
  size_t n = static_cast<size_t>(std::lround(seconds * ToneRate));
  // The fade is 10 ms, or a quarter of a shorter note, so that the fade in and the fade out never
  // overlap. A 0.15 s note has 6615 samples and fades over 441 at each end; a 0.02 s note has 882
  // and fades over 220.5.
  double fade = std::min(0.01, seconds / 4) * ToneRate;
  for (size_t i = 0; i < n; ++i) {
    double gain = volume;
    if (i < fade) gain *= i / fade;
    if (n - i < fade) gain *= (n - i) / fade;
    out.push_back(static_cast<float>(gain * std::sin(2 * kPi * freq * i / ToneRate)));
  }
}

// A video's sound without narration: with tone_per_second a tone that changes pitch every second
// (VideoToneFrequency), so that a player's sound and picture can be checked against each other;
// else a short soft note at the start of every second.
std::vector<float> VideoTones(const VideoSpec& v) {
  std::vector<float> out;
  // A started second counts as a whole round: 2.5 s gives three rounds, the last with a length of
  // 0.5.
  int seconds = static_cast<int>(std::ceil(v.Seconds));
  for (int s = 0; s < seconds; ++s) {
    double length = std::min(1.0, v.Seconds - s);
    if (v.TonePerSecond) {
      AddNote(out, VideoToneFrequency(s), length, 0.3);
    } else {
      double note = std::min(0.15, length);
      AddNote(out, 523.25, note, 0.2);
      // Silence fills the rest of the second so that the next note starts on time: 6615 samples of
      // note and 37485 of silence make 44100.
      out.resize(out.size() + static_cast<size_t>(std::lround((length - note) * ToneRate)), 0.0f);
    }
  }
  return out;
}

// A value for a filter option, quoted for ffmpeg's filter syntax.
Result<std::string> FilterQuoted(const std::string& value) {
  // ffmpeg has no escape for a quote inside single quotes, so such a path is refused instead of
  // ending the quoted value early.
  if (value.find('\'') != std::string::npos)
    return Result<std::string>::Fail("the path " + value + " holds a quote");
  return "'" + value + "'";
}

Result<void> Video(const MediaEntry& e, const std::string& target, const std::string& scratch,
                   const MediaCache& cache) {
  const VideoSpec& v = e.Video;
  std::string wav = scratch + "/sound.wav";
  // Narration and tones end in the same WAV, so the ffmpeg call below needs no case for the kind
  // of sound. Narration wins when it is present.
  if (!v.Speech.empty()) {
    if (auto r = Speech(v.Speech, "cmn", 0, wav, scratch); !r) return r;
  } else if (auto w = WriteFile(wav, WavBytes(VideoTones(v), ToneRate)); !w) {
    return w;
  }
  const std::string& font = cache.Settings().FontFile;
  std::error_code ec;
  // The font is needed even without a title, because the running second count is drawn with it in
  // each video.
  if (!fs::is_regular_file(font, ec))
    return Result<void>::Fail("no font " + font + " for the video title (fonts-wqy-microhei)");
  auto quotedFont = FilterQuoted(font);
  if (!quotedFont) return Result<void>::Fail(quotedFont.ErrorText());
  char size[32], seconds[32];
  std::snprintf(size, sizeof size, "%dx%d", v.Width, v.Height);
  std::snprintf(seconds, sizeof seconds, "%.3f", v.Seconds);
  // "#FFF8EC" becomes "0xFFF8EC"; two further digits after the first six are dropped.
  std::string colour = "0x" + v.Background.substr(1, 6);
  std::string filter = "[0:v]";
  if (!v.Title.empty()) {
    // The title goes through a file: no recipe text inside the filter.
    std::string titleFile = scratch + "/title.txt";
    if (auto w = WriteFile(titleFile, v.Title); !w) return w;
    auto quotedTitle = FilterQuoted(titleFile);
    if (!quotedTitle) return Result<void>::Fail(quotedTitle.ErrorText());
    filter += "drawtext=fontfile=" + quotedFont.Value() + ":textfile=" + quotedTitle.Value() +
              ":fontcolor=0x2D2D2D:fontsize=h/8:x=(w-text_w)/2:y=(h-text_h)/2-h/10,";
  }
  // A running second count: frames differ, and a person sees where the video is.
  filter += "drawtext=fontfile=" + quotedFont.Value() +
            ":text='%{eif\\:t\\:d}':fontcolor=0x6B6B6B:fontsize=h/12:x=(w-text_w)/2:y=h*3/4[v]";
  // apad extends the sound with endless silence and -t cuts the output, so the video has the
  // recipe's length whether the narration is shorter or longer. Without -t the padded sound would
  // never end. The yuv420p format needs an even width and height, which the recipe reader checks.
  return RunTool({"ffmpeg",
                  "-nostdin",
                  "-hide_banner",
                  "-loglevel",
                  "error",
                  "-y",
                  "-f",
                  "lavfi",
                  "-i",
                  "color=c=" + colour + ":s=" + size + ":r=25:d=" + seconds,
                  "-i",
                  wav,
                  "-filter_complex",
                  filter,
                  "-map",
                  "[v]",
                  "-map",
                  "1:a",
                  "-af",
                  "apad",
                  "-t",
                  seconds,
                  "-codec:v",
                  "libx264",
                  "-preset",
                  "veryfast",
                  "-pix_fmt",
                  "yuv420p",
                  "-codec:a",
                  "aac",
                  "-b:a",
                  "96k",
                  "-movflags",
                  "+faststart",
                  "-f",
                  "mp4",
                  target},
                 scratch);
}

Result<void> Zip(const MediaEntry& e, const std::string& target, const MediaCache& cache) {
  // The inner files are all produced before the archive is opened, so a failure among them leaves
  // no open archive to discard.
  std::vector<std::pair<std::string, std::string>> files;  // name in the zip, cached file
  for (const auto& inner : e.Zip) {
    auto made = cache.Produce(inner);
    if (!made) return Result<void>::Fail(made.ErrorText());
    files.emplace_back(inner.Out, made.Value());
  }
  int error = 0;
  zip_t* z = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return Result<void>::Fail("cannot create " + target);
  for (const auto& [name, file] : files) {
    // libzip reads the file when the archive is closed, not here, so the cached files must stay in
    // place until zip_close.
    zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
    zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // A successful zip_file_add takes over the source; after a failure it still belongs to this
      // function and must be freed.
      if (src) zip_source_free(src);
      // The text belongs to the archive handle, so it is copied before zip_discard frees that
      // handle.
      std::string why = zip_strerror(z);
      zip_discard(z);
      return Result<void>::Fail("zip " + name + ": " + why);
    }
    // A fixed time: the same entries give the same archive.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), 1577836800, 0);
  }
  // Closing does the actual writing. When it fails the handle stays open, hence the discard.
  if (zip_close(z) != 0) {
    std::string why = zip_strerror(z);
    zip_discard(z);
    return Result<void>::Fail("cannot write " + target + ": " + why);
  }
  return {};
}

}  // namespace

double VideoToneFrequency(int second) {
  // Each step is an eighth of an octave: second 0 gives 440 Hz, second 4 about 622 Hz, and second
  // 8 is back at 440 Hz.
  return 440.0 * std::pow(2.0, (second % 8) / 8.0);
}

std::vector<float> ToneSamples(const ToneSpec& tone) {
  std::vector<float> out;
  // The notes follow each other without a gap: three of 0.5 s give 66150 samples.
  for (double f : tone.Freq) AddNote(out, f, tone.Seconds, tone.Volume);
  return out;
}

std::string WavBytes(const std::vector<float>& samples, int rate) {
  std::string b(44 + samples.size() * 2, '\0');
  // The helpers copy the host's byte order, so the little-endian fields of a WAV come out right on
  // a little-endian machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  std::memcpy(&b[0], "RIFF", 4);
  // This size leaves out the first 8 bytes of the file: one second at 44100 Hz has 88200 bytes of
  // data and stores 88236 here.
  put32(4, 36 + data);
  std::memcpy(&b[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, static_cast<uint32_t>(rate));
  put32(28, static_cast<uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&b[36], "data", 4);
  put32(40, data);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping keeps the product within 16 bits: a sample of 1.5 is stored as 32767 instead of
    // wrapping to a negative value.
    float s = std::clamp(samples[i], -1.0f, 1.0f);
    put16(44 + i * 2, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
  }
  return b;
}

Result<void> Generate(const MediaEntry& e, const std::string& target, const std::string& scratch,
                      const MediaCache& cache) {
  switch (e.Kind) {
    case MediaKind::Svg: {
      std::vector<std::string> argv = {"rsvg-convert", "--format", "png"};
      if (e.Width) argv.insert(argv.end(), {"--width", std::to_string(e.Width)});
      if (e.Height) argv.insert(argv.end(), {"--height", std::to_string(e.Height)});
      // A size of 0 means that the recipe gave none. With one side given the other follows the
      // drawing's proportions; with both, the picture is made exactly that size.
      if ((e.Width != 0) != (e.Height != 0)) argv.push_back("--keep-aspect-ratio");
      // A .jpg output (media addresses that name JPEG files) is the PNG converted by ffmpeg.
      // JPEG keeps no transparency: what the drawing leaves clear (rounded corners) is filled
      // with the app's paper colour, on which the pictures are shown, instead of turning black.
      const bool jpeg = target.size() > 4 && target.compare(target.size() - 4, 4, ".jpg") == 0;
      const std::string png = jpeg ? scratch + "/picture.png" : target;
      if (jpeg) argv.insert(argv.end(), {"--background-color", kJpegBackground});
      argv.insert(argv.end(), {"--output", png, e.Source});
      // This returns either a failure or, for a PNG, the finished result; a successful JPEG run
      // goes on to the conversion.
      if (auto r = RunTool(argv, scratch); !r || !jpeg) return r;
      return RunTool({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", png, "-q:v", "3",
                      target},
                     scratch);
    }
    case MediaKind::Copy: {
      std::error_code ec;
      fs::copy_file(e.Source, target, fs::copy_options::overwrite_existing, ec);
      if (ec) return Result<void>::Fail("cannot copy " + e.Source + ": " + ec.message());
      return {};
    }
    case MediaKind::Speech: {
      std::string wav = scratch + "/speech.wav";
      if (auto r = Speech(e.Text, e.Voice, e.Speed, wav, scratch); !r) return r;
      return FinishAudio(wav, target, scratch);
    }
    case MediaKind::Tone: {
      std::string wav = scratch + "/tone.wav";
      if (auto w = WriteFile(wav, WavBytes(ToneSamples(e.Tone), ToneRate)); !w) return w;
      return FinishAudio(wav, target, scratch);
    }
    case MediaKind::Video:
      return Video(e, target, scratch, cache);
    case MediaKind::Zip:
      return Zip(e, target, cache);
  }
  // Reached only when Kind holds none of the listed values, as each case returns.
  return Result<void>::Fail("unknown kind");
}

}  // namespace lumimedia
