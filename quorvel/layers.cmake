# The include rule of quorvel's folders: a file includes headers of its own
# folder and of the folders below it, never of a folder above.
#   cmake -DROOT=<quorvel source folder> -P layers.cmake
# Lists every include that runs upward and fails when there is one.
set(LAYERS platform toolkit setup store ordering output app)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "layers.cmake: ROOT is not set")
endif()

set(upward "")
list(LENGTH LAYERS count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET LAYERS ${index} layer)
  file(GLOB sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" target "${line}")
      list(FIND LAYERS "${target}" target_index)
      if(target_index GREATER index)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND upward "${shown}: ${line} (${layer} is below ${target})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(upward)
  list(JOIN upward "\n  " text)
  message(FATAL_ERROR "Includes that run up a layer:\n  ${text}")
endif()
message(STATUS "Every include of ${ROOT} runs down.")
