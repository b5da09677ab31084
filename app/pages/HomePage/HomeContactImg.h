// HomeContactImg: shows the customer service's contact picture ("联系老师") of the stored home
// data through its image loader, the first time it runs. Shown before any home data was stored,
// it loads nothing then and loads when the data arrives (DataArrived); once it has asked for a
// picture, later data changes nothing.
#pragma once
#include "engine/core/Component.h"

class LoadTextureUrl;

class HomeContactImg : public engine::Component {
 public:
  static constexpr const char* PICTURE_NAME = "联系老师";

  engine::Handle<::LoadTextureUrl> LoadTexture;

  void DataArrived();
  bool Asked() const { return _asked; }

  void OnStart() override;

 private:
  void Load();

  bool _started = false;
  bool _asked = false;
};
