# Each folder under tests/ with *_test.cpp files becomes one test program,
# named after its path (tests/framework/graphics -> framework_graphics_tests).
# A folder with its own test_main.cpp supplies main() itself.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
set(test_dirs "")
foreach(test_file IN LISTS test_files)
    get_filename_component(dir ${test_file} DIRECTORY)
    list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)

# Under ThreadSanitizer only the programs whose code starts threads: the application and
# its loading thread, sound and music, diagnostics and HTTP, the game's shell and screens,
# and the round trips of the program itself.
if(VELA_TSAN)
    set(threaded_dirs framework/app framework/sound framework/debug game/shell game/screens e2e)
    list(TRANSFORM threaded_dirs PREPEND ${CMAKE_SOURCE_DIR}/tests/)
    set(test_dirs ${threaded_dirs})
endif()

foreach(dir IN LISTS test_dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
    string(REPLACE "/" "_" target ${rel})
    set(target ${target}_tests)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE VELA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(EXISTS ${dir}/test_main.cpp)
        target_link_libraries(${target} PRIVATE game GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${target} PRIVATE game GTest::gtest_main GTest::gmock)
    endif()
    if(target STREQUAL "tools_soak_tests")
        target_link_libraries(${target} PRIVATE soak)
    endif()
    # The end-to-end tests run the programs themselves, with scripts from the tree.
    if(target STREQUAL "e2e_tests")
        add_dependencies(${target} birds birds_soak)
        target_compile_definitions(${target} PRIVATE VELA_E2E_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()
