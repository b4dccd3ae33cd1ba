corvane_add_fuzz_target(NAME fuzz_quillet_decode SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/quillet_decode.cpp
                        CORPUS tests/data/fuzz/quillet_decode LIBS quillet)
