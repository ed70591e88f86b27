# Warning flags for the project's own targets (never for third-party code).
function(korvan_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Woverloaded-virtual)
    # Clang has no -Wshadow=local (only the wider -Wshadow).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wshadow=local)
    endif()
    # GCC 12 reports impossible overlaps inside std::string concatenation at -O2 (GCC bug
    # 105329); the warning says nothing about our code there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    # The web toolchain's clang 14 has coroutines only as std::experimental, which it warns about.
    if(EMSCRIPTEN)
        target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    endif()
    if(KORVAN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
