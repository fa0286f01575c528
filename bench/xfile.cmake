# bench_xfile: loading a large generated binary X file with our reader and, for comparison, with
# Assimp's X importer (a benchmark-only dependency, libassimp-dev).
find_package(assimp REQUIRED)
add_executable(bench_xfile ${CMAKE_CURRENT_LIST_DIR}/bench_xfile.cpp)
target_link_libraries(bench_xfile PRIVATE zz_options zz_xfile assimp::assimp benchmark::benchmark)
