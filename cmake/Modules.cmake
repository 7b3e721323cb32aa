# Every module is a static library made of the sources in its folder, so a new
# file is picked up without touching the build. Our own code builds with strict
# warnings; third-party headers are included as system headers.
set(SNOWROLL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough)
if(SNOWROLL_WERROR)
  list(APPEND SNOWROLL_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside std::string's own code when a
# literal is put in front of a string (a known false positive of that release).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SNOWROLL_WARNINGS -Wno-restrict)
endif()

if(SNOWROLL_FUZZ)
  # Every module is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  # Null-pointer offsets stay recoverable so .ci/ubsan.supp can pass over the
  # JSON reader's own; halt_on_error still stops at any report not listed there.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow)
  add_link_options(-fsanitize=address,undefined)
elseif(SNOWROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(snowroll_warnings target)
  target_compile_options(${target} PRIVATE ${SNOWROLL_WARNINGS})
endfunction()

# snowroll_module(NAME dir DEPS ... PRIVATE_DEPS ...)
# Modules are object libraries: components register themselves from static
# registrars, which a static archive would drop. Executables link every module
# through snowroll_link_modules().
function(snowroll_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${dir})
    message(FATAL_ERROR "module ${name}: folder ${dir} does not exist")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
  else()
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    # Private library dependencies still have to reach the final link.
    target_link_libraries(${name} INTERFACE ${M_PRIVATE_DEPS})
    snowroll_warnings(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY SNOWROLL_MODULES ${name})
endfunction()

function(snowroll_link_modules target)
  get_property(modules GLOBAL PROPERTY SNOWROLL_MODULES)
  target_link_libraries(${target} PRIVATE ${modules})
endfunction()

# snowroll_test(NAME dir DEPS ...): one GoogleTest binary per test folder.
function(snowroll_test name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} snowroll_testsupport GTest::gtest GTest::gmock)
  snowroll_link_modules(${name})
  snowroll_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SNOWROLL_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()
