# Compiler, linker and cache choices shared by every target.

set(CMAKE_CXX_FLAGS_DEV "-O0 -g1" CACHE STRING "Flags of the development build" FORCE)
set(CMAKE_C_FLAGS_DEV "-O0 -g1" CACHE STRING "Flags of the development build" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_DEV "" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_DEV "" CACHE STRING "" FORCE)
# The libraries bind calls of their own functions when linked, so loading them looks up only what crosses between
# them; the compiler, told the same, calls and inlines a library's own functions directly instead of through its
# table of imported symbols. What does cross (ICU, the common library's nodes and values, cairo) is called through
# the symbol's table entry, bound when the library loads, not through a stub bound at the first call: one jump
# fewer a call, some 0.8% of a prose run's instructions, loading included.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG -fno-semantic-interposition -fno-plt" CACHE STRING "Flags of the release build"
    FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE "-Wl,-Bsymbolic-functions" CACHE STRING "" FORCE)
# The libraries, where formatting spends its time, are optimised further in the release build (a few per cent
# fewer instructions, the same results). The tests, benchmarks and the host stay at -O2: at -O3 g++ 12 reports
# false -Wrestrict overlaps inside the inlined std::string concatenations that they use freely.
set(GYR_LIBRARY_COMPILE_OPTIONS $<$<CONFIG:Release>:-O3>)
# Link-time optimisation is left out: with it the libraries of prose 20 in XSL-FO ran 1,260M instructions at -O2 and
# 1,256M at -O3, against 1,234M without it, for a release build twice as long.

find_program(GYR_CCACHE ccache)
if(GYR_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${GYR_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${GYR_CCACHE})
endif()

find_program(GYR_MOLD mold)
if(GYR_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Lengths are floats whose NaN means "auto": comparisons must keep IEEE semantics.
add_compile_options(-fno-fast-math -Wall -Wextra -Werror -Wno-unused-parameter)
# The text areas' block cache frees through the sized operator delete of C++14, which g++ declares by default and
# clang before 19 only when asked.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
endif()

set(CMAKE_CXX_FLAGS_FUZZ "-O1 -g1" CACHE STRING "Flags of the fuzz build" FORCE)
set(CMAKE_C_FLAGS_FUZZ "-O1 -g1" CACHE STRING "Flags of the fuzz build" FORCE)

set(GYR_SANITIZE "" CACHE STRING "Comma-separated sanitizers, e.g. address,undefined")
if(GYR_SANITIZE)
    add_compile_options(-fsanitize=${GYR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${GYR_SANITIZE})
endif()

# Shared libraries must resolve every symbol at link time (GYR_LIBRARY_LINK_OPTIONS), but in the fuzz build.
set(GYR_LIBRARY_LINK_OPTIONS -Wl,--no-undefined)

# The fuzz build: clang instruments every library for libFuzzer's coverage, and fuzz/ adds the targets. clang links
# the sanitizers' and the fuzzer's runtimes into the executable only, where the libraries find them when loaded.
option(GYR_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)
if(GYR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with the fuzz preset")
    endif()
    # The tree is kept free of g++'s warnings; clang's own do not stop the fuzz build.
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
    set(GYR_LIBRARY_LINK_OPTIONS "")
endif()
