# The thin entry: make deps | make run | make test | make bench
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PACKAGES := cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev \
            qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev fonts-liberation coinor-libcbc-dev pkg-config \
            libgraphviz-dev libcairo2-dev libpango1.0-dev \
            libreadstat-dev libxlsxwriter-dev libboost-dev \
            xvfb dbus-daemon at-spi2-core python3-pyatspi \
            python3-dev python3-pybind11 python3-numpy python3-pandas python3-pytest python3-hypothesis \
            python3-dask python3-distributed python3-networkx \
            r-base-core r-cran-rcpp r-cran-testthat r-cran-jsonlite
# Installed without what they recommend: checkbashisms, which R CMD check runs over the R
# package's configure script, comes with devscripts, whose recommendations are some 170
# packages the check never uses.
PACKAGES_ALONE := devscripts
CONFIGURE := -DKAVREL_WERROR=ON

.PHONY: deps build python run pictures rpkg rpkg-source test test-release test-asan bench clean

# Installs every system package the build and the tests need, when it is missing.
deps:
	@missing=""; alone=""; for p in $(PACKAGES) $(PACKAGES_ALONE); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" && continue; \
	  case " $(PACKAGES_ALONE) " in *" $$p "*) alone="$$alone $$p";; *) missing="$$missing $$p";; esac; \
	done; \
	if [ -n "$$missing$$alone" ]; then \
	  echo "installing:$$missing$$alone"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq || exit 1; \
	  if [ -n "$$missing" ]; then DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing || exit 1; fi; \
	  if [ -n "$$alone" ]; then DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$alone || exit 1; fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The Python package in $(BUILD)/python: PYTHONPATH=$(BUILD)/python /usr/bin/python3 -c "import kavrel".
python: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target kavrel_python

# Starts the desktop program, its results going to $(RUN_DIR). Without a display, runs the
# command-line front end on the first example instead. Builds only the program it starts
# (no tests, no benchmarks, no bindings).
RUN_DIR ?= $(CURDIR)/$(BUILD)/run
RUN_TARGET = $(if $(DISPLAY)$(WAYLAND_DISPLAY),kavrel,kavrel-batch)
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGET)
	@mkdir -p $(RUN_DIR)
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display: running kavrel-batch on examples/method1.txt instead of the desktop program."; \
	  $(BUILD)/apps/kavrel-batch --skip 1 --method 1 --rows 12 --goods 3 --out $(RUN_DIR) examples/method1.txt; \
	  echo "results file: $(RUN_DIR)/results.txt"; \
	else \
	  echo "Kavrel writes its files to $(RUN_DIR); open examples/method1.txt to try it."; \
	  KAVREL_DIR=$(RUN_DIR) $(BUILD)/apps/kavrel; \
	fi

# The pictures of the program's windows in docs/ (the README's among them), drawn offscreen.
pictures: build
	docs/pictures.sh $(BUILD)

# The R package's source package, self-contained (the program's sources it is built from
# are inside): $(BUILD)/kavrel_<version>.tar.gz, for R CMD INSTALL or R CMD check.
rpkg-source: deps
	r/install.sh --source $(BUILD)

# The R package, built from that source package and installed into $(BUILD)/rlib:
# R_LIBS=$(BUILD)/rlib Rscript -e "library(kavrel)".
rpkg: deps
	MAKEFLAGS=-j$(JOBS) r/install.sh $(BUILD)

test: test-release test-asan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKAVREL_SANITIZE=ON $(CONFIGURE)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/kavrel-bench
	if [ -x $(BUILD)/bench/kavrel-gui-bench ]; then $(BUILD)/bench/kavrel-gui-bench; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
