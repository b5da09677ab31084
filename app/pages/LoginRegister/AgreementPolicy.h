// AgreementPolicy: the agreement viewer popup. OpenPanel(index) opens it through the popup stack,
// shows the child of Panel picked by the index (titles and frames) and loads the document of the
// index from the content server through its text loader (file cache first). The viewer starts
// at the top of its scroll view. An index without a child of Panel only tips; a failed load
// leaves the text empty (the loader tips or logs why); a load that ends after the viewer was
// opened again for another document is dropped.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

class LoadTxtUrl;

class AgreementPolicy : public engine::Component {
 public:
  static constexpr const char* LOADER_NAME = "隐私协议";
  static constexpr const char* FOLDER = "/TextData/Agreement/";
  static constexpr const char* NO_DOCUMENT_TIP = "没有找到这份协议";

  engine::Handle<engine::Text> ContentText;
  engine::Handle<engine::GameObject> Panel;
  engine::Handle<::LoadTxtUrl> LoadTxtUrl;

  void OpenPanel(int index);
  void ClosePanel();

  // The document of an index: 1 "privacy", 3 "logout", any other "agreement".
  static std::string DocumentName(int index);
  // HttpsConfig.ResourceUrl + FOLDER + name + ".txt".
  static std::string DocumentUrl(int index);

 private:
  engine::Task Load(int serial, std::string url);
  void ScrollToTop();

  int _serial = 0;
};
