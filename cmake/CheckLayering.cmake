# Run as a test: `cmake -DSRC_DIR=<src> -P CheckLayering.cmake`.
# Arrows point down only: nothing under host/ includes a game header, and no
# game file includes a platform library (SDL, GL, Bullet, SQLite, utf8proc,
# Recast/Detour, the HTTP library, rapidjson) or the world's lifecycle plumbing
# (host/core/WorldInternal.h); Recast and Detour stay inside the navigation
# module's .cpp files.
if(NOT IS_DIRECTORY "${SRC_DIR}/host")
  message(FATAL_ERROR "CheckLayering: SRC_DIR=${SRC_DIR} holds no host/ folder")
endif()

file(GLOB top_dirs LIST_DIRECTORIES true "${SRC_DIR}/*")
set(game_dirs "")
foreach(dir ${top_dirs})
  get_filename_component(name ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT name STREQUAL "host")
    list(APPEND game_dirs ${name})
  endif()
endforeach()
list(JOIN game_dirs "|" game_pattern)

set(faults "")

# Appends "file:line: text" for every line of FILE that matches REGEX.
function(report_matches file regex why)
  file(STRINGS ${file} lines REGEX "${regex}")
  foreach(line ${lines})
    file(RELATIVE_PATH rel "${SRC_DIR}" "${file}")
    list(APPEND faults "${rel}: ${line}  (${why})")
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE host_files "${SRC_DIR}/host/*.h" "${SRC_DIR}/host/*.cpp")
foreach(file ${host_files})
  report_matches(${file} "^[ \t]*#[ \t]*include[ \t]*\"(${game_pattern})/" "the host includes a game header")
endforeach()

set(navigation_pattern "^[ \t]*#[ \t]*include[ \t]*<(recastnavigation/|Recast|Detour|DebugDraw)")
foreach(file ${host_files})
  if(NOT file MATCHES "/host/nav/[^/]*\\.cpp$")
    report_matches(${file} "${navigation_pattern}" "Recast and Detour belong inside host/nav's .cpp files")
  endif()
endforeach()

set(library_pattern "^[ \t]*#[ \t]*include[ \t]*<(SDL|GLES|GL/|EGL|epoxy|bullet/|btBullet|Bullet|BulletCollision|LinearMath|sqlite3|utf8proc|recastnavigation/|Recast|Detour|DebugDraw|httplib|rapidjson)")
foreach(name ${game_dirs})
  if(name STREQUAL "app")
    continue()
  endif()
  file(GLOB_RECURSE game_files "${SRC_DIR}/${name}/*.h" "${SRC_DIR}/${name}/*.cpp")
  foreach(file ${game_files})
    report_matches(${file} "${library_pattern}" "game code reaches a platform library")
    report_matches(${file} "^[ \t]*#[ \t]*include[ \t]*\"host/core/WorldInternal.h\""
                   "game code reaches the world's lifecycle plumbing")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Layering broken:\n${text}")
endif()
