corvane_add_fuzz_target(NAME fuzz_picture_decoder SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/picture_decoder.cpp
                        CORPUS tests/data/fuzz/picture_decoder LIBS corvane_platform)
