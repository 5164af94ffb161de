# The Debian package. Its library dependencies are computed from the binary by
# dpkg-shlibdeps; only what no linker can see is named here: Qt's platform
# plugins, without which the window cannot open.
set(ICD_PACKAGE_MAINTAINER "icdconvert developers <icdconvert@localhost>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME icdconvert)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "icdconvert developers")
set(CPACK_PACKAGE_CONTACT ${ICD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert fixed-width registry records from ICD-O-2 to ICD-O-3")
set(CPACK_PACKAGE_DESCRIPTION
"A desktop tool with a command line for cancer-registry data staff. It converts
a text file of fixed-width records whose tumour codes follow ICD-O-2 into the
same records carrying ICD-O-3 histology and behavior codes, a conversion-flags
field and a converted mark, and writes a report of eight counts. Conversion
settings are kept in .cvt files that open in the program's window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")

# Debian's copyright and changelog files, made from the licence and the releases.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-docs.cmake)
set(CPACK_ICD_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_ICD_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${ICD_APP_ID}.metainfo.xml)

include(CPack)
