corvane_add_fuzz_target(NAME fuzz_binary_frame SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/binary_frame.cpp
                        CORPUS tests/data/fuzz/binary_frame LIBS lumora_dataop)
