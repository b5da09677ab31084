// SSData: the strabismus answers of the process, shared by the screen and head-mounted tests and
// kept across scene loads. Each value is -1 until set; Clear() sets all four back to -1.
#pragma once

struct SSData {
  static constexpr int NOT_SET = -1;
  static constexpr int NO_DIFFICULT_POINT = 20;  // the direction answer "no point was hard"

  static inline int EyeLeftTime = NOT_SET;
  static inline int EyeRightTime = NOT_SET;
  static inline int EyeLeftNumber = NOT_SET;
  static inline int EyeRightNumber = NOT_SET;

  static void Clear() { EyeLeftTime = EyeRightTime = EyeLeftNumber = EyeRightNumber = NOT_SET; }
};
