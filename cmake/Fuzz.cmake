# Every reader of outside input has a fuzz target, tests/fuzz/<name>_fuzz.cpp,
# with its seeds in tests/fuzz/seeds/<name>/ and the inputs that once broke it
# in tests/fuzz/findings/<name>/.
#
# With VELA_FUZZ (clang only) each becomes fuzz_<name>, a libFuzzer program
# (scripts/fuzz builds and runs them). Otherwise each becomes
# fuzz_replay_<name>, linked with a small driver that feeds it the files it is
# given, and ctest replays its seeds and findings: the regression run of
# scripts/test and CI, with any compiler (not under VELA_TSAN: they start no threads).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)

foreach(fuzz_source IN LISTS fuzz_sources)
    get_filename_component(stem ${fuzz_source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    if(VELA_FUZZ)
        add_executable(fuzz_${name} ${fuzz_source})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        set(program fuzz_${name})
    elseif(VELA_TESTS AND NOT VELA_TSAN)
        add_executable(fuzz_replay_${name} ${fuzz_source}
            ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
        set(program fuzz_replay_${name})
        add_test(NAME Fuzz.${name}
            COMMAND fuzz_replay_${name}
                ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name}
                ${CMAKE_SOURCE_DIR}/tests/fuzz/findings/${name})
        set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz
            ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VELA_HEADLESS=1")
    else()
        continue()
    endif()
    target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${program} PRIVATE game)
endforeach()

# Writes the seed corpus from the tests' own file builders (see scripts/fuzz).
if(VELA_TESTS AND NOT VELA_FUZZ AND NOT VELA_TSAN)
    add_executable(fuzz_make_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/MakeSeeds.cpp)
    target_include_directories(fuzz_make_seeds PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(fuzz_make_seeds PRIVATE game)
endif()
