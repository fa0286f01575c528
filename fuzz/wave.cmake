# The sound buffers' wave reader fuzz target (RIFF WAVE headers and the data check).
zz_fuzz(wave_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/wave_fuzz.cpp ${ZZ_ROOT}/wdx/wave_file.cpp
  INSTRUMENT zz_wdx_common DEPS zz_gdi zz_win JPEG::JPEG)
