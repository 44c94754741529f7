# Each bench/*.cpp is one Google Benchmark program; built, never run by ctest.
find_package(benchmark REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(bench_source IN LISTS bench_sources)
    get_filename_component(name ${bench_source} NAME_WE)
    add_executable(bench_${name} ${bench_source})
    target_link_libraries(bench_${name} PRIVATE game benchmark::benchmark_main)
    # Benchmarks may compare against other libraries' kernels.
    target_link_libraries(bench_${name} PRIVATE PkgConfig::SDL2)
    target_link_libraries(bench_${name} PRIVATE PkgConfig::PIXMAN)
endforeach()

# The decoding benchmark reads a minute of music-like sound made by the tone encoder.
if(TARGET bench_audio_mix)
    set(bench_minute ${CMAKE_BINARY_DIR}/bench_minute.ogg)
    add_custom_command(OUTPUT ${bench_minute}
        COMMAND vela_oggenc ${bench_minute} 60 44100 2 0 DEPENDS vela_oggenc)
    add_custom_target(bench_minute_ogg DEPENDS ${bench_minute})
    add_dependencies(bench_audio_mix bench_minute_ogg)
    target_compile_definitions(bench_audio_mix PRIVATE VELA_BENCH_OGG="${bench_minute}")
endif()

# The play screen's frame reads the generated data set of the build.
if(TARGET bench_play_frame)
    target_compile_definitions(bench_play_frame PRIVATE VELA_BENCH_DATA_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(bench_play_frame birds_data)
endif()
