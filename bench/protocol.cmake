corvane_add_benchmark(NAME bench_protocol SOURCE ${PROJECT_SOURCE_DIR}/bench/protocol.cpp LIBS lumora_dataop)
