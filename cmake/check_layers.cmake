# The layers hold: fails when a file includes a header of a layer it may not use, includes
# Qt outside the desktop implementation and the front ends, or stands in a folder that is
# no layer of the program.
#
# Dependencies run one way, from the bottom up:
#   platform -> resources -> core -> analysis -> measures -> engine
#   -> {data, reports, pictures, tools, calc} -> shell -> apps, and reports -> exports -> shell;
#   python and r (the packages) -> engine, data, pictures, never shell or apps.
# tests/ and bench/ may use every layer.
#
# ROOT: the source tree to check.
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/*.h ${ROOT}/*.hpp ${ROOT}/*.c ${ROOT}/*.cc ${ROOT}/*.cpp)

set(base platform resources core)
set(allowed_platform platform)
set(allowed_resources platform resources)
set(allowed_core ${base})
set(allowed_analysis ${base} analysis)
set(allowed_data ${base} data)
set(allowed_engine ${base} analysis measures engine)
set(allowed_reports ${base} analysis measures engine reports)
set(allowed_exports ${base} analysis measures engine reports exports)
set(allowed_pictures ${base} analysis measures engine pictures)
set(allowed_measures ${base} analysis measures)
set(allowed_tools ${base} analysis measures engine tools)
set(allowed_calc ${base} calc)
set(allowed_shell ${base} analysis data reports exports pictures measures engine tools calc shell)
set(allowed_python ${base} analysis measures engine data pictures python)
set(allowed_r ${base} analysis measures engine data pictures r)
set(allowed_apps ${base} analysis data reports exports pictures measures engine tools calc shell apps)
# Folders whose files may use every layer of the program.
set(every_layer tests bench)

set(offenders "")
foreach(file IN LISTS sources)
  # Build trees (build/, a package's own build/ inside its folder) hold no sources of ours.
  if(file MATCHES "(^|/)build[^/]*/")
    continue()
  endif()
  if(NOT file MATCHES "/")
    list(APPEND offenders "${file}: stands in no folder, so in no layer")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" layer "${file}")
  list(FIND every_layer ${layer} everything)
  if(NOT DEFINED allowed_${layer} AND everything EQUAL -1)
    list(APPEND offenders "${file}: ${layer}/ is no layer of the program")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    # Qt belongs to the desktop implementation, the front ends, and the GUI tests that
    # drive the real widgets; everything else reaches it through the platform layer.
    if(line MATCHES "<Q" AND NOT file MATCHES "^(platform/qt|apps|tests/gui)/")
      list(APPEND offenders "${file}: Qt (${line})")
    endif()
    if(NOT DEFINED allowed_${layer})
      continue()  # tests and bench may use every layer of the program
    endif()
    if(line MATCHES "\"([a-z_]+)/")
      set(target ${CMAKE_MATCH_1})
      if(DEFINED allowed_${target})
        list(FIND allowed_${layer} ${target} found)
        if(found EQUAL -1)
          list(APPEND offenders "${file}: ${layer} may not use ${target} (${line})")
        endif()
      endif()
    endif()
    # The platform's own implementations stand apart: the interface never includes
    # either, and neither includes the other.
    if(line MATCHES "\"platform/(headless|qt)/" AND file MATCHES "^platform/")
      string(REGEX MATCH "^platform/(headless|qt)/" own "${file}")
      if(own STREQUAL "" OR NOT line MATCHES "\"${own}")
        list(APPEND offenders "${file}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " report)
  message(FATAL_ERROR "Includes that run the wrong way:\n  ${report}")
endif()
