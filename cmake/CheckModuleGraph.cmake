# Fails when the committed picture of the modules (SVG) shows other
# dependencies than the build's targets have (GENERATED, the modules.dot
# that cmake/ModuleGraph.cmake wrote):
#   cmake -DGENERATED=.../modules.dot -DCOMMITTED=docs/images/modules.svg -P cmake/CheckModuleGraph.cmake
# dot names every edge of an SVG in a <title>, "a&#45;&gt;b"; the layout
# itself may differ between graphviz versions and is not compared.
file(STRINGS ${GENERATED} lines REGEX "^  \"[^\"]+\" -> \"[^\"]+\";$")
set(expected)
foreach(line ${lines})
  string(REGEX REPLACE "^  \"([^\"]+)\" -> \"([^\"]+)\";$" "\\1->\\2" edge "${line}")
  list(APPEND expected "${edge}")
endforeach()
file(STRINGS ${COMMITTED} titles REGEX "<title>.*&#45;&gt;.*</title>")
set(shown)
foreach(title ${titles})
  string(REGEX REPLACE ".*<title>(.*)</title>.*" "\\1" edge "${title}")
  string(REPLACE "&#45;&gt;" "->" edge "${edge}")
  string(REPLACE "&#45;" "-" edge "${edge}")
  list(APPEND shown "${edge}")
endforeach()
list(SORT expected)
list(SORT shown)
if(NOT expected STREQUAL shown)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${shown})
  set(extra ${shown})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "${COMMITTED} does not match the build's targets.\n"
                      "  not drawn: ${missing}\n  drawn but gone: ${extra}\n"
                      "Copy the build's rendering over it: cp ${GENERATED_SVG} ${COMMITTED}")
endif()
list(LENGTH expected count)
message(STATUS "${COMMITTED} shows the build's ${count} dependencies")
