# Thin front end over CMake. `make run` builds and starts the dialogue;
# `make test` builds and runs every test and check; each check also runs
# on its own (make unit, sanitize, memcheck, fuzz, lint). `make install`
# and `make bench` install and benchmark the program.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

SOURCES := $(wildcard src/*.h src/*.cpp tests/*.h tests/*.cpp fuzz/*.cpp bench/*.cpp)
MEMCHECK := valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
	--errors-for-leak-kinds=all

.PHONY: all build fuzz-build run install bench test unit sanitize memcheck fuzz lint clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j

run: build
	./$(BUILD)/bipartite

# Installs the program and its manual page under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Times the program against the write floor on generated inputs.
bench: build
	python3 bench/run.py $(BUILD)/bipartite $(BUILD)/bench/write_floor

test: unit sanitize memcheck fuzz lint

unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer; the first report fails the run.
sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBIPARTITE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The transcript and pipe-driven cases, with the program under valgrind
# memcheck: any error or any block left on the heap at exit fails its case.
memcheck: build
	BIPARTITE_WRAPPER="$(MEMCHECK)" ./$(BUILD)/tests/program_tests \
		--gtest_filter='*DialogueTranscript.*:Interactive.*:NonBlocking*'

# Coverage-guided fuzzing of the whole dialogue under the sanitizers, for
# FUZZ_SECONDS (make fuzz FUZZ_SECONDS=3600 fuzzes for an hour).
fuzz: fuzz-build
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/fuzz/dialogue_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus fuzz/seeds

fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DBIPARTITE_SANITIZE=ON -DBIPARTITE_FUZZ=ON -DBIPARTITE_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j

# Formatting, clang-tidy (.clang-tidy) and cppcheck. unusedStructMember is
# suppressed in the tests: their case tables are read through GetParam(),
# which cppcheck does not follow.
lint: build fuzz-build
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy -p $(BUILD) --quiet $(filter-out fuzz/%,$(filter %.cpp,$(SOURCES)))
	clang-tidy -p $(FUZZ_BUILD) --quiet $(wildcard fuzz/*.cpp)
	cppcheck --enable=warning,style,performance,portability --std=c++17 --error-exitcode=1 \
		--inline-suppr --library=googletest --library=posix --suppress='unusedStructMember:tests/*' \
		-q -I src src tests fuzz bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
