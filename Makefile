# velkin: `make run` and `make test` set up, build and run from a fresh Debian 12 machine.
BUILD ?= build
RELEASE_BUILD ?= build-release
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
ARGS ?=
SERVE_PORT ?= 8780
FUZZ_SECONDS ?= 60
# The words of `make run` reach the script as typed, through the environment: split at blanks only,
# never read again by a shell.
export VELKIN_RUN_ARGS := $(value ARGS)

.PHONY: help deps test-deps release run serve build test test-sanitize fuzz bench bench-store clean

help:
	@echo "make run [ARGS=\"...\"]  set up, build velkin (Release, in $(RELEASE_BUILD)/) and run it; without"
	@echo "                       VELKIN_ENDPOINT it talks to the demo server, a planning service kept in"
	@echo "                       memory (no ARGS: status, task add, task list, task done, notifications"
	@echo "                       --follow --once); ARGS is split at blanks, quotes and \$$ reach velkin as typed"
	@echo "make serve             build velkin and run the demo server in the foreground on port"
	@echo "                       SERVE_PORT ($(SERVE_PORT)) until Ctrl-C; it prints the flags to use"
	@echo "make test              set up, build (Debug, in $(BUILD)/) and run every test, then a summary"
	@echo "make test-sanitize     the tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make fuzz              each libFuzzer target for FUZZ_SECONDS seconds (clang)"
	@echo "make bench             the start-up, tool-call, follow and import-planning benchmarks"
	@echo "make bench-store       the store's statements on PostgreSQL at 1,000 to 100,000 tasks (about 4 minutes)"
	@echo "make release           only build velkin, in Release"
	@echo "make clean             remove the build folders"
	@echo "JOBS=N                 parallel build jobs (default: every CPU, $(JOBS) here)"

deps:
	@scripts/install-deps

test-deps: deps
	@scripts/install-test-servers

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKIN_TESTS=OFF

release: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target velkin

# The build's lines go to standard error, so standard output carries only velkin's.
run:
	@$(MAKE) --no-print-directory release test-deps >&2
	@scripts/run-local --words-from-env $(RELEASE_BUILD)/velkin

serve:
	@$(MAKE) --no-print-directory release test-deps >&2
	@scripts/run-local --serve $(SERVE_PORT) $(RELEASE_BUILD)/velkin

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
