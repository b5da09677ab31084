/*
 * Expands one button table three times: to register the handlers, to define them and to list them.
 * A row added to LUMI_CLASS_HOME_BUTTONS therefore reaches all three without further edits here.
 */
#include "app/pages/LearnPractice/ClassHomeView.h"

#include "app/pages/PageNavigation.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(ClassHomeView) {
// The handler is registered under its own identifier as text, so renaming a row also changes the
// name it is bound by.
#define LUMI_CLASS_HOME_REGISTER(handler, package) t.Handler(#handler, &ClassHomeView::handler);
  LUMI_CLASS_HOME_BUTTONS(LUMI_CLASS_HOME_REGISTER)
#undef LUMI_CLASS_HOME_REGISTER
}

// The row (HomeBtnOnClick, "HomePage") becomes a method HomeBtnOnClick that calls
// SwitchTo("HomePage").
#define LUMI_CLASS_HOME_DEFINE(handler, package) \
  void ClassHomeView::handler() {                \
    PageNavigation::SwitchTo(package);           \
  }
LUMI_CLASS_HOME_BUTTONS(LUMI_CLASS_HOME_DEFINE)
#undef LUMI_CLASS_HOME_DEFINE

std::vector<std::pair<std::string, std::string>> ClassHomeView::Packages() {
  return {
#define LUMI_CLASS_HOME_LIST(handler, package) {#handler, package},
      LUMI_CLASS_HOME_BUTTONS(LUMI_CLASS_HOME_LIST)
#undef LUMI_CLASS_HOME_LIST
  };
}
