corvane_add_fuzz_target(NAME fuzz_quillet_text SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/quillet_text.cpp
                        CORPUS tests/data/fuzz/quillet_text LIBS quillet)
