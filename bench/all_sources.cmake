corvane_add_benchmark(NAME bench_all_sources SOURCE ${PROJECT_SOURCE_DIR}/bench/all_sources.cpp LIBS lumora_exports corvane_peer)
target_compile_definitions(bench_all_sources PRIVATE CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
