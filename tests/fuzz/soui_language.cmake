corvane_add_fuzz_target(NAME fuzz_soui_language SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/soui_language.cpp
                        CORPUS tests/data/fuzz/soui_language LIBS corvane_platform)
