corvane_add_benchmark(NAME bench_json_model SOURCE ${PROJECT_SOURCE_DIR}/bench/json_model.cpp LIBS lumora_dataop)

# The large zone is generated at build time (fixed seed), not kept in the repository.
set(large_zone_dir ${CMAKE_CURRENT_BINARY_DIR}/large_zone)
add_custom_command(OUTPUT ${large_zone_dir}/devices.json
                   COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/data/model/make_large_zone.py ${large_zone_dir}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tests/data/model/make_large_zone.py
                   COMMENT "Generating the large zone for bench_json_model")
add_custom_target(bench_json_model_zone DEPENDS ${large_zone_dir}/devices.json)
add_dependencies(bench_json_model bench_json_model_zone)
target_compile_definitions(bench_json_model PRIVATE CORVANE_LARGE_ZONE="${large_zone_dir}")
