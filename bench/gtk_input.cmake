# Needs an X display when it runs: scripts/bench gtk_input starts a private one.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)
corvane_add_benchmark(NAME bench_gtk_input SOURCE ${PROJECT_SOURCE_DIR}/bench/gtk_input.cpp
  LIBS corvane_platform PkgConfig::XTST)
