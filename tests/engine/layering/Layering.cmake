# The engine's layering, checked by CTest (the build checks the includes too, see
# engine/CMakeLists.txt):
# - engine_layering: each engine folder includes only the folders it declares;
# - engine_layering_case_*: the check itself, on small trees that follow or break their layers;
# - engine_layering_app_include: the engine's own compile flags cannot reach an app header.
set(LUMI_LAYERING_DIR ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME engine_layering COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${PROJECT_SOURCE_DIR}/engine
  -DLAYERS=${LUMI_ENGINE_LAYERS_FILE} -P ${LUMI_ENGINE_LAYERS_CHECK})

file(GLOB LAYERING_CASES LIST_DIRECTORIES true ${LUMI_LAYERING_DIR}/cases/*)
foreach(case ${LAYERING_CASES})
  get_filename_component(name ${case} NAME)
  add_test(NAME engine_layering_case_${name} COMMAND ${CMAKE_COMMAND} -DCASE=${case}
    -DCHECKER=${LUMI_ENGINE_LAYERS_CHECK} -P ${LUMI_LAYERING_DIR}/RunCase.cmake)
endforeach()

add_test(NAME engine_layering_app_include COMMAND ${CMAKE_COMMAND}
  -DCOMPILE_COMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json
  -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${PROJECT_BINARY_DIR}/layering
  "-DFOLDERS=${LUMI_ENGINE_FOLDERS}" -P ${LUMI_LAYERING_DIR}/AppIncludeFails.cmake)
set_tests_properties(engine_layering_app_include PROPERTIES TIMEOUT 120)
