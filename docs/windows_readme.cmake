# The Windows zip's README.txt, made from the README: its part on what Asklet
# is and its part on Windows without the building on Debian, with no
# pictures (the zip holds none) and Windows line ends.
#   cmake -DREADME=README.md -DOUTPUT=README.txt -P windows_readme.cmake

# The text from the heading `heading` up to the next heading of its level or
# above; heading included.
function(readme_part text heading result)
  string(FIND "${text}" "\n${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${README} has no heading ${heading}")
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(LENGTH "${heading}\n" skip)
  string(SUBSTRING "${rest}" ${skip} -1 body)
  string(REGEX MATCH "^#+" level "${heading}")
  string(LENGTH "${level}" depth)
  set(end -1)
  foreach(d RANGE 1 ${depth})
    string(REPEAT "#" ${d} marks)
    string(FIND "${body}" "\n${marks} " found)
    if(NOT found EQUAL -1 AND (end EQUAL -1 OR found LESS end))
      set(end ${found})
    endif()
  endforeach()
  if(NOT end EQUAL -1)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${body}" 0 ${end} body)
  endif()
  set(${result} "${heading}\n${body}" PARENT_SCOPE)
endfunction()

file(READ ${README} text)
readme_part("${text}" "## What Asklet is" about)
readme_part("${text}" "## Windows" windows)
readme_part("${windows}" "### Building it on Debian" building)
string(REPLACE "${building}" "" windows "${windows}")
set(readme "# Asklet for Windows\n\n${about}${windows}")
# The pictures go, and the tables that hold them (the parts have no others).
string(REGEX REPLACE "\n[|!][^\n]*" "" readme "${readme}")
string(REGEX REPLACE "\n\n\n+" "\n\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${OUTPUT} "${readme}")
