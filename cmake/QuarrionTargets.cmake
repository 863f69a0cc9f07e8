# Shared settings for every target of the project.

function(quarrion_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
 -Wdouble-promotion -Wformat=2)
    if(QUARRION_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# quarrion_library(NAME SOURCES ... [DEPS ...]) - a static library whose headers are included
# from the repository root ("engine/core/GameObject.h").
function(quarrion_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PUBLIC QUARRION_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
                                              QUARRION_GENERATED_DIR="${PROJECT_BINARY_DIR}/generated")
    quarrion_warnings(${name})
endfunction()

# quarrion_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [DISPLAY]) - a GoogleTest executable whose
# cases are registered with CTest one by one. DISPLAY runs it under a private Xvfb server.
function(quarrion_test name)
    cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    quarrion_warnings(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(ARG_DISPLAY)
        list(APPEND ARG_LABELS display)
        # Read by gtest_discover_tests when it is called: set it first.
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/with-display.sh)
    endif()
    set(properties TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABELS)
        # A list does not survive being handed through test discovery, so the labels become one
        # ("ui-display"); `ctest -L` matches label text by regular expression, so `-L ui` and
        # `-L display` both find it.
        list(JOIN ARG_LABELS "-" label)
        list(APPEND properties LABELS "${label}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        PROPERTIES ${properties}
        TEST_PREFIX "${name}.")
endfunction()

# quarrion_bench(NAME SOURCES ... [DEPS ...]) - a Google Benchmark executable (not run by CTest).
function(quarrion_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    quarrion_warnings(${name})
endfunction()
