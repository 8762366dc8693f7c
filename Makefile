# Thin front end over CMake: `make run` starts the dialogue, `make test`
# builds and runs every test.
BUILD ?= build

.PHONY: all build run test clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j

run: build
	./$(BUILD)/bipartite

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j

clean:
	rm -rf $(BUILD)
