# The two commands of the README: `make run` shows the demo, `make test` builds
# and passes every test. Both install what they need first.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: run build test unit-test sanitize-test bench fuzz clean

run: build
	./$(BUILD)/glimvora examples/demo.ans

build:
	scripts/setup.sh run
	cmake -S . -B $(BUILD) -G Ninja -DGLIMVORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)

# Warnings are errors here, as in CI; then the whole suite again under the
# address and undefined-behaviour sanitizers. Each run ends by naming the
# tests it skipped and why.
test: unit-test sanitize-test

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

# Every performance figure beside its peers, as one table (bench/run_bench.sh).
bench:
	scripts/setup.sh bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMVORA_BENCH=ON -DGLIMVORA_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench
	bench/run_bench.sh build-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
