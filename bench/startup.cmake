corvane_add_benchmark(NAME bench_startup SOURCE ${PROJECT_SOURCE_DIR}/bench/startup.cpp LIBS lumora_exports corvane_peer)
# The large zone of bench_json_model (its generator also writes the zone.json that
# the test control server serves).
add_dependencies(bench_startup bench_json_model_zone)
target_compile_definitions(bench_startup PRIVATE CORVANE_LARGE_ZONE="${CMAKE_CURRENT_BINARY_DIR}/large_zone")
