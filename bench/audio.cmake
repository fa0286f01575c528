# bench_audio: mixing a minute of each generated song, through the module player and the mixer,
# as the SDL device or the capture would pull it.
file(GLOB ZZ_BENCH_SONG_SOURCES ${ZZ_ROOT}/tools/assetgen/music/*.cpp)
add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/bench_audio.cpp ${ZZ_BENCH_SONG_SOURCES})
target_link_libraries(bench_audio PRIVATE zz_options zz_audio benchmark::benchmark)
