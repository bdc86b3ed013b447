# Checks the includes of src/ against the layers the folders stand for:
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# The link lines keep a logic target from linking a window target; this check
# also keeps a header of a higher layer from being included (every target
# sees the whole of src/ on its include path), and finds include loops.
#
# Ranks: a folder includes only itself and folders of a lower rank. The logic
# folders come first, lowest first; ui/kit is below the working windows of
# ui/; app/ and cli/ are on top, and cli/ sees logic only.
set(ranks
  "platform/notify=0" "platform/memory=0"
  "platform/db=1" "platform/fonts=1" "platform/report=1" "texts=1"
  "desktop=2" "data/numbering=2" "data/register=2" "data/grid=2" "data/safety=2" "update=2" "accounts=2"
  "data/lookup=3" "data=3"
  "users=4" "cheque=4"
  "designer=5" "issuing=5" "receiving=5"
  "printing=6"
  "ui/kit=10"
  "ui=11"
  "app=20" "cli=20")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The folder a file of src/ belongs to: the longest ranked prefix of its path.
function(folder_of path out)
  set(best "")
  foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    string(LENGTH "${name}" length)
    string(LENGTH "${best}" bestLength)
    if(path MATCHES "^${name}/" AND length GREATER bestLength)
      set(best "${name}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(rank_of folder out)
  foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 rank)
    if(name STREQUAL folder)
      set(${out} "${rank}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cpp.in")
set(faults "")
set(units "")
foreach(source IN LISTS sources)
  folder_of("${source}" from)
  if(from STREQUAL "")
    list(APPEND faults "${source}: its folder has no layer")
    continue()
  endif()
  rank_of("${from}" fromRank)
  # A class's header and source are one unit for the loop check.
  string(REGEX REPLACE "\\.(h|cpp|cpp\\.in)$" "" unit "${source}")
  list(APPEND units "${unit}")
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(directory "${source}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(EXISTS "${SOURCE_DIR}/${directory}/${included}")
      set(target "${directory}/${included}")
    elseif(EXISTS "${SOURCE_DIR}/${included}")
      set(target "${included}")
    else()
      continue() # generated or outside src/
    endif()
    get_filename_component(target "${target}" ABSOLUTE BASE_DIR "${SOURCE_DIR}")
    file(RELATIVE_PATH target "${SOURCE_DIR}" "${target}")
    folder_of("${target}" to)
    rank_of("${to}" toRank)
    if(NOT from STREQUAL to AND NOT toRank LESS fromRank)
      list(APPEND faults "${source} (${from}) includes ${target} (${to}), which is not below it")
    endif()
    if(from STREQUAL "cli" AND to MATCHES "^(ui|ui/kit|app)$")
      list(APPEND faults "${source}: the command line includes the window ${target}")
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" targetUnit "${target}")
    if(NOT targetUnit STREQUAL unit)
      list(APPEND edges_${unit} "${targetUnit}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES units)

# Include loops: take away, again and again, every unit that includes no
# unit still left and every unit that no unit still left includes; whatever
# is left at the end lies on a loop or between two.
set(left ${units})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(included "")
  foreach(unit IN LISTS left)
    foreach(target IN LISTS edges_${unit})
      list(FIND left "${target}" index)
      if(NOT index EQUAL -1)
        list(APPEND included "${target}")
      endif()
    endforeach()
  endforeach()
  set(next "")
  foreach(unit IN LISTS left)
    set(blocked FALSE)
    foreach(target IN LISTS edges_${unit})
      list(FIND left "${target}" index)
      if(NOT index EQUAL -1)
        set(blocked TRUE)
        break()
      endif()
    endforeach()
    list(FIND included "${unit}" index)
    if(blocked AND NOT index EQUAL -1)
      list(APPEND next "${unit}")
    else()
      set(progress TRUE)
    endif()
  endforeach()
  set(left ${next})
endwhile()
foreach(unit IN LISTS left)
  set(within "")
  foreach(target IN LISTS edges_${unit})
    list(FIND left "${target}" index)
    if(NOT index EQUAL -1)
      list(APPEND within "${target}")
    endif()
  endforeach()
  list(JOIN within ", " within)
  list(APPEND faults "${unit} lies on an include loop: it includes ${within}")
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layers are broken:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep to their layers; no include loop")
