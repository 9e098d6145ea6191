# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`.
BUILD ?= build
BOARD ?= $(BUILD)/examples/demo.qn
JOBS ?= $(shell nproc)

.PHONY: all setup build run test test-asan bench package clean FORCE

all: build

setup:
	@bash scripts/setup.sh

flags_text = $(subst ','\'',$(CMAKE_FLAGS))
# The flags the build folder was last configured with. The file changes only when the
# flags do, and then the folder is configured afresh with them: a cache kept from other
# flags (CI's -DQUILLON_WERROR=ON, a compiler launcher) would otherwise win.
$(BUILD)/cmake-flags.txt: FORCE
	@mkdir -p $(BUILD)
	@printf '%s\n' '$(flags_text)' | cmp -s - $@ || printf '%s\n' '$(flags_text)' > $@

$(BUILD)/CMakeCache.txt: $(BUILD)/cmake-flags.txt
	cmake --fresh -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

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

# Timings on the large and huge sample boards against baselines taken in the same run,
# the scale rows with a board of a million pins, huge compared with its next revision (5 %
# of its nails moved) and huge's pins opened as a test netlist; the three files are made
# for the run and removed after.
bench: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target bench_boards quillon-bench qnmake
	dir=$$(mktemp -d) && trap 'rm -rf "$$dir"' EXIT && \
	$(BUILD)/bin/qnmake --generate 1000000 "$$dir/million.qn" && \
	$(BUILD)/bin/qnmake --generate huge --move-nails 5 "$$dir/huge-revised.qn" && \
	$(BUILD)/bin/qnmake --generate huge --netlist "$$dir/huge.d356" && \
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/quillon-bench --scale "$$dir/million.qn" \
		--compare "$$dir/huge-revised.qn" --netlist "$$dir/huge.d356" $(BENCH_ARGS)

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
