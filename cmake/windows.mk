# The Windows build: cross-built with mingw-w64 into $(WIN_BUILD), tested under wine.
#   make windows        builds every program and test for Windows, the installer and the zip
#                       ($(WIN_BUILD)/icdconvert-VERSION-setup.exe, ...-windows-x64.zip)
#   make test-windows   ... and runs the tests under wine (the installer's too)
WIN_BUILD ?= build-windows
WIN_TOOLCHAIN := cmake/mingw-w64-x86_64.cmake

.PHONY: windows test-windows

windows: deps
	@bash scripts/windows-deps.sh $(WIN_BUILD)
	@test -f $(WIN_BUILD)/CMakeCache.txt || cmake -S . -B $(WIN_BUILD) $(GENERATOR) \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release -DICD_BUILD_BENCH=OFF $(LAUNCHER)
	cmake --build $(WIN_BUILD) -j $(JOBS)

test-windows: windows
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS)
