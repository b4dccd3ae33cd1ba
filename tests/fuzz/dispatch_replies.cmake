corvane_add_fuzz_target(NAME fuzz_dispatch_replies SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/dispatch_replies.cpp
                        CORPUS tests/data/fuzz/dispatch_replies LIBS lumora_dataop)
