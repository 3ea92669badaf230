# The two commands of the README. Both install what is missing, then configure and build.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test soak build deps bench bench-report package clean

run: build
	scripts/run.sh $(BUILD_DIR)/Vellumine

# Long runs carry the CTest label soak: make test leaves them out, make soak runs only them.
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE soak

soak: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -L soak

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	scripts/install-deps.sh

bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/vellumine_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/vellumine_rtf_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/vellumine_reader_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/vellumine_login_bench

bench-report: build
	bench/report.sh $(BUILD_DIR)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
