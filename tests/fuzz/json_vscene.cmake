corvane_add_fuzz_target(NAME fuzz_json_vscene SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_vscene.cpp
                        CORPUS tests/data/fuzz/json_vscene LIBS lumora_dataop)
