# bench_xfile: loading a large generated binary X file with our reader and, for comparison, with
# Assimp's X importer (a benchmark-only dependency, libassimp-dev; without it only our rows run).
find_package(assimp QUIET)
add_executable(bench_xfile ${CMAKE_CURRENT_LIST_DIR}/bench_xfile.cpp)
target_link_libraries(bench_xfile PRIVATE zz_options zz_xfile benchmark::benchmark)
if(assimp_FOUND)
  target_link_libraries(bench_xfile PRIVATE assimp::assimp)
  target_compile_definitions(bench_xfile PRIVATE ZZ_BENCH_ASSIMP=1)
else()
  message(STATUS "bench_xfile: Assimp not found, comparison rows left out")
endif()
