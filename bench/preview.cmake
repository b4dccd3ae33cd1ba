corvane_add_benchmark(NAME bench_preview SOURCE ${PROJECT_SOURCE_DIR}/bench/preview.cpp LIBS lumora_dataop corvane_peer JPEG::JPEG)

# The encoder runs in a process of its own, started by bench_preview from its folder.
add_executable(bench_preview_encoder ${PROJECT_SOURCE_DIR}/bench/preview_encoder.cpp)
target_include_directories(bench_preview_encoder PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_preview_encoder PRIVATE corvane_peer)
add_dependencies(bench_preview bench_preview_encoder)
