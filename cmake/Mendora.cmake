# Shared build settings and the helper that declares one engine module.

add_library(mendora_warnings INTERFACE)
target_compile_options(mendora_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MENDORA_WERROR)
  target_compile_options(mendora_warnings INTERFACE -Werror)
endif()

# What every test process runs with (add it to any add_test of your own):
# no display and no sound card needed. Mesa's software rasteriser draws on the
# calling thread instead of starting a worker per core: test pictures are tiny,
# CTest already runs one process per core, and the leak checker's
# stop-the-world pass at exit has once crashed while those workers wound down.
set(MENDORA_TEST_ENV "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy" "LP_NUM_THREADS=0")

if(MENDORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MENDORA_FUZZ needs clang (libFuzzer): scripts/build.sh fuzz")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link the
  # fuzzer's main.
  # RapidJSON's parse stack adds to a null pointer before its first
  # allocation (harmless, and not ours); that one check only reports, so
  # cmake/ubsan.supp can leave it out while every other report stops the run.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow)
  add_link_options(-fsanitize=address,undefined)
endif()

if(MENDORA_SANITIZE)
  # float-cast-overflow is not part of "undefined": a float too large for the
  # int it is turned into (a radius of 1e8 in pixels, say) must stop the run too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang also reports an offset added to a null pointer, which RapidJSON
    # does; that one check only reports, so cmake/ubsan.supp can leave the
    # library out while halt_on_error stops the run at anything else.
    add_compile_options(-fsanitize-recover=pointer-overflow)
    list(APPEND MENDORA_TEST_ENV
         "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/ubsan.supp")
  endif()
  # Mesa's software GL driver is loaded and unloaded by the GL ES context; the
  # leak checker then reports its few start-up allocations from an unmapped
  # library, and its LLVM pairs new with free. Keeping the driver loaded for
  # the whole process (it must come after the sanitizer runtime) lets our own
  # leaks show and the driver's stay out of the report.
  # clang links its sanitizer runtime into each program, so only gcc's
  # shared one has to be preloaded ahead of the driver.
  set(mendora_preload "")
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE mendora_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(mendora_preload "${mendora_asan_runtime}:")
  endif()
  find_file(MENDORA_GL_DRIVER swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/x86_64-linux-gnu/dri /usr/lib/dri
            NO_DEFAULT_PATH)
  if(MENDORA_GL_DRIVER)
    list(APPEND MENDORA_TEST_ENV "LD_PRELOAD=${mendora_preload}${MENDORA_GL_DRIVER}")
  endif()
  list(APPEND MENDORA_TEST_ENV "ASAN_OPTIONS=alloc_dealloc_mismatch=0")
  list(APPEND MENDORA_TEST_ENV "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
endif()

# mendora_stage_includes(TARGET FOLDER): TARGET and what links it see FOLDER
# (a path below the source root, as it is included: "Classes",
# "tools/contentcheck") and nothing else of the source tree. The staged
# include folder build/include/TARGET holds one link, FOLDER, to the source
# folder; a header elsewhere in the tree is not found (tests/layers/).
function(mendora_stage_includes target folder)
  set(staged ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${staged}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${staged}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${staged})
endfunction()

if(MENDORA_TSAN)
  if(MENDORA_SANITIZE OR MENDORA_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MENDORA_TSAN needs clang and no other sanitizer: scripts/build.sh tsan")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # A race report fails the test that caused it, with both stacks.
  set(MENDORA_TSAN_OPTIONS "halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
  list(APPEND MENDORA_TEST_ENV "TSAN_OPTIONS=${MENDORA_TSAN_OPTIONS}")
endif()

# The one heap allocation counter (tests/support/AllocationCounter.h): the
# tests that insist on allocation-free frames and the benchmarks that report
# allocations link it, and it replaces operator new in their programs. Declared after the sanitizer
# options, which it must be built with.
add_library(mendora_allocation_counter STATIC ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
target_include_directories(mendora_allocation_counter PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(mendora_allocation_counter PRIVATE mendora_warnings)

# engine_module(NAME [DEPENDS targets...] [PRIVATE_DEPENDS targets...])
# Builds every .cpp in engine/NAME into the library target engine_NAME.
# A module sees only its own headers and those of the modules it names:
# its include folder in the build tree holds nothing but engine/NAME (a link
# to the source folder), and the modules it depends on hand it theirs. An
# include of a module above it therefore fails to build
# (tests/layers/ proves it).
function(engine_module name)
  cmake_parse_arguments(M "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${sources})
  mendora_stage_includes(engine_${name} engine/${name})
  target_link_libraries(engine_${name} PUBLIC ${M_DEPENDS} PRIVATE mendora_warnings ${M_PRIVATE_DEPENDS})
endfunction()

# mendora_test(NAME SOURCES... LIBS... [LABELS...]): one GoogleTest
# executable registered with CTest, its tests carrying LABELS (default
# unit): unit for a class or a tool on its own, screen for a game screen on
# the built content, e2e for the built program run as a player would, slow
# for what takes minutes. `ctest -L 'unit|screen'` is the quick subset.
function(mendora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock mendora_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The variables go through `env` as the launcher of every test and of the
  # discovery run: handed to the ENVIRONMENT property, a list is split again on
  # its way through test discovery and all but the first variable are lost.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${MENDORA_TEST_ENV})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()
