# Installs the build into a scratch prefix and checks that the program, its desktop entry,
# its icon and its help land where a desktop finds them, that every picture and page an
# installed help page refers to (src=, and href= of a page beside it) is installed with
# it, and that both programs tell their version:
# cmake -DBUILD=dir -DPREFIX=dir -DVERSION=x.y -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/kavrel bin/kavrel-batch share/applications/kavrel.desktop
        share/icons/hicolor/scalable/apps/kavrel.svg share/doc/Kavrel/help/program.html
        share/doc/Kavrel/help/262.html share/doc/Kavrel/LICENSE)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Every reference of every installed page, resolved beside the page: pictures (src=) and
# the other pages (href= without a scheme or a mere #anchor).
set(help ${PREFIX}/share/doc/Kavrel/help)
file(GLOB pages ${help}/*.html)
set(pictures 0)
foreach(page IN LISTS pages)
  file(READ ${page} html)
  string(REGEX MATCHALL "(src|href)[ \t\r\n]*=[ \t\r\n]*(\"[^\"]*\"|'[^']*')" references "${html}")
  foreach(reference IN LISTS references)
    string(REGEX REPLACE "^(src|href)[^=]*=[ \t\r\n]*.(.*).$" "\\2" target "${reference}")
    string(REGEX REPLACE "#.*$" "" target "${target}")
    if(target STREQUAL "" OR target MATCHES "^[a-zA-Z][a-zA-Z0-9+.-]*:")
      continue()  # an anchor of the page itself, or an address elsewhere
    endif()
    if(reference MATCHES "^src")
      math(EXPR pictures "${pictures} + 1")
    endif()
    get_filename_component(page_name ${page} NAME)
    if(NOT EXISTS ${help}/${target})
      message(FATAL_ERROR "${page_name} refers to ${target}, which is not installed beside it")
    endif()
  endforeach()
endforeach()
# The pages show pictures: a pattern that found none would check nothing.
if(pictures EQUAL 0)
  message(FATAL_ERROR "no picture found in the installed help pages")
endif()

file(STRINGS ${PREFIX}/share/applications/kavrel.desktop entry)
foreach(line "Exec=kavrel" "Icon=kavrel" "Type=Application")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
foreach(program kavrel kavrel-batch)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version OUTPUT_VARIABLE said
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version said '${said}' (${status})")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
