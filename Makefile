# Thin front end over CMake's presets (CMakePresets.json), which hold every
# build's settings. `make run` builds the program quietly and starts the
# dialogue; `make test` builds and runs every test and check; each check also
# runs on its own (make unit, sanitize, memcheck, fuzz, lint, libcxx,
# package-test, minimal, changed-mutants; make mutants plants every fault). `make install`, `make package` and `make bench` install,
# package and benchmark the program.
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
# The jobs every stage runs at once, builds and tests alike: make test JOBS=2
# holds the whole run to two.
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)
export JOBS
# No directory lines from this make or from those CMake's build runs, and no
# update notices from npm.
MAKEFLAGS += --no-print-directory
export npm_config_update_notifier := false

# The Python that has selenium, to drive Chromium: the one on PATH, or the
# system's, where Debian's python3-selenium is.
SELENIUM_PYTHON := $(firstword $(foreach p,python3 /usr/bin/python3,\
	$(shell $(p) -c 'import selenium' 2>/dev/null && echo $(p))) python3)

# The presets' build trees.
BUILD := build
FUZZ_BUILD := build-fuzz
RELEASE_BUILD := build-release

SOURCES := $(wildcard src/*/*.h src/*/*.cpp tests/*.h tests/*.cpp fuzz/*.cpp bench/*.cpp)
# Each run leaves its log, which the tests require: empty, or they fail. The
# path is absolute, since some runs start in a folder of their own.
MEMCHECK_LOGS := $(CURDIR)/$(BUILD)/memcheck
MEMCHECK := valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
	--errors-for-leak-kinds=all --log-file=$(MEMCHECK_LOGS)/%p.log

.PHONY: all build run install package bench test prerequisites unit sanitize memcheck \
	fuzz fuzz-build fuzz-dialogue fuzz-reader fuzz-grade lint libcxx package-test minimal mutants changed-mutants coverage clean

all: build

build:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Only the program, and nothing on the screen but the dialogue, unless the
# build fails: at a terminal, one line says that it is building, and is
# erased before the dialogue starts.
run:
	@if [ -t 2 ]; then printf 'make run: building bipartite ...' >&2; fi
	@log=$$( { cmake --preset default && \
		cmake --build --preset default --target bipartite -j $(JOBS); } 2>&1 ); status=$$?; \
		if [ -t 2 ]; then printf '\r\033[K' >&2; fi; \
		[ $$status -eq 0 ] || { printf '%s\n' "$$log"; exit 1; }
	@./$(BUILD)/bipartite

# Installs the program, its manual page, copyright and changelog under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, from the hardened release build.
package:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	rm -f $(RELEASE_BUILD)/*.deb
	cd $(RELEASE_BUILD) && cpack

# Times the program against the write floor on generated inputs (and counts
# its instructions and heap with valgrind), and the drawer reading their
# transcripts back.
bench: build
	python3 bench/run.py $(BUILD)/bipartite $(BUILD)/bench/write_floor \
		$(BUILD)/bench/plain_reading $(BUILD)/bipartite-draw
	$(SELENIUM_PYTHON) bench/page.py $(BUILD)/bipartite $(BUILD)/bipartite-draw
	$(SELENIUM_PYTHON) bench/live.py $(BUILD)/bipartite-draw $(BUILD)/bipartite

# Every stage in turn, each printing a line as it starts and as it ends, its
# output in build/logs and printed whole if it fails.
STAGES := prerequisites unit sanitize memcheck fuzz lint libcxx package-test minimal changed-mutants
test:
	@bash tests/stages.sh $(STAGES)

# Sets up every package the tests need that this machine lacks (apt-get,
# through sudo when not root, and npm ci), or names them and fails.
prerequisites:
	@bash tests/prerequisites.sh

unit: build
	@test -f $(BUILD)/tests/CTestTestfile.cmake || \
		{ echo "make unit: GoogleTest was not found; install libgtest-dev"; exit 1; }
	ctest --preset default -j $(JOBS)

# The whole suite again, built with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer, but the page's browser tests: the page is the
# same bytes, whichever build wrote it (the drawer writing it is sanitized
# in the drawer's own tests); the first report fails the run. A test that
# fails runs up to twice more, and fails the run if it fails each time:
# LeakSanitizer's own tracer can crash as it stops a program's threads
# ("Tracer caught signal 11"; the drawer writing a JPEG, whose libraries
# start threads, in about one run in five), which says nothing of the
# program, while a report of the program's repeats.
sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The transcript, pipe-driven and non-blocking cases, and the drawer's but
# the million vertices, with both programs under valgrind memcheck: any
# error or any block left on the heap at exit fails its case. The status-2
# cases are left out: they end a program at once, its tables still reachable;
# and so are the pictures named by the output's extension and the homework
# pages, whose fonts Graphviz's libraries keep to the end (its pango plugin
# loses the font families it lists), and the help, which asks Graphviz
# for its engines, whose plugins keep their tables to the end (the
# sanitizers' run has them). The default build's own tests, JOBS at once.
MEMCHECKED := (^|/)(DialogueTranscript|Interactive|NonBlocking[A-Za-z]*)\.|Draw
MEMCHECK_LEFT_OUT := (^|/)(DrawLarge|DrawUsage|DrawFailure|DrawTerminal|DrawOutputName|DrawPage)\.|^DrawCommandLine\.Help
memcheck: build
	mkdir -p $(MEMCHECK_LOGS)
	BIPARTITE_WRAPPER="$(MEMCHECK)" BIPARTITE_WRAPPER_LOG=$(MEMCHECK_LOGS)/%p.log \
		ctest --preset default -j $(JOBS) -R '$(MEMCHECKED)' -E '$(MEMCHECK_LEFT_OUT)'

# Coverage-guided fuzzing under the sanitizers, for FUZZ_SECONDS each (make
# fuzz FUZZ_SECONDS=3600 fuzzes for an hour): the whole dialogue, its
# transcript read back, arbitrary bytes read as a transcript, and as an
# answer sheet to grade: the three fuzzers side by side.
fuzz: fuzz-build
	$(MAKE) -j 3 fuzz-dialogue fuzz-reader fuzz-grade

fuzz-dialogue:
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/fuzz/dialogue_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus fuzz/seeds

fuzz-reader:
	mkdir -p $(FUZZ_BUILD)/reader-corpus
	./$(FUZZ_BUILD)/fuzz/reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-print_final_stats=1 -dict=fuzz/transcript.dict -artifact_prefix=$(FUZZ_BUILD)/reader- \
		$(FUZZ_BUILD)/reader-corpus \
		fuzz/transcripts

fuzz-grade:
	mkdir -p $(FUZZ_BUILD)/grade-corpus
	./$(FUZZ_BUILD)/fuzz/grade_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/grade- \
		$(FUZZ_BUILD)/grade-corpus fuzz/sheets

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# Formatting, clang-tidy (.clang-tidy), one file per process, ESLint on the
# page's script (eslint.config.js), and cppcheck.
# unusedStructMember is suppressed in the tests: their case tables are read
# through GetParam(), which cppcheck does not follow.
# clang-tidy counts the warnings it hid (in system headers) even where it
# finds nothing: those counts are left out, and every finding kept.
# src/web is compiled by emscripten's toolchain, whose headers the host's
# clang-tidy has not: its own build holds it to -Wall -Wextra -Werror.
TIDY_COUNTS_OFF := { grep -v '^[0-9]* warnings\? generated\.$$' || true; }
lint: build fuzz-build
	clang-format --dry-run --Werror $(SOURCES)
	@bash -o pipefail -c "printf '%s\n' $(filter-out fuzz/% src/web/%,$(filter %.cpp,$(SOURCES))) | \
		xargs -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet 2>&1 | $(TIDY_COUNTS_OFF)"
	@bash -o pipefail -c "clang-tidy -p $(FUZZ_BUILD) --quiet $(wildcard fuzz/*.cpp) 2>&1 | $(TIDY_COUNTS_OFF)"
	npx --no-install eslint src/page/assets/script/*.js tests/*.js eslint.config.js
	cppcheck --enable=warning,style,performance,portability --std=c++17 --error-exitcode=1 \
		--inline-suppr --library=googletest --library=posix --suppress='unusedStructMember:tests/*' \
		-q $(addprefix -I ,$(wildcard src/*/)) src tests fuzz bench

