# Two commands do everything on a fresh Debian 12 machine: `make play` and `make test`.
.PHONY: play test setup game release asan debug fuzz bench format format-check clean

JOBS ?= $(shell nproc)
# Arguments for the game, e.g. `make play ARGS="--scene Props"`.
ARGS ?=

setup:
	@./scripts/setup.sh

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# Only the game binary, for playing.
game: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target snowroll

debug: setup
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# The fuzz targets (clang, libFuzzer, ASan+UBSan), each run FUZZ_SECONDS (default 60).
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh

play: game
	./build/release/src/snowroll play $(ARGS)

# The release game too: the determinism test compares its trace with this build's.
test: asan game
	ctest --preset asan

bench: release
	./build/release/bench/snowroll_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

format:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check:
	@find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
