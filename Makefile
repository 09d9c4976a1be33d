# velkin: `make run ARGS="version"` and `make test` set up, build and run from a fresh Debian 12 machine.
BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
ARGS ?= help
FUZZ_SECONDS ?= 60

.PHONY: deps test-deps build run test test-sanitize fuzz bench clean

deps:
	@scripts/install-deps

test-deps: deps
	@scripts/install-test-servers

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/velkin $(ARGS)

test: build test-deps
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DVELKIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

test-sanitize: test-deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) -j $(JOBS) --output-on-failure

$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELKIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build test-deps
	cmake --build $(BUILD) --target plan_bench
	bench/startup.sh $(BUILD)/velkin
	bench/tool_call.sh $(BUILD)/velkin
	$(BUILD)/plan_bench 3

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
