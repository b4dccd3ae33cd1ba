corvane_add_fuzz_target(NAME fuzz_json_scene SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/json_scene.cpp
                        CORPUS tests/data/fuzz/json_scene LIBS lumora_dataop)
