corvane_add_fuzz_target(NAME fuzz_tarn_page_list SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/tarn_page_list.cpp
                        CORPUS tests/data/fuzz/tarn_page_list LIBS tarn_core)
