# The two ends of the tests' home (see tests/CMakeLists.txt):
#   cmake -DHOME_FOLDER=DIR -DSTEP=Emptied -P TestHome.cmake      before the tests
#   cmake -DHOME_FOLDER=DIR -DSTEP=LeftAsItWas -P TestHome.cmake  after them
if(STEP STREQUAL "Emptied")
    file(REMOVE_RECURSE ${HOME_FOLDER})
    file(MAKE_DIRECTORY ${HOME_FOLDER})
elseif(STEP STREQUAL "LeftAsItWas")
    file(GLOB_RECURSE written LIST_DIRECTORIES true RELATIVE ${HOME_FOLDER} ${HOME_FOLDER}/*)
    if(written)
        list(JOIN written "\n  " listed)
        message(FATAL_ERROR "Tests wrote into the home they were given (${HOME_FOLDER}):\n  ${listed}")
    endif()
else()
    message(FATAL_ERROR "Unknown step: ${STEP}")
endif()
