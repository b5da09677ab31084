/*
 * Gives bundle text values their names and puts the shared app state back to its start values.
 */
#include "app/framework/config/GameStatic.h"

const char* ToString(BundleText value) {
  return value == BundleText::Common ? "Common" : "Theme";
}

// Repeats the initialisers of GameStatic, so a field added or changed there must be changed here
// too.
void GameStatic::ResetForTests() {
  IsLogin = false;
  IsGameMain = true;
  IsPortrait = false;
  IsMyUserStatement = false;
  IsSetActiveRequest = false;
  IsInitAd = false;
  GameTrainDifficulty = 0;
  User_token.reset();
  User_phone.reset();
  RasterCNName.reset();
  PackageName = "";
  WebViewUrl.reset();
  CourseName.reset();
  UpdateMode = ::UpdateMode::OfflinePlayMode;
  InputModel = ::InputModel::Keyboard;
  MainPackageName.reset();
}
