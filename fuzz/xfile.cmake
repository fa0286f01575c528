# The X-file reader's fuzz target and the program that writes its seed corpus.
zz_fuzz(xfile_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/xfile_fuzz.cpp
  INSTRUMENT zz_xfile_core zz_xfile DEPS zz_win ZLIB::ZLIB)
add_executable(xfile_fuzz_seeds ${CMAKE_CURRENT_LIST_DIR}/xfile_fuzz_seeds.cpp ${ZZ_ROOT}/tests/platform/xfile/fixtures.cpp)
target_link_libraries(xfile_fuzz_seeds PRIVATE zz_xfile)
