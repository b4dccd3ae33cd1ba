corvane_add_benchmark(NAME bench_platform_ui SOURCE ${PROJECT_SOURCE_DIR}/bench/platform_ui.cpp LIBS corvane_platform)
