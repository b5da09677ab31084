/*
 * Logs the owner's name and v on separate lines; json is ignored, and a missing owner gives an
 * empty name.
 */
#include "app/grating/JsonAnimationPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(JsonAnimationPlayer) {}

void JsonAnimationPlayer::InitAnimation(const std::string& v, const std::string& /*json*/) {
  engine::Log::Info((Owner() ? Owner()->Name() : std::string()) + "\n" + v);
}
