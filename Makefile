# The commands: `make run`, `make test`, `make fuzz` and `make format`. Each but the last installs what is missing first.
JOBS  ?= 2
BUILD ?= build
SAN   ?= build-san
# Seconds each fuzz target runs under `make fuzz` (`make test` gives each 10).
FUZZ_SECONDS ?= 60

.PHONY: run test package setup build build-san check check-san fuzz format clean

run: setup build
	scripts/run-brevalon $(BUILD)

test: setup build check build-san check-san

# A Debian package of the installed layout: $(BUILD)/brevalon_<version>_<arch>.deb
package: setup build
	cd $(BUILD) && cpack -G DEB

setup:
	scripts/setup

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

check:
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang so that the fuzz targets (libFuzzer) can run too.
build-san:
	cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DBREVALON_SANITIZE=ON -DBREVALON_FUZZ=ON -DBREVALON_BENCH=OFF
	cmake --build $(SAN) -j $(JOBS)

check-san:
	cd $(SAN) && FUZZ_SECONDS=10 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600 -LE nosan

# Each fuzz target for FUZZ_SECONDS seconds, one after another; what a run
# finds stays in $(SAN)/tests/<folder>/<target>.fuzz/.
fuzz: setup build-san
	cd $(SAN) && FUZZ_SECONDS=$(FUZZ_SECONDS) ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -L fuzz --output-on-failure --timeout $$(( $(FUZZ_SECONDS) * 2 + 300 ))

# Every C++ file in the house style (.clang-format).
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN)
