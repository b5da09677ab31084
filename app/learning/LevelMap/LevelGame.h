// LevelGame: what the level map asks of a game panel's question controller: start the level
// whose number the family keeps (the map has shown the game panel first).
#pragma once
#include "engine/core/Component.h"

class LevelGame : public engine::Component {
 public:
  virtual void StartGame() = 0;
};
