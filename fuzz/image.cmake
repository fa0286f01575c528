# The image readers' fuzz target (BMP, JPEG, TGA).
zz_fuzz(image_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_fuzz.cpp
  INSTRUMENT zz_wdx_common DEPS zz_gdi zz_win JPEG::JPEG)
