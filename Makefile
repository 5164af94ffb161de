# The two front-door commands: `make run` and `make test`. Both install what is
# missing from Debian's packages first, so they work on a new machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# A compiler cache, when the machine has one, makes a rebuild from scratch cheap.
LAUNCHER   := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
BIN        := $(BUILD)/bin/icdconvert

.PHONY: deps configure build run test test-asan bench bench-detail clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Opens the window when a display is available; otherwise converts the bundled
# example through the command line and prints its report.
run: build
	@bash scripts/run.sh $(BIN)

# The tests, the Python module's and the R package's among them (bindings/).
test: configure
	@grep -q '^ICD_PYTHON:BOOL=ON' $(BUILD)/CMakeCache.txt && grep -q '^ICD_R:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DICD_PYTHON=ON -DICD_R=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with the address and undefined-behaviour sanitizers.
test-asan: deps
	@test -f $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DICD_SANITIZE=ON -DICD_BUILD_BENCH=OFF $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Each format's run against its floor (dd, xmlwf) and against an earlier
# commit built beside it in build-bench/ (scripts/bench.sh lists the settings).
bench: build
	@JOBS=$(JOBS) bash scripts/bench.sh $(BUILD)

# The areas' own benchmarks: best-of timings, peak memory, the engine, the
# review list and the bindings (scripts/bench-bindings.sh).
bench-detail: build
	@bash scripts/bench-detail.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-windows

# Further targets of their own areas (package, fuzz, ...), when present.
-include packaging/package.mk
-include fuzz/fuzz.mk
-include cmake/windows.mk
