corvane_add_benchmark(NAME bench_preset_recall SOURCE ${PROJECT_SOURCE_DIR}/bench/preset_recall.cpp LIBS lumora_ui)
