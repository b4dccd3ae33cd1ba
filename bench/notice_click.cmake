corvane_add_benchmark(NAME bench_notice_click SOURCE ${PROJECT_SOURCE_DIR}/bench/notice_click.cpp LIBS lumora_exports corvane_peer)
target_compile_definitions(bench_notice_click PRIVATE CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
add_dependencies(bench_notice_click bench_preview_encoder)
