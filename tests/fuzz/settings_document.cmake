corvane_add_fuzz_target(NAME fuzz_settings_document SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/settings_document.cpp
                        CORPUS tests/data/fuzz/settings_document LIBS corvane_common)
