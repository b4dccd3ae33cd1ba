corvane_add_fuzz_target(NAME fuzz_http_reply_header SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/http_reply_header.cpp
                        CORPUS tests/data/fuzz/http_reply_header LIBS lumora_dataop)
