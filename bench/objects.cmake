# bench_objects: procedural mesh generation (the demo rebuilds its billboard plane per billboard
# and frame) and building an X-file scene tree from corpus files.
add_executable(bench_objects ${CMAKE_CURRENT_LIST_DIR}/bench_objects.cpp)
target_link_libraries(bench_objects PRIVATE zz_options zz_wdx zz_xfile benchmark::benchmark)
target_compile_definitions(bench_objects PRIVATE ZZ_TESTDATA="${ZZ_TESTDATA}")
