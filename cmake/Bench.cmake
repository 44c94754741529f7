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
