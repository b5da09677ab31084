// Generator: makes one entry's output file: SVG pictures through rsvg-convert, speech through
// espeak-ng (and ffmpeg for MP3), tones drawn here as samples, videos through ffmpeg (drawn frames
// and a sound track, H.264 + AAC) and zip archives through libzip. Each writes only `target` and
// files in `scratch`, a folder of its own.
#pragma once
#include <string>
#include <vector>

#include "MediaCache.h"
#include "Recipe.h"
#include "engine/core/Result.h"

namespace lumimedia {

engine::Result<void> Generate(const MediaEntry& entry, const std::string& target,
                              const std::string& scratch, const MediaCache& cache);

// Samples at ToneRate of the notes in turn, each `seconds` long with short fades in and out (no
// clicks between notes).
constexpr int ToneRate = 44100;
std::vector<float> ToneSamples(const ToneSpec& tone);
// The pitch of second `second` of a video sounding tone_per_second: 440 Hz times 2^((s mod 8)/8),
// a different pitch for each of eight seconds in a row.
double VideoToneFrequency(int second);
// 16-bit mono PCM WAV of samples in -1..1.
std::string WavBytes(const std::vector<float>& samples, int rate);

}  // namespace lumimedia
