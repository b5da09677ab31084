// Easing: the usual easing curves, each mapping progress 0..1 to an eased value (0 at 0, 1 at 1;
// Back and Elastic overshoot in between).
#pragma once
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Lists the selectable easing curves, declares the function that evaluates one, and gives each a
// text name. A caller holds an Ease value and passes it with the current progress, so the choice
// of curve is plain data. A new curve needs an enumerator here and an entry in the name table
// below.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce
};

// Takes progress, not seconds: 0.5 s into a 2 s animation is 0.25.
float Evaluate(Ease ease, float t);

}  // namespace engine

// Stands outside the namespace, hence the full names. Each string matches its enumerator's
// spelling.
LUMI_ENUM_NAMES(engine::Ease, {{"Linear", engine::Ease::Linear},
                               {"InQuad", engine::Ease::InQuad},
                               {"OutQuad", engine::Ease::OutQuad},
                               {"InOutQuad", engine::Ease::InOutQuad},
                               {"InCubic", engine::Ease::InCubic},
                               {"OutCubic", engine::Ease::OutCubic},
                               {"InOutCubic", engine::Ease::InOutCubic},
                               {"InBack", engine::Ease::InBack},
                               {"OutBack", engine::Ease::OutBack},
                               {"InOutBack", engine::Ease::InOutBack},
                               {"InElastic", engine::Ease::InElastic},
                               {"OutElastic", engine::Ease::OutElastic},
                               {"InOutElastic", engine::Ease::InOutElastic},
                               {"InBounce", engine::Ease::InBounce},
                               {"OutBounce", engine::Ease::OutBounce},
                               {"InOutBounce", engine::Ease::InOutBounce}});
