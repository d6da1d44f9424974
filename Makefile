# ZORVShape — the two commands a fresh Debian 12 machine needs: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
TIDY_BUILD ?= build-tidy
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local
# CI treats warnings as errors in the two test builds.
STRICT_FLAGS = $(if $(CI),-DZORV_WERROR=ON,)
XVFB = xvfb-run -a -s '-screen 0 1600x1200x24'
# The tests' dialogs keep the desktop's recent files in a folder of the build's, not in the
# list of whoever runs them.
TEST_DATA = $(CURDIR)/$(BUILD)/test-data
TEST_ENV = GSETTINGS_BACKEND=memory LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 XDG_DATA_HOME=$(TEST_DATA)
# The build's own makes need not announce every directory they enter.
MAKEFLAGS += --no-print-directory
# A build step whose output goes to a log that is shown only when the step fails (V=1: shown).
QUIET = ./scripts/quiet.sh

.PHONY: all deps deps-run editor build asan tsan run install package test test-fast bench guibench fuzz \
        valgrind clean format format-check tidy

all: build

# Everything the tests, benchmarks, fuzzer and package need; deps-run only the editor's needs.
deps:
	@./scripts/deps.sh test

deps-run:
	@./scripts/deps.sh run

# Only the editor, without the test framework and the tests, and in a fresh tree without debug
# information (a third less compiling). An existing build tree keeps its settings (after
# `make test` it has the tests and debug information; only the editor is built all the same).
editor: deps-run
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZORV_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target zorvshape

build: deps
	@$(QUIET) $(BUILD)/logs/configure.log "configuring $(BUILD)" \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON -DZORV_BENCH=ON \
	  $(STRICT_FLAGS) $(CMAKE_FLAGS)
	@$(QUIET) $(BUILD)/logs/build.log "building $(BUILD)" cmake --build $(BUILD) -j $(JOBS)

# In CI the sanitizer build also goes without precompiled headers, so that a file that does
# not include what it uses fails there.
asan: deps
	@$(QUIET) $(ASAN_BUILD)/logs/configure.log "configuring $(ASAN_BUILD)" \
	  cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON -DZORV_TESTS=ON \
	  $(STRICT_FLAGS) $(if $(CI),-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON,) $(CMAKE_FLAGS)
	@$(QUIET) $(ASAN_BUILD)/logs/build.log "building $(ASAN_BUILD)" cmake --build $(ASAN_BUILD) -j $(JOBS)

# The suites that run the frame pool's threads (ZORV_TSAN_TEST_DIRS in tests/CMakeLists.txt), in
# a ThreadSanitizer build of only what they need (the model, the tests' support and those
# suites), and run there. TSan's shadow memory wants the address layout of at most 28 bits of
# mmap randomisation; a kernel with more (vm.mmap_rnd_bits = 32) makes it fail at start
# ("unexpected memory mapping"). Run without address randomisation (setarch -R), the suites
# get the layout it expects on any kernel.
tsan: deps
	@$(QUIET) $(TSAN_BUILD)/logs/configure.log "configuring $(TSAN_BUILD)" \
	  cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TSAN=ON -DZORV_TESTS=ON \
	  $(STRICT_FLAGS) $(CMAKE_FLAGS)
	@$(QUIET) $(TSAN_BUILD)/logs/build.log "building $(TSAN_BUILD)" cmake --build $(TSAN_BUILD) -j $(JOBS)
	$(TEST_ENV) setarch -R $(CTEST) --test-dir $(TSAN_BUILD)

run: editor
	@if [ -n "$$DISPLAY" ]; then ./$(BUILD)/zorvshape; else \
	  echo "make run: DISPLAY is not set, so the editor runs on a virtual X display (Xvfb) and nothing will be visible; set DISPLAY (e.g. DISPLAY=:0 make run) to see it."; \
	  $(XVFB) ./$(BUILD)/zorvshape; fi

# The editor and its thumbnailer, desktop entry, icons, MIME type, manual pages and example
# scenes under PREFIX (DESTDIR is honoured as well); $(BUILD)/install_manifest.txt lists them.
install: editor
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files, its dependencies taken from the shared libraries. CPack
# installs the files into its own staging folder (see resources/Install.cmake): the manifest
# of `make install` stays as it was.
package: editor
	@./scripts/deps.sh package
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	cd $(BUILD) && cpack -G DEB

# Every test, in the plain build and in the sanitizer build; in CI also the ThreadSanitizer
# build's suites, the clang-tidy checks and a bounded fuzz run. Each suite runs on a virtual
# display of its own (scripts/own-display.sh), JOBS suites at a time; the suites that open
# windows take turns.
CTEST = ctest --output-on-failure -j $(JOBS)
# The sanitizer follows a loaded library's thread-local block (Mesa's driver) through its own
# guess at the block's bounds. Here the guess finds no size and scans nothing, except when the
# block's address ends in 0x010: then it reads a heap header as the bounds, and the leak check at
# exit scans from address 0xe14 and dies ("Tracer caught signal 11"; about one run in 600 of the
# regressions suite). Turning the guess off loses no scan and ends that failure.
ASAN_TEST_OPTIONS = detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
test: build asan
	@rm -rf $(TEST_DATA) && mkdir -p $(TEST_DATA)
	$(TEST_ENV) $(CTEST) --test-dir $(BUILD)
	$(TEST_ENV) ASAN_OPTIONS=$(ASAN_TEST_OPTIONS) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(CTEST) --test-dir $(ASAN_BUILD)
	@if [ -n "$$CI" ]; then $(MAKE) --no-print-directory tsan && $(MAKE) --no-print-directory tidy; fi
	@if [ -n "$$CI" ] && [ -f fuzz/CMakeLists.txt ]; then $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$${CI_FUZZ_SECONDS:-30}; fi

