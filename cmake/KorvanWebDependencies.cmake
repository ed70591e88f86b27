# Third-party code of the web build. Emscripten's own ports bring GLFW, WebGL 2 and fetch; the
# header-only libraries come from the same Debian packages as the desktop build, seen through a
# folder of their own so the host's system headers stay out of the browser's sysroot.
set(KORVAN_WEB_INCLUDE_DIR "${PROJECT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${KORVAN_WEB_INCLUDE_DIR}")
foreach(header_dir nlohmann glm stb)
    if(NOT EXISTS "/usr/include/${header_dir}")
        message(FATAL_ERROR "/usr/include/${header_dir} is missing: run bash scripts/deps.sh")
    endif()
    file(CREATE_LINK "/usr/include/${header_dir}" "${KORVAN_WEB_INCLUDE_DIR}/${header_dir}" SYMBOLIC)
endforeach()

add_library(korvan_web_nlohmann_json INTERFACE)
target_include_directories(korvan_web_nlohmann_json SYSTEM INTERFACE "${KORVAN_WEB_INCLUDE_DIR}")
add_library(nlohmann_json::nlohmann_json ALIAS korvan_web_nlohmann_json)
add_library(korvan_web_glm INTERFACE)
target_include_directories(korvan_web_glm SYSTEM INTERFACE "${KORVAN_WEB_INCLUDE_DIR}")
add_library(glm::glm ALIAS korvan_web_glm)
set(STB_INCLUDE_DIR "${KORVAN_WEB_INCLUDE_DIR}/stb")

# WebGL 2 is GL ES 3.0; GLFW is emscripten's port on the page's canvas.
add_library(korvan_web_gl INTERFACE)
target_link_options(korvan_web_gl INTERFACE "SHELL:-s USE_GLFW=3" "SHELL:-s MIN_WEBGL_VERSION=2"
                                            "SHELL:-s MAX_WEBGL_VERSION=2")
add_library(korvan_web_fetch INTERFACE)
target_link_options(korvan_web_fetch INTERFACE "SHELL:-s FETCH=1")
