# The two commands of the README: `make run` and `make test`.
BUILD ?= build
BOARD ?= $(BUILD)/examples/demo.qn
JOBS ?= $(shell nproc)

.PHONY: all setup build run test test-asan bench package clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run.sh "$(BUILD)" "$(BOARD)"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: setup
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Timings on the large and huge sample boards against baselines taken in the same run.
bench: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target bench_boards quillon-bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/quillon-bench $(BENCH_ARGS)

# The libFuzzer targets, FUZZ_SECONDS each; seeds come from qnmake in $(BUILD).
FUZZ_SECONDS ?= 120
fuzz: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target qnmake quillon-jet-reader -j $(JOBS)
	CC=clang CXX=clang++ cmake -S fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	bash fuzz/run.sh $(BUILD)-fuzz $(BUILD) $(FUZZ_SECONDS)

# A Debian package of the viewer and its tools.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
