# `make package` builds the Debian package into $(BUILD) (icdconvert_<version>_<arch>.deb);
# `make package-test` runs the installation checks alone (they are part of `make test` too).
.PHONY: package package-test

package: build
	cd $(BUILD) && cpack -G DEB

package-test: build
	cd $(BUILD) && ctest --output-on-failure -L packaging
