# Front door: `make run`, `make test`, `make bench`. Every target first makes sure the Debian
# packages the project needs are installed, so a fresh machine needs nothing done by hand.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
RUN_ARGS ?=

PACKAGES := cmake ninja-build g++ pkg-config libbox2d-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core \
            nlohmann-json3-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev libfmt-dev libspdlog-dev \
            libcli11-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth \
            libpq-dev postgresql libargon2-dev
CLANG_PACKAGES := clang-16 libclang-rt-16-dev llvm-16

# The sanitizer build: clang, AddressSanitizer and UBSan, the whole suite plus the fuzz targets.
SANITIZE_DIR ?= build-sanitize
FUZZ_SECONDS ?= 60
# Any report fails: UBSan stops at its first, LeakSanitizer skips only the system libraries listed;
# llvm-symbolizer on the path turns the reports' addresses into functions and lines.
SANITIZER_ENV := PATH=/usr/lib/llvm-16/bin:$$PATH \
                 ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: all deps deps-clang configure build run test bench clean format build-sanitize check-sanitize fuzz

all: build

# $(call install-missing,PACKAGES): installs those of the Debian packages that are not installed yet.
define install-missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

# clang and its sanitizer and libFuzzer runtimes, only for the sanitizer build.
deps-clang: deps
	$(call install-missing,$(CLANG_PACKAGES))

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

$(SANITIZE_DIR)/build.ninja: CMakeLists.txt | deps-clang
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER=clang++-16 \
	  -DBRASSMOOR_SANITIZE=ON

build-sanitize: deps-clang $(SANITIZE_DIR)/build.ninja
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)

# Every test, each fuzz target's seeds and a few seconds of fuzzing each, under the sanitizers.
check-sanitize: build-sanitize
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# All fuzz targets side by side for FUZZ_SECONDS each; what they learn stays in $(SANITIZE_DIR)/fuzz-corpus.
fuzz: build-sanitize
	@mkdir -p $(SANITIZE_DIR)/fuzz-logs; status=0; pids=""; \
	for t in $(SANITIZE_DIR)/fuzz/*_fuzz; do \
	  name=$$(basename $$t _fuzz); mkdir -p $(SANITIZE_DIR)/fuzz-corpus/$$name; \
	  $(SANITIZER_ENV) $$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -close_fd_mask=2 \
	    -artifact_prefix=$(SANITIZE_DIR)/fuzz-logs/$$name- \
	    $(SANITIZE_DIR)/fuzz-corpus/$$name fuzz/corpus/$$name > $(SANITIZE_DIR)/fuzz-logs/$$name.log 2>&1 & \
	  pids="$$pids $$!:$$name"; \
	done; \
	for p in $$pids; do \
	  if wait $${p%%:*}; then r=ok; else r=FAILED; status=1; fi; \
	  echo "$${p#*:}: $$r, $$(grep -m1 stat::number_of_executed_units $(SANITIZE_DIR)/fuzz-logs/$${p#*:}.log | awk '{print $$2}') runs (log: $(SANITIZE_DIR)/fuzz-logs/$${p#*:}.log)"; \
	done; exit $$status

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
