# The everyday commands. `make` sets up a fresh machine if it lacks a package,
# then builds into build/ (binaries in build/bin/).
PRESET ?= default
PREFIX ?= /usr/local
BUILD_DIR := $(if $(filter asan,$(PRESET)),build-asan,build)

.PHONY: all build test run run-mealwick install uninstall setup clean

all: build

setup:
	@scripts/setup --check >/dev/null 2>&1 || scripts/setup

$(BUILD_DIR)/build.ninja:
	@$(MAKE) --no-print-directory setup
	cmake --preset $(PRESET)

build: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR)

# Every test: unit, scenario and end-to-end (tmux).
test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j4

# quorvel on a demo catalogue in a scratch directory; the checkout is never written.
run: build
	@dir=$$(mktemp -d "$${TMPDIR:-/tmp}/quorvel-demo.XXXXXX") && \
	  scripts/demo-catalogue "$$dir/DEMO.DAT" && \
	  echo "Demo catalogue in $$dir" && \
	  cd "$$dir" && "$(CURDIR)/$(BUILD_DIR)/bin/quorvel" DEMO

# mealwick in a scratch directory of its own.
run-mealwick: build
	@dir=$$(mktemp -d "$${TMPDIR:-/tmp}/mealwick-demo.XXXXXX") && \
	  echo "Recipe files in $$dir" && \
	  cd "$$dir" && "$(CURDIR)/$(BUILD_DIR)/bin/mealwick"

# The stripped programs into $(DESTDIR)$(PREFIX)/bin, their man pages into
# $(DESTDIR)$(PREFIX)/share/man/man1. uninstall removes exactly those files.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

uninstall: build
	scripts/uninstall $(BUILD_DIR) "$(PREFIX)" "$(DESTDIR)"

clean:
	rm -rf build build-asan
