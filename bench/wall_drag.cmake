corvane_add_benchmark(NAME bench_wall_drag SOURCE ${PROJECT_SOURCE_DIR}/bench/wall_drag.cpp LIBS lumora_ui)
