include(${CMAKE_CURRENT_LIST_DIR}/OrvaneBuildOptions.cmake)

# One static library per source folder; its sources are every .cpp/.h below it,
# so adding a class never needs a CMake edit. Its sources are compiled together
# in unity batches (orvane_unity): names local to a file must be unique within
# the folder.
function(orvane_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A program's entry is its own, never part of a library.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    # A header added since the last configure is in the glob but not in the
    # moc step's record of what it has seen; forcing that step to run again
    # after every configure keeps new QObject classes from failing to link.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    orvane_precompile(${name})
    orvane_unity(${name})
endfunction()

# One GoogleTest executable per tested folder, registered with CTest. Its
# sources are compiled together in unity batches (orvane_unity): fixtures,
# helpers and constants local to a test file must be unique within the folder.
function(orvane_test_suite name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Qt6::Test GTest::gtest GTest::gmock)
    # The program's modules load as in the program, from the build tree.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp PROPERTIES
        COMPILE_DEFINITIONS ORVANE_MODULES_BUILD_DIR="${ORVANE_MODULES_BUILD_DIR}")
    # The system's own Python, with the system's packages, whatever Python
    # comes first on the path: the tests' independent readings run there.
    target_compile_definitions(${name} PRIVATE SYSTEM_PYTHON="${ORVANE_DEBIAN_PYTHON3}")
    add_dependencies(${name} orvanepostscript)
    orvane_test_options(${name})
    orvane_unity(${name})
    gtest_discover_tests(${name} TEST_LIST ${name}_TESTS DISCOVERY_TIMEOUT 60)
    # Given once the tests are found, since the finding passes on only one
    # variable of an environment.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake
         "if(${name}_TESTS)\n"
         "    set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
         "        ENVIRONMENT [==[${ORVANE_TEST_ENVIRONMENT}]==] FIXTURES_REQUIRED TestHome)\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
endfunction()

# The environment of the tests that are no test programs of ours (scripts,
# the harnesses' replays), added in the calling folder.
function(orvane_test_environment)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT ${ORVANE_TEST_ENVIRONMENT})
    set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED TestHome)
endfunction()
