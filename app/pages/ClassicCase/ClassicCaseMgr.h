// ClassicCaseMgr: the last classic-case reply's list, shared by both kinds' lists.
#pragma once
#include <string>
#include <vector>

#include "app/framework/tools/Singleton.h"
#include "app/pages/ClassicCase/ClassicCaseConfig.h"

class ClassicCaseMgr : public Singleton<ClassicCaseMgr> {
 public:
  // Keeps the reply's list; false (the list unchanged) for a reply that does not read.
  bool InitClassicCase(const std::string& data);
  const std::vector<ClassicCaseConfig::ClassicCase>& ClassicCases() const { return _classicCases; }

 private:
  std::vector<ClassicCaseConfig::ClassicCase> _classicCases;
};
