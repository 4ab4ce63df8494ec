# The two commands of the README: `make run` shows the demo, `make test` builds
# and passes every test. Both install what they need first.
BUILD ?= build
ASAN_BUILD ?= build-asan
DOS_BUILD ?= build-dos
CMAKE_FLAGS ?=

.PHONY: run render-demo build test unit-test sanitize-test freestanding-check windows windows-test dos dos-test bench fuzz format format-check tidy clean

run: build
	./$(BUILD)/glimvora examples/demo.ans

# The demo picture as a PNG image, build/demo.png.
render-demo: build
	./$(BUILD)/glimvora-render -o $(BUILD)/demo.png examples/demo.ans

build:
	scripts/setup.sh run
	cmake -S . -B $(BUILD) -G Ninja -DGLIMVORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)

# Warnings are errors here, as in CI; then the whole suite again under the
# address and undefined-behaviour sanitizers; then the shared core built as
# the DOS build builds it. The Windows build comes first: the native suite
# runs its glimvora.exe under Wine; the DOS build and its DOSBox tests come
# last. Each run ends by naming the tests it skipped and why.
test: windows-test unit-test sanitize-test freestanding-check dos-test

# build-windows/glimvora.exe and the Windows unit tests (mingw-w64), and the
# 32-bit program in build-windows-i686; windows-test runs the tests under
# Wine. Both skip, saying why, where the tools are missing.
windows:
	scripts/windows-test.sh build

windows-test:
	scripts/windows-test.sh test

unit-test:
	scripts/setup.sh test
	cmake -S . -B $(BUILD) -G Ninja -DGLIMVORA_TESTS=ON -DGLIMVORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j4; status=$$?; scripts/skipped_tests.sh $(BUILD); exit $$status

sanitize-test:
	scripts/setup.sh test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DGLIMVORA_TESTS=ON -DGLIMVORA_WERROR=ON -DGLIMVORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j4; status=$$?; scripts/skipped_tests.sh $(ASAN_BUILD); exit $$status

# The shared core compiled freestanding for 16-bit code and linked with a
# few stubs alone: it must not need a C or C++ library. Skips, saying why,
# where g++ cannot build 32-bit code.
freestanding-check:
	scripts/setup.sh test
	tests/freestanding/check.sh build-freestanding

# The DOS build: $(DOS_BUILD)/GLIMVORA.COM, for a 386 or later, and the test
# tools that run beside it in DOSBox (src/dos/dos.mk).
dos:
	scripts/setup.sh dos
	$(MAKE) -f src/dos/dos.mk DOS_BUILD=$(DOS_BUILD)

# The DOS program in DOSBox, each screen compared with the model's
# (tests/dos/dosbox_test.sh); skipped, saying so, where dosbox and
# g++-multilib cannot be installed.
dos-test: unit-test
	@if scripts/setup.sh dos; then \
	  $(MAKE) -s -f src/dos/dos.mk DOS_BUILD=$(DOS_BUILD) && \
	  tests/dos/dosbox_test.sh $(DOS_BUILD) $(BUILD)/dos_expected_screen; \
	else \
	  echo "SKIP: the DOS tests need dosbox and g++-multilib (scripts/setup.sh dos installs them as root)"; \
	fi

# Every performance figure beside its peers, as one table (bench/run_bench.sh).
# BASELINE=DIR: another commit's bench build tree, run by turns with this one.
bench:
	scripts/setup.sh bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMVORA_BENCH=ON -DGLIMVORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench
	bench/run_bench.sh build-bench $(BASELINE)

# Every fuzz target for a bounded time (FUZZ_SECONDS, 60 by default).
fuzz:
	scripts/setup.sh test
	fuzz/run.sh

# The code's layout is .clang-format's; CI checks it.
FORMATTED = $(shell git ls-files '*.cpp' '*.hpp')
format:
	clang-format -i $(FORMATTED)
format-check:
	@clang-format --dry-run --Werror $(FORMATTED) && echo "format check: every source laid out as .clang-format has it"

# The checks of .clang-tidy over the sources, on the compile commands of $(BUILD).
tidy:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_FLAGS)
	clang-tidy -p $(BUILD) --quiet $(shell git ls-files 'src/*.cpp')

# Every build tree: the viewer's, the sanitizers', the benchmarks', the
# fuzzers' and those of the other platforms.
clean:
	rm -rf build build-*
