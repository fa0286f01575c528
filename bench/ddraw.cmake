# bench_ddraw: the DirectDraw paths every frame takes (keyed glyph blits, fills, the windowed
# present, text through a device context) and the conversions textures are loaded through.
add_executable(bench_ddraw ${CMAKE_CURRENT_LIST_DIR}/bench_ddraw.cpp)
target_link_libraries(bench_ddraw PRIVATE zz_options zz_directx zz_gdi benchmark::benchmark)
