# Third-party libraries, all from Debian packages installed by scripts/deps.sh.
if(KORVAN_WEB)
    include("${CMAKE_CURRENT_LIST_DIR}/KorvanWebDependencies.cmake")
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# The GL ES 3.0 renderer, headless through EGL on Mesa's surfaceless platform.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# The desktop window, with a GL ES 3.0 context through EGL.
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
# Marker tracking and camera capture (ArUco from the contrib modules).
find_package(OpenCV REQUIRED COMPONENTS core imgproc imgcodecs calib3d aruco videoio)

# stb ships as headers in /usr/include/stb; the implementations are compiled once in
# src/platform/codec/detail.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

if(KORVAN_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KORVAN_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()
