# Helpers that define the project's libraries and test binaries from globbed source folders.

# gyr_library(NAME DIR [DEPS...]): a shared library libNAME.so.7 from DIR/src/**.cpp with public headers in DIR/include.
# Shared libraries must resolve every symbol at link time (but in the fuzz build, cmake/Toolchain.cmake).
function(gyr_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/src/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_library(${name} SHARED ${sources})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${dir}/include> PRIVATE ${dir}/src)
    # The public headers are C++20.
    target_compile_features(${name} PUBLIC cxx_std_20)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    target_link_options(${name} PRIVATE ${GYR_LIBRARY_LINK_OPTIONS})
    target_compile_options(${name} PRIVATE ${GYR_LIBRARY_COMPILE_OPTIONS})
    if(ARGN)
        target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
endfunction()

# gyr_public_headers(TARGET BASE_DIR HEADERS...): the headers, named relative to BASE_DIR, join the target's public
# header set: BASE_DIR is on the include path of the target and its users, and the install keeps each header's path
# below it (cmake/Install.cmake).
function(gyr_public_headers target base)
    list(TRANSFORM ARGN PREPEND ${base}/ OUTPUT_VARIABLE files)
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${base} FILES ${files})
endfunction()

# gyr_test_dir(NAME DIR LIBS... [LABEL label]): one GoogleTest binary from DIR/**.cpp; each test becomes a CTest
# case, carrying the label when one is given (a test preset picks its tests by label).
function(gyr_test_dir name dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    foreach(lib ${arg_UNPARSED_ARGUMENTS})
        if(NOT TARGET ${lib})
            return()
        endif()
    endforeach()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE GYR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # A test that runs past the timeout has hung: it fails instead of holding up the suite. The longest tests (the
    # generated documents) take about a minute of processor time in the plain build and several times that under the
    # sanitizers; on a shared machine, with every core busy, their wall time is four or five times their processor
    # time, so the limits leave room for that.
    if(GYR_SANITIZE)
        set(properties PROPERTIES TIMEOUT 1500)
    else()
        set(properties PROPERTIES TIMEOUT 900)
    endif()
    if(arg_LABEL)
        list(APPEND properties LABELS ${arg_LABEL})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} ${properties})
endfunction()
