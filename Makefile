# make run, make test and make bench share one optimised build without debug
# information; make build keeps debug information for working on the code.
BUILD_DIR ?= build
DEBUG_BUILD_DIR ?= build-debug
SANITIZER_BUILD_DIR ?= build-sanitizers
JOBS ?= $(shell nproc)
CMAKE_OPTIONS ?=
PREFIX ?= /usr/local

.PHONY: run test test-xvfb build deps configure compile bench install clean check-sanitizers

run: compile
	$(BUILD_DIR)/app/orvane

# The browser check's npm packages come with the tests' set-up.
test: compile
	@scripts/install-deps.sh web
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The end-to-end tests alone: the real program under a virtual X server.
test-xvfb: compile
	cd $(BUILD_DIR) && ctest --output-on-failure -R '^Program\.'

# Installs under PREFIX (DESTDIR stages it for a package).
install: compile
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

compile: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" $(CMAKE_OPTIONS)

build: deps
	@test -f $(DEBUG_BUILD_DIR)/build.ninja || cmake -S . -B $(DEBUG_BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)
	cmake --build $(DEBUG_BUILD_DIR) -j $(JOBS)

deps:
	@scripts/install-deps.sh

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer; not
# part of CI, as it would double its build. Run it before changing readers of
# outside input or the lifetimes of widgets.
check-sanitizers: deps
	@test -f $(SANITIZER_BUILD_DIR)/build.ninja || cmake -S . -B $(SANITIZER_BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" -DORVANE_SANITIZE=ON $(CMAKE_OPTIONS)
	$(SANITIZER_ENV) cmake --build $(SANITIZER_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZER_BUILD_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Also for the build, which runs the test programs to list their tests.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitizer-leaks.supp:print_suppressions=0

bench: compile
	@scripts/install-deps.sh bench
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR) $(DEBUG_BUILD_DIR) $(SANITIZER_BUILD_DIR)
