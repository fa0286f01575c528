# The image readers' fuzz target, for fuzz/CMakeLists.txt to include(). It expects the libraries
# to be built with -fsanitize=fuzzer-no-link (coverage) and links libFuzzer's main.
add_executable(image_fuzz ${CMAKE_CURRENT_LIST_DIR}/image_fuzz.cpp)
target_link_libraries(image_fuzz PRIVATE zz_options zz_wdx_common)
target_compile_options(image_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(image_fuzz PRIVATE -fsanitize=fuzzer)