# Every test again but the page's browser tests (as for the sanitizers),
# built with clang++ on LLVM's standard library, whose formatted integer
# read the transcripts hold to the same bytes.
libcxx:
	cmake --preset libcxx
	cmake --build --preset libcxx -j $(JOBS)
	ctest --preset libcxx -j $(JOBS)

# Builds the package, checks its files and lintian's verdict, and runs the
# unpacked program through the transcripts.
package-test: package build
	bash tests/package_test.sh $(RELEASE_BUILD) $(BUILD)/tests/program_tests

# Plants each fault of tests/mutants.py alone in a scratch copy and runs the
# suite, which must fail every time, and makes the record of their verdicts
# (tests/mutants.json) anew; changed-mutants plants only the faults whose
# record no longer matches their file or the tests that killed them, and a
# few others drawn at random.
mutants:
	JOBS=$(JOBS) python3 tests/mutants.py .

changed-mutants:
	JOBS=$(JOBS) python3 tests/mutants.py . --changed

# A plain build without GoogleTest, as a newcomer who only runs it makes.
minimal: build
	bash tests/minimal_build_test.sh

# The drawer's line coverage by the whole suite, from an unoptimised build
# with gcov's counters, and the page script's by the page's test, from
# Chromium's precise coverage (not part of make test).
coverage:
	cmake --preset coverage
	cmake --build --preset coverage -j $(JOBS)
	find $(BUILD)-coverage -name '*.gcda' -delete
	ctest --preset coverage -j $(JOBS)
	bash tests/coverage.sh $(BUILD)-coverage
	python3 tests/page_coverage.py $(BUILD)-coverage/page-coverage-*.json .

clean:
	rm -rf $(BUILD) build-*
