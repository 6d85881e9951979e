# Front door of the build. `make run` and `make test` install what is missing first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

# Debian packages the project needs to build, test and show itself.
PACKAGES := build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libepoxy-dev \
	libglm-dev libsqlite3-dev libcurl4-openssl-dev zlib1g-dev libstb-dev \
	libcli11-dev libcpp-httplib-dev libgtest-dev libbenchmark-dev libfontconfig-dev \
	fonts-wqy-microhei xvfb xauth x11-utils libgl1-mesa-dri clang-format \
	desktop-file-utils appstream dpkg-dev lintian mandoc librsvg2-bin

.PHONY: deps build run test bench clean format format-check fuzz fuzz-deps soak install package \
	balance \
	package-check

# Installs whatever of $(1) is missing, with apt-get, as root or through sudo.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# With a display the game opens its window; without one it plays a headless run on autopilot
# and prints its summary.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/lilyhop $(ARGS); \
	else \
	  ./$(BUILD)/lilyhop --headless --autoplay $(ARGS); \
	fi

# A failing test runs once more before it counts: under the sanitizers LeakSanitizer's own tracer
# now and then crashes at the exit of a window test after every case has passed (Mesa's threads
# going down). A real fault fails both times.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# make install PREFIX=/usr/local (DESTDIR works as usual). It builds what is missing but
# installs no Debian packages: `make deps` does that.
PREFIX ?= /usr/local
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

# make package: $(PACKAGE_BUILD)/lilyhop_<version>_<arch>.deb and a .tar.gz, built the
# distribution's way: dpkg-buildflags' compiler and linker flags (hardened: stack protector,
# fortified functions, read-only relocations bound at start), the game in /usr/games, the
# symbols stripped as Debian strips them, and no tests.
PACKAGE_BUILD ?= build-deb
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_C_FLAGS="$$($(BUILDFLAGS) CFLAGS) $$($(BUILDFLAGS) CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CXXFLAGS) $$($(BUILDFLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" \
	  -DLILYHOP_DEBIAN_PACKAGE=ON -DCMAKE_STRIP=$(CURDIR)/tools/deb-strip \
	  -DLILYHOP_BUILD_TESTS=OFF -DLILYHOP_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/lilyhop_*.deb  # an older version's, so the check finds this one
	cd $(PACKAGE_BUILD) && cpack

# The package as a distribution and a desktop see it: lintian (every tag, the informational and
# pedantic ones too), the desktop entry, the AppStream metainfo and the manual page.
package-check: deps package
	tools/package-check $(PACKAGE_BUILD)

bench: build
	./$(BUILD)/lilyhop_bench

clean:
	rm -rf $(BUILD)

# Every C++ source follows .clang-format; CI runs format-check and fails on a difference.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)
format:
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES)

# Fuzz targets (libFuzzer, clang, with ASan and UBSan): each runs FUZZ_SECONDS; docs/fuzzing.md.
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

fuzz: fuzz-deps build
	CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS)
	tools/run-fuzz $(CURDIR)/build-fuzz $(FUZZ_SECONDS) $(CURDIR)/$(BUILD)/lilyhop

# Soak: headless autoplays under ASan and UBSan for SOAK_MINUTES, a new seed each, on one store.
SOAK_MINUTES ?= 10
soak: deps
	$(MAKE) build BUILD=build-asan BUILD_TYPE=Debug \
	  CMAKE_FLAGS="-DLILYHOP_SANITIZE=ON -DLILYHOP_BENCH=OFF"
	tools/soak $(CURDIR)/build-asan/lilyhop $(SOAK_MINUTES)

# The autopilot as a referee: SEEDS autoplays of SECONDS game seconds at the level SKILL, each
# from the player START (docs/automation.md); prints per seed the runs, what ended them, the
# median and best scores and any stuck runs, then the paths taken, and fails on a stuck run.
SEEDS ?= $(shell seq 1 20)
SECONDS ?= 600
SKILL ?= expert
START ?= fresh
.PHONY: autoplay-check
autoplay-check: build
	SEEDS="$(SEEDS)" SECONDS="$(SECONDS)" JOBS="$(JOBS)" SKILL="$(SKILL)" START="$(START)" \
	  tools/autoplay_check.sh ./$(BUILD)/lilyhop

# The balance report: SEEDS autoplays of SECONDS game seconds at each of the autopilot's levels,
# each as a new player; writes the table $(BUILD)/balance/balance.md and the chart balance.png.
balance: build
	SEEDS="$(SEEDS)" SECONDS="$(SECONDS)" JOBS="$(JOBS)" tools/balance ./$(BUILD)/lilyhop $(BUILD)/balance
