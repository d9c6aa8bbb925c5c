# The two commands a user needs: `make run` and `make test`. Each target first installs the
# Debian packages it needs that are missing (scripts/install-deps.sh TARGET).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= $(JOBS)
PACKAGE_BUILD ?= build-package
# Debian's build flags for the package: every hardening feature, no debugging information.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
  dpkg-buildflags --get
DEPS = @bash scripts/install-deps.sh

.PHONY: all setup build build-asan build-fuzz run test test-fast format format-check bench fuzz \
        package clean

all: build

# Everything that any target needs.
setup:
	$(DEPS) all

# The program with its tests.
build:
	$(DEPS) test
	cmake -S . -B $(BUILD) -G Ninja -DSORVANE_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	$(DEPS) test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVANE_SANITIZE=ON \
	  -DSORVANE_TESTS=ON -DSORVANE_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The program alone: the tests are built only where their tools are already installed.
run:
	$(DEPS) run
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target sorvane
	./$(BUILD)/bin/sorvane

# Every test: the normal build, then the sanitizer build.
test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# The normal build's tests only, for quick rounds while working.
test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

format:
	$(DEPS) format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	$(DEPS) format
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# clang-tidy with the checks of .clang-tidy over the sources the build compiles.
.PHONY: lint
lint: build
	$(DEPS) lint
	bash scripts/lint.sh $(BUILD) $(JOBS)

bench:
	$(DEPS) bench
	cmake -S . -B $(BUILD) -G Ninja -DSORVANE_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target sorvane sorvane_bench
	./$(BUILD)/bin/sorvane_bench
	bash bench/compare.sh ./$(BUILD)/bin/sorvane

# Every fuzz target for FUZZ_SECONDS each (default 3 minutes), FUZZ_JOBS at once.
build-fuzz:
	$(DEPS) fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSORVANE_FUZZ=ON -DSORVANE_FUZZ_SMALL_HOLDS=ON -DSORVANE_WITH_QT=OFF -DSORVANE_TESTS=OFF \
	  -DSORVANE_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: build-fuzz
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The two Debian packages, sorvane-cli and sorvane, installed under /usr; the binaries are
# stripped, and every file has the time of the last commit (or SOURCE_DATE_EPOCH), so that the
# same commit gives the same packages. The desktop entry and the AppStream file are checked first.
package:
	$(DEPS) package
	desktop-file-validate data/sorvane.desktop
	appstreamcli validate --no-net data/org.sorvane.Sorvane.metainfo.xml
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DSORVANE_TESTS=OFF -DSORVANE_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) fuzz-out
