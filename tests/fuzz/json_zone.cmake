corvane_add_fuzz_target(NAME fuzz_json_zone SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_zone.cpp
                        CORPUS tests/data/fuzz/json_zone LIBS lumora_dataop)
