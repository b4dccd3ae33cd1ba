corvane_add_fuzz_target(NAME fuzz_json_wscene2 SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_wscene2.cpp
                        CORPUS tests/data/fuzz/json_wscene2 LIBS lumora_dataop)
