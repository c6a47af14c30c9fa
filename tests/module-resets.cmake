# Every module that keeps state registers its reset, so that each test case
# can start from the program's first state:
#   cmake -DROOT=<program source folder> -P module-resets.cmake
# A source file holds module state when a variable is defined at namespace
# scope (a line that starts at the margin) and is not a constant; such a
# file must call Resets::Register. The terminal hosts are left out: one per
# process, never linked into a test.
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "module-resets.cmake: ROOT is not set")
endif()

set(EXEMPT TerminalHost.cpp TerminalScreen.cpp TerminalSignals.cpp TerminalKeys.cpp)

file(GLOB_RECURSE sources "${ROOT}/*.cpp")
set(unreset "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH shown "${ROOT}" "${source}")
  if(shown MATCHES "^(tests|bench|fuzz)/")
    continue()
  endif()
  get_filename_component(leaf "${source}" NAME)
  if(leaf IN_LIST EXEMPT)
    continue()
  endif()
  # type name [array] [= value | {value}];  at the margin
  file(STRINGS "${source}" lines
       REGEX "^(static |volatile )?[A-Za-z_][A-Za-z0-9_:<>, ]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])*( ?= ?[^=].*|{.*})?;$")
  set(state "")
  foreach(line IN LISTS lines)
    # file(STRINGS) splits a line at its ';': the empty piece after it is no line
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^(const|constexpr|static const|static constexpr|inline constexpr|extern|using|typedef|return|struct|class|enum|namespace|template|thread_local const) ")
      set(state "${line}")
      break()
    endif()
  endforeach()
  if(state)
    file(STRINGS "${source}" registered REGEX "Resets::Register\\(")
    if(NOT registered)
      list(APPEND unreset "${shown}: ${state}")
    endif()
  endif()
endforeach()

if(unreset)
  list(JOIN unreset "\n  " text)
  message(FATAL_ERROR "Module state that no registered reset covers (add Resets::Register at the end of the file):\n  ${text}")
endif()
message(STATUS "Every module of ${ROOT} with state registers its reset.")
