corvane_add_benchmark(NAME bench_tarn SOURCE ${PROJECT_SOURCE_DIR}/bench/tarn.cpp
  LIBS tarn_core lumora_exports corvane_peer corvane_platform)
add_dependencies(bench_tarn corvane_web corvane_resources)
target_compile_definitions(bench_tarn PRIVATE CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
