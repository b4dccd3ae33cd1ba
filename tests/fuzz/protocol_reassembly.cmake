corvane_add_fuzz_target(NAME fuzz_protocol_reassembly SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz/protocol_reassembly.cpp
                        CORPUS tests/data/fuzz/protocol_reassembly LIBS lumora_dataop)
