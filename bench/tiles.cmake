corvane_add_benchmark(NAME bench_tiles SOURCE ${PROJECT_SOURCE_DIR}/bench/tiles.cpp LIBS lumora_ui corvane_peer)
add_dependencies(bench_tiles bench_preview_encoder)