# Only the plain build: quicker while working.
test-fast: build
	@rm -rf $(TEST_DATA) && mkdir -p $(TEST_DATA)
	$(TEST_ENV) $(CTEST) --test-dir $(BUILD)

bench-build: deps
	@$(QUIET) $(BENCH_BUILD)/logs/configure.log "configuring $(BENCH_BUILD)" \
	  cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORV_BENCH=ON $(CMAKE_FLAGS)
	@$(QUIET) $(BENCH_BUILD)/logs/build.log "building $(BENCH_BUILD)" \
	  cmake --build $(BENCH_BUILD) -j $(JOBS) --target zorvbench zorvscenegen

bench: bench-build
	$(TEST_ENV) $(XVFB) ./scripts/bench.sh $(BENCH_BUILD)

# The editor measured in its real window (a display of its own, :147 unless GUIBENCH_DISPLAY).
guibench: bench-build
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target zorvshape zorvguibench
	./scripts/guibench.sh $(BENCH_BUILD)/zorvshape $(BENCH_BUILD)/bench/zorvguibench bench/scenes $${GUIBENCH_DISPLAY:-:147}

fuzz: deps
	@CC=clang CXX=clang++ $(QUIET) $(FUZZ_BUILD)/logs/configure.log "configuring $(FUZZ_BUILD)" \
	  cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_FUZZ=ON $(CMAKE_FLAGS)
	@$(QUIET) $(FUZZ_BUILD)/logs/build.log "building $(FUZZ_BUILD)" \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zorvfuzz
	$(TEST_ENV) $(XVFB) ./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# One scripted GUI session under the leak checker of valgrind.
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
	@$(QUIET) $(TIDY_BUILD)/logs/configure.log "configuring $(TIDY_BUILD)" \
	  cmake -S . -B $(TIDY_BUILD) -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS)
	@$(QUIET) $(TIDY_BUILD)/logs/tidy.log "checking the sources with clang-tidy" \
	  run-clang-tidy -p $(TIDY_BUILD) -j $(JOBS) -quiet '$(CURDIR)/sources/'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(TIDY_BUILD)

# ---- Installing, removing and the list of targets ----
# What `make install` and `make package` build before they install.
INSTALLED_TARGETS = zorvshape zorvshape-thumbnailer zorv_icons zorv_docs

# Removes every file that the last `make install` from $(BUILD) put in place (its manifest;
# give the same DESTDIR), and the program's own folders once they are empty; nothing else.
uninstall:
	@DESTDIR='$(DESTDIR)' ./scripts/uninstall.sh $(BUILD)/install_manifest.txt

# One line for each target, in this order (README.md lists the same lines; tests/install
# checks that every target of this file is here and that the README agrees).
HELP_TARGETS = all run editor build asan tsan test test-fast deps deps-run install uninstall package \
  bench-build bench guibench fuzz valgrind format format-check tidy clean help
HELP_all = the same as build
HELP_run = install what the editor needs, build only the editor and start it
HELP_editor = build only the editor (no tests, no debug information in a fresh tree)
HELP_build = the plain build with tests and benchmarks in build/ (RelWithDebInfo)
HELP_asan = the AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/
HELP_tsan = the suites of the frame pool under ThreadSanitizer in build-tsan/, built and run
HELP_test = every test suite in both builds (in CI also tsan, tidy and the fuzzer)
HELP_test-fast = every test suite in the plain build only
HELP_deps = install every package the tests, benchmarks, fuzzer and package need
HELP_deps-run = install only the packages the editor needs
HELP_install = install the programs and their desktop files under PREFIX (DESTDIR honoured)
HELP_uninstall = remove exactly what the last make install put in place
HELP_package = build the Debian package build/package/zorvshape_<version>_<arch>.deb
HELP_bench-build = build the benchmarks in build-bench/ (Release)
HELP_bench = run the benchmarks and check their targets
HELP_guibench = measure the editor in its real window
HELP_fuzz = run the document fuzzer for FUZZ_SECONDS seconds
HELP_valgrind = one scripted editor session under the leak checker of valgrind
HELP_format = reformat every C++ file with clang-format
HELP_format-check = fail on any C++ file that clang-format would change
HELP_tidy = run the checks of clang-tidy over the sources of the program
HELP_clean = remove every build tree
HELP_help = list the targets, one line each
help:
	@$(foreach t,$(HELP_TARGETS),printf '  %-14s %s\n' '$(t)' '$(HELP_$(t))';)

.PHONY: uninstall help
