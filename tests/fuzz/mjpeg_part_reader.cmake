corvane_add_fuzz_target(NAME fuzz_mjpeg_part_reader SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/mjpeg_part_reader.cpp
                        CORPUS tests/data/fuzz/mjpeg_part_reader LIBS lumora_dataop)
