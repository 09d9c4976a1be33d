# velkin: `make run` and `make test` set up, build and run from a fresh Debian 12 machine.
BUILD ?= build
RELEASE_BUILD ?= build-release
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
ARGS ?=
FUZZ_SECONDS ?= 60

.PHONY: help deps test-deps release run build test test-sanitize fuzz bench bench-store clean

help:
	@echo "make run [ARGS=\"...\"]  set up, build velkin (Release, in $(RELEASE_BUILD)/) and run it; without"
	@echo "                       VELKIN_ENDPOINT it talks to the local test server (no ARGS: status, task list)"
	@echo "make test              set up, build (Debug, in $(BUILD)/) and run every test, then a summary"
	@echo "make test-sanitize     the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make fuzz              each libFuzzer target for FUZZ_SECONDS seconds (clang)"
	@echo "make bench             the start-up, tool-call, follow and import-planning benchmarks"
	@echo "make bench-store       the store's statements on PostgreSQL at 1,000 to 100,000 tasks (about 10 minutes)"
	@echo "make release           only build velkin, in Release"
	@echo "make clean             remove the build folders"

deps:
	@scripts/install-deps

test-deps: deps
	@scripts/install-test-servers

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKIN_TESTS=OFF

release: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target velkin

run: release test-deps
	@scripts/run-local $(RELEASE_BUILD)/velkin $(ARGS)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build test-deps
	@scripts/run-tests $(BUILD) $(JOBS)

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DVELKIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

test-sanitize: test-deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  scripts/run-tests $(SAN_BUILD) $(JOBS)

$(FUZZ_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELKIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: release test-deps
	cmake --build $(RELEASE_BUILD) --target plan_bench catalogue_bench floor tls_front
	bench/startup.sh $(RELEASE_BUILD)/velkin
	bench/tool_call.sh $(RELEASE_BUILD)/velkin
	bench/follow.sh $(RELEASE_BUILD)/velkin
	$(RELEASE_BUILD)/plan_bench 5

bench-store: release
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target store_bench
	bench/store/run.sh $(RELEASE_BUILD)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
