// VisualDevelopmentConfig: the records of the teachers' page: the teacher list reply and the
// rating body of "/app/submit_teacher_evaluation": a rating of a teacher (type "1") or a report
// from the personal center (type "2", no teacher, no nickname, zero scores). Keys in declaration
// order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpRecord.h"

struct VisualDevelopmentConfig {
  struct TeacherInfo {
    std::string name;
    std::string coverImage;
    std::string introductionImage;
    std::string voice;
    std::string video;
    float overallScore = 0;
    float serviceQuality = 0;
    float parentExperience = 0;
    float babyLike = 0;
    LUMI_JSON_RECORD(TeacherInfo, name, coverImage, introductionImage, voice, video, overallScore,
                     serviceQuality, parentExperience, babyLike)
  };

  struct TeacherInfoResult {
    std::string realityShowVideo;
    std::optional<std::vector<TeacherInfo>> list;
    LUMI_JSON_RECORD(TeacherInfoResult, realityShowVideo, list)
  };

  struct TeacherInfoData {
    std::optional<TeacherInfoResult> data;
    LUMI_JSON_RECORD(TeacherInfoData, data)
  };

  struct TeacherEvaluationPlugin {
    AbsentString type;
    AbsentString teacherName;
    AbsentString nickName;
    float serviceQuality = 0;
    float parentExperience = 0;
    float babyLike = 0;
    AbsentString evaluation;
    AbsentString channel;
    AbsentString phone;
    LUMI_JSON_RECORD(TeacherEvaluationPlugin, type, teacherName, nickName, serviceQuality,
                     parentExperience, babyLike, evaluation, channel, phone)
  };
};
