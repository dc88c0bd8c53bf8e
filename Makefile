# The two commands: `make run` and `make test`. Both install what is missing first.
JOBS  ?= 2
BUILD ?= build
SAN   ?= build-san

.PHONY: run test package setup build build-san check check-san clean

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
	cd $(SAN) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600 -LE nosan

clean:
	rm -rf $(BUILD) $(SAN)
