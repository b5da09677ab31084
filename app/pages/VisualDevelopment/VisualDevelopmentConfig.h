// VisualDevelopmentConfig: the records of the teachers' ratings. TeacherEvaluationPlugin is the
// body of "/app/submit_teacher_evaluation": a rating of a teacher (type "1") or a report from the
// personal center (type "2", no teacher, no nickname, zero scores). Keys in declaration order.
#pragma once
#include <string>

#include "app/framework/config/GameStatic.h"
#include "app/framework/tools/HttpRecord.h"

struct VisualDevelopmentConfig {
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
