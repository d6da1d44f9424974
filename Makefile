# ZORVShape — the two commands a fresh Debian 12 machine needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
TIDY_BUILD ?= build-tidy
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# CI treats warnings as errors in the two test builds.
STRICT_FLAGS = $(if $(CI),-DZORV_WERROR=ON,)
XVFB = xvfb-run -a -s '-screen 0 1600x1200x24'
TEST_ENV = GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1

.PHONY: all deps build asan run test test-fast bench fuzz valgrind clean format format-check tidy

all: build

deps:
	@./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON $(STRICT_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY" ]; then ./$(BUILD)/zorvshape; else $(XVFB) ./$(BUILD)/zorvshape; fi

# Every test, in the plain build and in the sanitizer build, under a virtual display.
test: build asan
	$(TEST_ENV) $(XVFB) ctest --test-dir $(BUILD) --output-on-failure
	$(TEST_ENV) ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(XVFB) ctest --test-dir $(ASAN_BUILD) --output-on-failure
	@if [ -f bench/CMakeLists.txt ]; then $(MAKE) --no-print-directory bench-build; fi
	@if [ -n "$$CI" ] && [ -f fuzz/CMakeLists.txt ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$${CI_FUZZ_SECONDS:-30}; fi

# Only the plain build: quicker while working.
test-fast: build
	$(TEST_ENV) $(XVFB) ctest --test-dir $(BUILD) --output-on-failure

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORV_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target zorvbench zorvscenegen

bench: bench-build
	$(TEST_ENV) $(XVFB) ./scripts/bench.sh $(BENCH_BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zorvfuzz
	$(TEST_ENV) $(XVFB) ./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# One scripted GUI session under valgrind's leak checker.
valgrind: build
	$(TEST_ENV) $(XVFB) ./scripts/valgrind-session.sh $(BUILD)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails (listing the files) when a file does not follow .clang-format; CI runs it.
format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# The bug-prone and performance checks of .clang-tidy over the program's sources. Its own
# build tree: clang-tidy cannot read the compiler's precompiled headers.
tidy: deps
	cmake -S . -B $(TIDY_BUILD) -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS) > /dev/null
	run-clang-tidy -p $(TIDY_BUILD) -j $(JOBS) -quiet '$(CURDIR)/sources/'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(TIDY_BUILD)
