/*
 * Draws questions and checks typed answers.
 */
#include "app/learning/MultiplyDivide/MultiplyDivideQuestion.h"

#include <charconv>

MultiplyDivideQuestion MultiplyDivideQuestion::Draw(IRandomSource& random) {
  MultiplyDivideQuestion q;
  q.IsMultiply = random.Range(0, 1) == 0;
  int b = random.Range(1, 9);
  int c = random.Range(1, 9);
  if (q.IsMultiply) {
    q.First = b;
    q.Second = c;
    q.Answer = b * c;
  } else {
    // With b = 7 and c = 8 this asks 56 / 7 and expects 8; b is at least 1, so the divisor is not
    // zero.
    q.First = b * c;
    q.Second = b;
    q.Answer = c;
  }
  return q;
}

bool MultiplyDivideQuestion::IsRight(const std::string& typed) const {
  int value = 0;
  const char* end = typed.data() + typed.size();
  auto [ptr, ec] = std::from_chars(typed.data(), end, value);
  // Comparing ptr with end rejects text read only in part, such as 8x; 081 reads as 81.
  return !typed.empty() && ec == std::errc() && ptr == end && value == Answer;
}
