# The two commands: `make play` and `make test`. Everything else is a helper.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test play screenshots bench bench-client sanitize clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: build
	@scripts/play.sh $(BUILD)

# make play's window under Xvfb, each screen saved as a PNG in $(BUILD)/xvfb-shots/.
screenshots: build
	@scripts/screenshots.sh $(BUILD)

bench: build
	@$(BUILD)/bench/lumo_bench
	@scripts/bench_client.sh $(BUILD)

# The whole client idle at the login panel, real clock, CPU per frame (about 30 s).
bench-client: build
	@scripts/bench_client.sh $(BUILD)

sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DLUMO_SANITIZE=ON -DLUMO_BENCH=OFF"

clean:
	@rm -rf $(BUILD) build-asan
