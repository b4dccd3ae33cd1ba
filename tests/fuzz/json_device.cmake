corvane_add_fuzz_target(NAME fuzz_json_device SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_device.cpp
                        CORPUS tests/data/fuzz/json_device LIBS lumora_dataop)
