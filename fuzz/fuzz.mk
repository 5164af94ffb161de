# Fuzzing with libFuzzer (needs clang): `make fuzz` runs each target for
# FUZZ_SECONDS, `make fuzz-ci` for FUZZ_CI_SECONDS, `make fuzz-long` until each
# has made FUZZ_LONG_RUNS executions or run FUZZ_LONG_SECONDS, one target at a
# time at the lowest priority. All build the targets in their own folder with
# the address and undefined-behaviour sanitizers.
FUZZ_BUILD      ?= build-fuzz
FUZZ_SECONDS    ?= 60
FUZZ_CI_SECONDS ?= 15
FUZZ_LONG_SECONDS ?= 3600
FUZZ_LONG_RUNS    ?= 10000000
FUZZ_TARGETS    := ini readline convert filename wrapper textmode review csv naaccr_xml
# The targets that take hours to reach their coverage from hand-made seeds.
FUZZ_SEEDED     := wrapper review csv naaccr_xml

.PHONY: fuzz fuzz-ci fuzz-long fuzz-seeds fuzz-build

fuzz-build: deps
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DICD_FUZZ=ON -DICD_SANITIZE=ON -DICD_BUILD_TESTS=OFF -DICD_BUILD_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do bash fuzz/run-fuzzer.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; done

fuzz-ci: fuzz-build
	@for t in $(FUZZ_TARGETS); do bash fuzz/run-fuzzer.sh $(FUZZ_BUILD) $$t $(FUZZ_CI_SECONDS) || exit 1; done

fuzz-long: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  nice -n 19 bash fuzz/run-fuzzer.sh $(FUZZ_BUILD) $$t $(FUZZ_LONG_SECONDS) $(FUZZ_LONG_RUNS) || exit 1; done

# Adds to the seed corpora in fuzz/corpus/ the fewest inputs of the runs'
# corpora (build-fuzz/fuzz-corpus/) that keep all the coverage they reached,
# so that fuzz-ci and a new machine start where the long runs ended.
fuzz-seeds: fuzz-build
	@for t in $(FUZZ_SEEDED); do bash fuzz/run-fuzzer.sh $(FUZZ_BUILD) $$t seeds || exit 1; done
