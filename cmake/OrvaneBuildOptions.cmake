# The Qt and standard headers nearly every source includes, parsed once per
# target instead of once per source: parsing them is most of a source's
# compile time. Kept lean, since every source loads the whole of it.
# Precompiled headers win by a factor of three with two parallel jobs and lose
# with eight on a virtual machine (loading them contends); local builds with
# many jobs can turn them off and use a compiler cache instead.
option(ORVANE_PCH "Precompile the common Qt and standard headers" ON)

set(ORVANE_PCH_HEADERS
    <algorithm> <functional> <memory> <optional> <vector>
    <QHash> <QList> <QObject> <QString> <QVariant>)

function(orvane_precompile target)
    if(ORVANE_PCH)
        target_precompile_headers(${target} PRIVATE ${ORVANE_PCH_HEADERS})
    endif()
endfunction()

# Unity builds: the sources of one target are compiled in batches, each batch
# one translation unit, so the headers they share are parsed once per batch
# instead of once per source. Sources of one folder are therefore compiled
# together: names local to a file (anonymous namespaces, static functions,
# file-local constants, macros, using-directives) must be unique within its
# target. A source that truly cannot join says why and sets
# SKIP_UNITY_BUILD_INCLUSION. 0 compiles every source on its own.
set(ORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources compiled together in one unity batch; 0 turns unity builds off")

function(orvane_unity target)
    if(ORVANE_UNITY_BATCH_SIZE GREATER 0)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH_SIZE})
        # In a batch every source is an included file, so a class of a source
        # holding a type of its anonymous namespace reads to the compiler as
        # a header's class doing so.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

function(orvane_test_options target)
    if(ORVANE_PCH)
        target_precompile_headers(${target} PRIVATE
            ${ORVANE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    # Test code is mostly assertion macros: optimising it buys nothing, and
    # the code under test stays optimised.
    target_compile_options(${target} PRIVATE -O0)
endfunction()

# `make check-sanitizers` builds everything with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer into a folder of its own. Any
# finding stops the program, so a test with one fails.
option(ORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The libFuzzer harnesses of tests/fuzz, built only on request and only with
# clang, in a build folder of their own: every library is compiled with the
# fuzzer's coverage and both sanitizers, so the readers and the model code
# they hand their input to are fuzzed alike. Only the harnesses are built
# there (the `fuzzers` target).
option(ORVANE_FUZZ "Build the fuzzing harnesses of the readers of outside files (clang only)" OFF)
if(ORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzzing harnesses need clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
