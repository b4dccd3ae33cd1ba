corvane_add_benchmark(NAME bench_quillet SOURCE ${PROJECT_SOURCE_DIR}/bench/quillet.cpp LIBS quillet)
