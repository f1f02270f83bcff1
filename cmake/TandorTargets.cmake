# Helpers that give every Tandor target the same warnings and layout.

function(tandor_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  if(TANDOR_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The loader that qmlcachegen writes for a QML module is compiled with the
# module's options, our warnings among them. GCC 12 inlines Qt's QHash lookup
# into it and reports a null dereference that the lookup's own check rules out
# (a false positive of that compiler), so that one warning is off for that one
# generated file. Without ahead-of-time compilation there is no loader.
function(tandor_quiet_qmlcache_loader module)
  if(TARGET ${module}_qmlcache)
    target_compile_options(${module}_qmlcache PRIVATE -Wno-null-dereference)
  endif()
endfunction()

# Compiles a target's files in batches of eight: files that share most of
# their headers (the standard library, Qt, GoogleTest) parse them once per
# batch instead of once per file, which more than halves a build. Names in one
# file's anonymous namespace must therefore be unique within the target; a file
# that cannot share a batch is marked SKIP_UNITY_BUILD_INCLUSION with the reason.
function(tandor_compile_in_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# An engine module: a static library named after the module, whose headers are
# included as "Module/Header.hpp", with an alias Tandor::<Name without prefix>.
function(tandor_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Sources")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  tandor_set_warnings(${name})
  tandor_compile_in_batches(${name})
  string(REPLACE "Tandor" "" short "${name}")
  add_library(Tandor::${short} ALIAS ${name})
endfunction()

# Options for every qt_add_qml_module call. Without ahead-of-time compilation
# the engine compiles the QML when it loads it: the same behaviour, and a much
# shorter build where the generated C++ would be compiled with sanitizers.
if(TANDOR_QML_CACHEGEN)
  set(TANDOR_QML_MODULE_OPTIONS "")
else()
  set(TANDOR_QML_MODULE_OPTIONS NO_CACHEGEN)
endif()

# Compiles the targets made after it in this folder without the checks for
# undefined behaviour: the suites, the benchmarks and the tools that drive the
# application, whose compilation the checks made 60% longer. The code they
# exercise keeps the checks, and they keep AddressSanitizer's.
macro(tandor_check_only_the_code_under_test)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[a-z,]*undefined")
    add_compile_options(-fno-sanitize=undefined)
  endif()
endmacro()

# A GoogleTest suite registered with ctest. Tests never see the real home
# folder: each test points HOME and the XDG folders into its own fixture.
# OWN_MAIN: the suite brings its own main() (the application's tests start Qt).
# SHARDS: how many parts ctest runs the suite in (one by default).
function(tandor_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/Tests")
  tandor_set_warnings(${name})
  tandor_compile_in_batches(${name})
  # One process runs many cases: starting a sanitized Qt process for each case
  # cost several times more than the cases themselves. A large suite is split
  # into SHARDS parts that ctest runs side by side; the output still names each
  # case. Every part carries the suite's name as a label, so a preset can pick
  # suites.
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    if(ARG_SHARDS EQUAL 1)
      set(test_name ${name})
    else()
      set(test_name ${name}-${shard})
    endif()
    add_test(NAME ${test_name} COMMAND ${name})
    set_tests_properties(${test_name} PROPERTIES LABELS ${name}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

function(tandor_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  tandor_set_warnings(${name})
endfunction()

# Builds <file>.gz beside file with the target's name, compressed as Debian
# wants its documentation: the best ratio and no name or time stamp inside.
function(tandor_add_gzipped target file comment)
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT "${file}.gz"
    COMMAND "${GZIP}" -9 --no-name --force --keep "${file}"
    DEPENDS "${file}"
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${file}.gz")
endfunction()
