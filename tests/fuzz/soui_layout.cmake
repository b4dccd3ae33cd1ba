corvane_add_fuzz_target(NAME fuzz_soui_layout SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/soui_layout.cpp
                        CORPUS tests/data/fuzz/soui_layout LIBS corvane_platform)
