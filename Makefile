# Front door: `make run`, `make test`, `make bench`. Every target first makes sure the Debian
# packages the project needs are installed, so a fresh machine needs nothing done by hand.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
RUN_ARGS ?=

PACKAGES := cmake ninja-build g++ pkg-config libbox2d-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core \
            nlohmann-json3-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev libfmt-dev libspdlog-dev \
            libcli11-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth

.PHONY: all deps configure build run test bench clean format

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# With a display the game opens its window; without one the bot plays one run headless and prints it.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/brassmoor $(RUN_ARGS); \
	else \
	  echo "No display found: the bot plays one run headless (build/brassmoor --help for more)."; \
	  $(BUILD_DIR)/brassmoor --headless --autoplay 1 $(RUN_ARGS); \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b" --benchmark_min_time=0.1; done; true

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
