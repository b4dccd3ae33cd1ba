corvane_add_fuzz_target(NAME fuzz_tarn_page_reply SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/tarn_page_reply.cpp
                        CORPUS tests/data/fuzz/tarn_page_reply LIBS tarn_core)
