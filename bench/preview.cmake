corvane_add_benchmark(NAME bench_preview SOURCE ${PROJECT_SOURCE_DIR}/bench/preview.cpp LIBS lumora_dataop JPEG::JPEG)
target_sources(bench_preview PRIVATE ${PROJECT_SOURCE_DIR}/tests/peer/EncoderServer.cpp ${PROJECT_SOURCE_DIR}/tests/peer/MjpegFrameSet.cpp)
