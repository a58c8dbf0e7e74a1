# The layer check finds what it is there to find: over small trees written in WORK, a tree
# whose includes run the right way passes, and each wrong include (or a folder of no layer)
# fails it, named in its report.
#
# CHECK: the layer check; WORK: an empty directory of the test's own.
set(good
  "core/state.h|#include \"platform/window.h\""
  "engine/run.cpp|#include \"measures/ccei.h\""
  "shell/commands.cpp|#include \"data/reader.h\""
  "python/src/module.cpp|#include \"engine/run.h\""
  "r/src/panel.cpp|#include \"pictures/scene.h\""
  "platform/qt/widget.cpp|#include <QWidget>"
  "tests/shell/commands_test.cpp|#include \"apps/batch/batch_run.h\""
  "build/generated/moc.cpp|#include \"apps/x.h\"")
set(bad
  "r/src/bad.cpp|#include \"shell/commands.h\""
  "r/src/qt.cpp|#include <QString>"
  "python/src/bad.cpp|#include \"apps/batch/batch_run.h\""
  "core/bad.h|#include \"engine/run.h\""
  "data/bad.cpp|  #  include \"reports/summary.h\""
  "misc/tool.cpp|#include \"core/state.h\""
  "stray.cpp|#include \"core/state.h\""
  "platform/window.cpp|#include \"platform/qt/widget.h\"")

function(write_tree dir entries)
  file(REMOVE_RECURSE ${dir})
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 line)
    file(WRITE ${dir}/${path} "${line}\n")
  endforeach()
endfunction()

function(run_check dir result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECK}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

write_tree(${WORK}/good "${good}")
run_check(${WORK}/good status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a tree whose includes run the right way failed the check:\n${output}")
endif()

foreach(entry IN LISTS bad)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  set(tree "${good}")
  list(APPEND tree "${entry}")
  write_tree(${WORK}/bad "${tree}")
  run_check(${WORK}/bad status output)
  if(status EQUAL 0)
    message(FATAL_ERROR "${path} (${entry}) passed the check")
  endif()
  string(FIND "${output}" "${path}:" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "the check failed without naming ${path}:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
