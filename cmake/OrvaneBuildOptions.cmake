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
