// AudioDevice: the process's one SDL2_mixer device. Window runs open the real output; headless
// runs (and decoding without an engine) open SDL's dummy driver, which plays nothing. Voices are
// mixer channels playing a clip from a frame onwards; on the dummy driver no channel is used at
// all and sources keep their positions on the frame clock alone. Frame-loop thread only.
#pragma once
#include <cstdint>

#include "engine/core/Result.h"
#include "engine/media/AudioClip.h"

struct Mix_Chunk;

namespace engine {

class AudioDevice {
 public:
  // Opens the mixer (again, when it is open in the other mode). A real device that cannot be
  // opened falls back to the dummy driver with a warning.
  static Result<void> Open(bool real);
  // Opens the dummy driver when nothing is open yet.
  static Result<void> EnsureOpen();
  static void Close();
  static bool IsOpen();
  // True when sound reaches a real output.
  static bool IsReal();

  struct Voice {
    int Channel = -1;
    Mix_Chunk* Chunk = nullptr;
    AudioClipRef Clip;  // keeps the samples alive while the mixer reads them
    bool Active() const { return Channel >= 0; }
  };
  // Starts `clip` at `fromFrame` on a free channel (loops: -1 forever, 0 once). Does nothing on
  // the dummy driver.
  static Voice Start(const AudioClipRef& clip, int64_t fromFrame, int loops, float volume);
  static void Stop(Voice& voice);
  static void Pause(const Voice& voice);
  static void Resume(const Voice& voice);
  static void SetVolume(const Voice& voice, float volume);
};

}  // namespace engine
