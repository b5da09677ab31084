// SSGameManager: the strabismus self-test on the screen. Per eye a direction phase (pictures lead
// the gaze round the clock, then the child picks the hard clock position or "none") and a degree
// phase (13 points along that direction light up one by one, then the child picks the hard one);
// the result page names each eye's squint and degree. Answers live in SSData for the process.
// The head-mounted test (SSGameManagerVR) runs the same flow through the virtual hooks below.
#pragma once
#include <string>
#include <vector>

#include "app/vision/StrabismusSelfTest/SSConfig.h"
#include "app/vision/StrabismusSelfTest/SSPointLayout.h"
#include "app/vision/StrabismusSelfTest/SSSequence.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Sprite.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class SSGameManager : public engine::Component {
 public:
  static constexpr const char* BACK_SCENE = "EyeCare";
  static constexpr const char* RESULT_SCENE = "Strabismus";
  static constexpr const char* RETEST = "重新检测";
  static constexpr const char* NO_DATA = "暂无数据";

  float EveryDirectionTime = 5;
  float EveryLevelTime = 5;
  int PosDuan = 12;
  int BianDuan = 5;
  int QuBianDuan = 3;

  // Direction phase.
  std::vector<engine::SpriteRef> TimeMangerList;
  engine::Handle<engine::Image> TimeManger;
  engine::Handle<engine::GameObject> PanelDirectionMain;
  engine::Handle<engine::GameObject> PanelEyeDirection;
  engine::Handle<engine::GameObject> PanelDirectionGame;
  engine::Handle<engine::GameObject> PanelTime;
  engine::Handle<engine::GameObject> PanelDirectionTest;
  engine::Handle<engine::GameObject> ImgDirectionL;
  engine::Handle<engine::GameObject> ImgDirectionR;
  engine::Handle<engine::GameObject> EndOfTest;
  engine::Handle<engine::Button> BtnDirectionTestOver;
  engine::Handle<engine::Text> TextDirectionSelect;
  engine::Handle<engine::Text> TextDireactionLeftEyeTime;
  engine::Handle<engine::Text> TextDireactionRightEyeTime;
  engine::Handle<engine::Text> ButDireactionLeftEyeTest;
  engine::Handle<engine::Text> ButDireactionRightEyeTest;

  // Degree phase.
  std::vector<engine::Handle<engine::Toggle>> LevelToggles;
  engine::Handle<engine::GameObject> LevelGame;
  engine::Handle<engine::GameObject> EyelLevel;
  engine::Handle<engine::GameObject> PanelLevelGame;
  engine::Handle<engine::GameObject> PanelLevelTest;
  engine::Handle<engine::GameObject> PanelLevelResult;
  engine::Handle<engine::GameObject> ImgLevelL;
  engine::Handle<engine::GameObject> ImgLevelR;
  engine::Handle<engine::Button> BtnLevelTest;
  engine::Handle<engine::Text> TextLevelSelect;
  engine::Handle<engine::Text> TextLevelLeftEye;
  engine::Handle<engine::Text> TextLevelRightEye;
  engine::Handle<engine::Text> ButLevelLeftEye;
  engine::Handle<engine::Text> ButLevelLRightEye;
  engine::Handle<engine::Text> TextDirectionResultLeft;
  engine::Handle<engine::Text> TextLevelResultLeft;
  engine::Handle<engine::Text> TextDirectionResultRight;
  engine::Handle<engine::Text> TextLevelResultRight;

  // Layout of the points: the size of one point and the eight edge anchors.
  engine::Handle<engine::GameObject> ImageLevelSize;
  std::vector<engine::Handle<engine::GameObject>> LevelPos;

  // Sound: clips are found by their file name without extension.
  engine::Handle<engine::AudioSource> Audio;
  std::vector<engine::AudioClipRef> SoundClips;

  int _eyeNum = -1;
  int _eyeLevel = -1;
  SSConfig _config;
  std::string LastResultJson;  // the result record as written on leaving the result page

  void BtnSelectLeftRightEye(int eyeNum);
  void BtnEyeDirectionStart();
  void EmpToggleTrans(int time);
  void ButDireactionLeftRightEyeTest(int num);
  void BtnDirectionTest();
  void OpenPanelLevelGame(int eye);
  void BtnEyelLevel();
  void LevelToggleTrans(int time);
  void ButLevelLeftRightEyeTest(int num);
  void ButtonLevelTest();
  void BtnLevelResult();
  void LoadScene();
  void BackNative();

  std::vector<engine::Vec2> TimeOrNum(int num) const;
  std::string LevelDirectionResult(const std::string& eye, int num) const;
  void PlaySoundClip(const std::string& name);
  engine::AudioClipRef GetSoundClip(const std::string& name) const;

  // The points the last OpenPanelLevelGame laid out (their number is the degree sequence's).
  int LaidOutPoints() const { return _laidOut; }
  bool SequenceRunning() const { return _run.IsRunning(); }
  const SSConfig& Config() const { return _config; }

 protected:
  virtual bool HeadMounted() const { return false; }
  // Sets what a step of a sequence names.
  virtual void ApplyStep(const SSStep& step);
  // The layout of the points with the anchors and point size of the scene.
  virtual SSPointLayout Layout() const;
  // Puts the points at `points` (bottom-left origin of their view); returns how many it placed.
  virtual int PlacePoints(const std::vector<engine::Vec2>& points);
  virtual void ShowLevelGame();  // the degree sequence starts
  virtual void OnDegreeChoiceOpened() {}
  virtual void OnLevelGameOpened() {}  // the points were laid out and hidden
  virtual void WriteResult();
  SSSequence::Timing Timing() const;
  void RunSequence(std::vector<SSStep> steps, bool direction);

 private:
  engine::Task Run(std::vector<SSStep> steps, bool direction);
  void OpenDirectionTest();
  void OpenPanelLevelTest();
  int _laidOut = 0;
  engine::CoroutineHandle _run;
};
