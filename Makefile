# The front door: every target installs what is missing first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build play test bench cost fuzz format clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOXDIVE_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

play: build
	build/boxdive $(ARGS)

test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOXDIVE_SANITIZE=ON -DBOXDIVE_TESTS=ON -DBOXDIVE_WERROR=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOXDIVE_TESTS=OFF -DBOXDIVE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	build-bench/boxdive_bench $(ARGS)

# The cost figures in exact instruction counts (callgrind), the same on a quiet or a busy machine.
cost: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOXDIVE_TESTS=OFF -DBOXDIVE_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target boxdive_cost
	scripts/cost build-bench/boxdive_cost

# The browser build in build-web/, and what it serves in build-web/site/ (the page, boxdive.js,
# .wasm, .data, the manifest, the icons and the offline worker); the icons are drawn by the
# native build's boxdive_icons. A plain local server for the site alone: make web-serve, then
# open http://localhost:8000/. WEB_BIND=0.0.0.0 lets a phone on the same network in; WEB_PORT
# picks another port.
.PHONY: web web-serve
WEB_PORT ?= 8000
WEB_BIND ?= 127.0.0.1
web: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DBOXDIVE_ICONS_TOOL=$(CURDIR)/build/boxdive_icons
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

web-serve: web
	scripts/web-serve build-web $(WEB_PORT) $(WEB_BIND)

# make fuzz FUZZ_SECONDS=600: every fuzz target in turn, each for FUZZ_SECONDS, from its seeds
# (fuzz/corpus/NAME/, and FUZZ_SEEDS_NAME); scripts/fuzz NAME SECONDS runs one again.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS += level_parser
FUZZ_SEEDS_level_parser = data/levels
FUZZ_TARGETS += script_reader
FUZZ_TARGETS += command_line
# The settings store's read path, fed fuzzed database files.
FUZZ_TARGETS += settings_store
# clang before 19 leaves sized operator delete (the block pool uses it) off unless asked.
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOXDIVE_TESTS=OFF -DBOXDIVE_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsized-deallocation"
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=; \
	$(foreach t,$(FUZZ_TARGETS),scripts/fuzz $(t) $(FUZZ_SECONDS) $(FUZZ_SEEDS_$(t)) || failed="$$failed $(t)";) \
	if [ -n "$$failed" ]; then echo "fuzz: findings in$$failed"; exit 1; fi

# Kills the Release game with SIGKILL many times while it plays and saves, and checks the save
# file after each kill (make test runs a short form on its own build).
CRASH_KILLS ?= 400
CRASH_SEED ?= 1
.PHONY: crash-test
crash-test: build
	build/boxdive_crash_test build/boxdive --kills $(CRASH_KILLS) --seed $(CRASH_SEED)

# The long run: all 13 levels round after round, with deaths and reloads, under the sanitizers
# (the game of make test's build), then the Release game's memory across scene reloads.
SOAK_ROUNDS ?= 3
SOAK_RELOADS ?= 120
.PHONY: soak
soak: build
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOXDIVE_SANITIZE=ON -DBOXDIVE_TESTS=ON
	cmake --build build-test -j $(JOBS) --target boxdive
	scripts/soak build-test/boxdive build/boxdive $(SOAK_ROUNDS) $(SOAK_RELOADS)

# One target alone: make fuzz-settings-store (any FUZZ_TARGETS name, with - for _).
fuzz-%:
	$(MAKE) fuzz FUZZ_TARGETS=$(subst -,_,$*)

# Writes every C++ source as .clang-format says; make test checks that nothing is left to write.
format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h' | grep -v '^cmake/web-include/')

clean:
	rm -rf build build-test build-bench build-fuzz build-web
