find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VQ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Sections laid out on page boundaries in the file let Wine map the program instead of copying it
  # into memory: only the code that runs becomes resident.
  add_link_options(-Wl,--file-alignment,4096)
endif()

option(VQ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# -O2 in place of CMake's -O3 for a release: -O3 unrolls and inlines into half a megabyte more code than
# it gains here, and under Wine most 64 KB blocks of the program's code become resident in a run, so the
# size of the code is close to what it costs beside the game.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

# The folders whose code runs once a request, a check or a start, or briefly once a tick, never once a
# frame (start-up, the routes and the server; judging; the Windows wrappers, which wait on the system
# rather than compute). Under Wine a page of code that ran once stays resident for the rest of the run,
# so these are built for size.
set(VQ_BUILT_FOR_SIZE
    vq_analysis vq_app vq_checks vq_controller vq_core vq_driver vq_fixes vq_gamesettings vq_hardware
    vq_history vq_home vq_ratings vq_report vq_tweaks vq_update vq_updater vq_verdict)

# vq_library(NAME folder DEPS ...): one folder, one static library. Every .cpp of the folder is in it;
# headers are included as "folder/name.h" from the libs/ and src/ roots.
function(vq_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/libs ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vq_third_party ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS})
  if(WIN32 AND name IN_LIST VQ_BUILT_FOR_SIZE)
    target_compile_options(${name} PRIVATE -Os)
  endif()
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled.h)
endfunction()

# vq_embed(TARGET target NAME symbol FILE path): compiles a file's bytes into the target as
# `std::string_view symbol()` declared in "embedded/symbol.h".
function(vq_embed)
  cmake_parse_arguments(ARG "" "TARGET;NAME;FILE;NAMESPACE" "" ${ARGN})
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE vq::embedded)
  endif()
  set(out_dir ${CMAKE_BINARY_DIR}/generated/embedded)
  add_custom_command(
      OUTPUT ${out_dir}/${ARG_NAME}.cpp ${out_dir}/${ARG_NAME}.h
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/embed.py
              ${ARG_FILE} ${out_dir} ${ARG_NAME} ${ARG_NAMESPACE}
      DEPENDS ${ARG_FILE} ${CMAKE_SOURCE_DIR}/cmake/embed.py
      VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${out_dir}/${ARG_NAME}.cpp)
  target_include_directories(${ARG_TARGET} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()

# vq_test(NAME folder DEPS ...): one test program of a tests/ folder, run by CTest as one test.
function(vq_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VQ_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled.h)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  # Under Wine a crashed program can still exit with code 0: a run passes only when the test program
  # got to its summary and nothing failed.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
endfunction()

# vq_beside_standin(TARGET program STANDIN name AS file [FOLDER folder]): builds the program into a folder
# of its own with the test PC's stand-in `vq_standin_<name>` copied beside it as `file`, where it is found
# first, so the program above still runs on a machine without it.
function(vq_beside_standin)
  cmake_parse_arguments(ARG "" "TARGET;STANDIN;AS;FOLDER" "" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${ARG_TARGET})
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FOLDER})
  set_target_properties(${ARG_TARGET} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out_dir})
  add_dependencies(${ARG_TARGET} vq_standin_${ARG_STANDIN})
  add_custom_command(TARGET ${ARG_TARGET} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vq_standin_${ARG_STANDIN}> ${out_dir}/${ARG_AS})
endfunction()

# vq_standin_test(name SOURCE file STANDIN name AS file DEPS ... [ENVIRONMENT ...]): one test program
# run beside a stand-in of the test PC (see vq_beside_standin), passing only when it reached its summary.
function(vq_standin_test name)
  cmake_parse_arguments(ARG "" "SOURCE;STANDIN;AS" "DEPS;ENVIRONMENT" ${ARGN})
  get_filename_component(folder ${ARG_SOURCE} DIRECTORY)
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  vq_beside_standin(TARGET ${name} STANDIN ${ARG_STANDIN} AS ${ARG_AS} FOLDER ${folder})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${ARG_ENVIRONMENT}"
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]" FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
endfunction()
