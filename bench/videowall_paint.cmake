corvane_add_benchmark(NAME bench_videowall_paint SOURCE ${PROJECT_SOURCE_DIR}/bench/videowall_paint.cpp LIBS lumora_ui)
