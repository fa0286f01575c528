# bench_render: a frame of the demo's load through our device (1 and 2 threads) and, for
# comparison, the same draw list through OSMesa's fixed-function GL (a benchmark-only dependency).
pkg_check_modules(OSMESA IMPORTED_TARGET osmesa)
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_scene.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp)
target_link_libraries(bench_render PRIVATE zz_options zz_directx benchmark::benchmark)
if(OSMESA_FOUND)
  target_sources(bench_render PRIVATE ${CMAKE_CURRENT_LIST_DIR}/render_osmesa.cpp)
  target_link_libraries(bench_render PRIVATE PkgConfig::OSMESA)
  target_compile_definitions(bench_render PRIVATE ZZ_BENCH_OSMESA=1)
endif()
