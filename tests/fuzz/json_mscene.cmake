corvane_add_fuzz_target(NAME fuzz_json_mscene SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_mscene.cpp
                        CORPUS tests/data/fuzz/json_mscene LIBS lumora_dataop)
