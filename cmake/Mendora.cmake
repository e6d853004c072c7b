# Shared build settings and the helper that declares one engine module.

add_library(mendora_warnings INTERFACE)
target_compile_options(mendora_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(MENDORA_WERROR)
  target_compile_options(mendora_warnings INTERFACE -Werror)
endif()

if(MENDORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# engine_module(NAME [DEPENDS targets...] [PRIVATE_DEPENDS targets...])
# Builds every .cpp in engine/NAME into the library target engine_NAME.
# A module links only what it names, so an include of a module above it
# fails to build.
function(engine_module name)
  cmake_parse_arguments(M "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${sources})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(engine_${name} PUBLIC ${M_DEPENDS} PRIVATE mendora_warnings ${M_PRIVATE_DEPENDS})
endfunction()

# mendora_test(NAME SOURCES... LIBS...): one GoogleTest executable registered with CTest.
function(mendora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock mendora_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
