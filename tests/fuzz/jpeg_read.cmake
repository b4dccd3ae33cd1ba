corvane_add_fuzz_target(NAME fuzz_jpeg_read SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/jpeg_read.cpp
                        CORPUS tests/data/fuzz/jpeg_read LIBS lumora_foundation)
