# The include rules of a program's folders:
#   cmake -DROOT=<quorvel source folder> -P layers.cmake
#   cmake -DROOT=<mealwick source folder> -DPROGRAM=mealwick -P layers.cmake
# 1. quorvel's folders are layers: a file includes headers of its own folder
#    and of the folders below it, never of a folder above. (mealwick is one
#    layer over its platform/, and platform/ includes nothing of the layer
#    above.) Every include that runs upward is listed and fails the check.
# 2. Inside a folder, no modules include each other in a circle (a module is
#    X.h with X.cpp, and XInternal.h, a private header shared by its source
#    files, when it has one; a circle is a group of modules each reaching the others
#    through includes). The circles of today are listed below as allowed
#    while they wait to be broken; any other circle fails the check.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "layers.cmake: ROOT is not set")
endif()
if(NOT DEFINED PROGRAM)
  set(PROGRAM quorvel)
endif()

# Folders lowest first; "." is the program's own top folder. Circles are
# written "folder: module module ...", the modules in alphabetical order.
if(PROGRAM STREQUAL "mealwick")
  set(LAYERS platform .)
  set(ALLOWED_CIRCLES
    ".: Journal Records")
else()
  set(LAYERS platform toolkit setup store ordering output app)
  set(ALLOWED_CIRCLES
    "output: labels printout report"
    "setup: ColorsDialog PathDialog SetupCommand"
    "store: Customisation file"
    "platform: Host Keyboard")
endif()

set(upward "")
set(circles "")
list(LENGTH LAYERS count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET LAYERS ${index} layer)
  file(GLOB sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")

  # The modules of the folder, and the edges between them ("from>to").
  set(modules "")
  set(edges "")
  foreach(source IN LISTS sources)
    get_filename_component(module "${source}" NAME_WE)
    string(REGEX REPLACE "Internal$" "" module "${module}")
    list(APPEND modules "${module}")
  endforeach()
  list(REMOVE_DUPLICATES modules)

  foreach(source IN LISTS sources)
    get_filename_component(module "${source}" NAME_WE)
    string(REGEX REPLACE "Internal$" "" module "${module}")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      if(included MATCHES "^([^/]+)/")
        set(target "${CMAKE_MATCH_1}")
      else()
        set(target "${layer}")   # an include without a folder: the file's own
      endif()
      list(FIND LAYERS "${target}" target_index)
      if(target_index GREATER index)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND upward "${shown}: ${line} (${layer} is below ${target})")
      elseif(target STREQUAL layer)
        get_filename_component(to "${included}" NAME_WE)
        string(REGEX REPLACE "Internal$" "" to "${to}")
        if(NOT to STREQUAL module AND to IN_LIST modules)
          list(APPEND edges "${module}>${to}")
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES edges)

  # What each module reaches through includes inside the folder.
  foreach(module IN LISTS modules)
    set(reached "")
    set(frontier "${module}")
    while(frontier)
      list(POP_FRONT frontier from)
      foreach(edge IN LISTS edges)
        if(edge MATCHES "^${from}>(.+)$")
          set(to "${CMAKE_MATCH_1}")
          if(NOT to IN_LIST reached)
            list(APPEND reached "${to}")
            list(APPEND frontier "${to}")
          endif()
        endif()
      endforeach()
    endwhile()
    set(reach_${module} "${reached}")
  endforeach()

  # A module that reaches itself is in a circle: with every module it
  # reaches that reaches it back.
  foreach(module IN LISTS modules)
    if(module IN_LIST reach_${module})
      set(circle "")
      foreach(other IN LISTS reach_${module})
        if(module IN_LIST reach_${other})
          list(APPEND circle "${other}")
        endif()
      endforeach()
      list(SORT circle CASE INSENSITIVE)
      list(JOIN circle " " circle)
      list(APPEND circles "${layer}: ${circle}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES circles)

set(new_circles "")
foreach(circle IN LISTS circles)
  if(circle IN_LIST ALLOWED_CIRCLES)
    message(STATUS "An include circle still waiting to be broken: ${circle}")
  else()
    list(APPEND new_circles "${circle}")
  endif()
endforeach()
foreach(allowed IN LISTS ALLOWED_CIRCLES)
  if(NOT allowed IN_LIST circles)
    message(STATUS "Broken, and no longer needs its allowance in layers.cmake: ${allowed}")
  endif()
endforeach()

set(faults "")
if(upward)
  list(JOIN upward "\n  " text)
  string(APPEND faults "Includes that run up a layer:\n  ${text}\n")
endif()
if(new_circles)
  list(JOIN new_circles "\n  " text)
  string(APPEND faults "Modules that include each other in a circle:\n  ${text}\n")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "Every include of ${ROOT} runs down, in no new circle.")
