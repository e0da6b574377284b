# libFuzzer build of the state reader, e.g.
#   CC=clang CXX=clang++ cmake -B build-fuzz -DKELVARO_FUZZ=ON -DKELVARO_SANITIZERS="address;undefined"
# The fuzz target, its seed corpus and its short CTest run live in tests/fuzz; scripts/fuzz.sh
# runs it for longer. Included after the sanitizer settings and before JUCE, so that a build
# folder that cannot fuzz fails here rather than after JUCE has been configured.
option(KELVARO_FUZZ "Build the state reader's libFuzzer target with the tests (clang and KELVARO_SANITIZERS)" OFF)

if(KELVARO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KELVARO_FUZZ needs clang with libFuzzer, but the C++ compiler is "
                            "${CMAKE_CXX_COMPILER_ID}. Configure a fresh build folder with CC=clang CXX=clang++.")
    endif()

    # The shared code is compiled with coverage hooks that every program linking it must
    # resolve; the sanitizer runtime provides them to the tests, the plug-in's hosts and the
    # helper that loads the plug-in during the build.
    if(NOT ("address" IN_LIST KELVARO_SANITIZERS OR "undefined" IN_LIST KELVARO_SANITIZERS))
        message(FATAL_ERROR "KELVARO_FUZZ needs KELVARO_SANITIZERS with address or undefined, "
                            "e.g. -DKELVARO_SANITIZERS=\"address;undefined\".")
    endif()

    include(CheckCXXSourceCompiles)
    include(CMakePushCheckState)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
    check_cxx_source_compiles([[
        #include <cstddef>
        #include <cstdint>
        extern "C" int LLVMFuzzerTestOneInput (const uint8_t*, size_t) { return 0; }
    ]] KELVARO_HAS_LIBFUZZER)
    cmake_pop_check_state()

    if(NOT KELVARO_HAS_LIBFUZZER)
        message(FATAL_ERROR "KELVARO_FUZZ: ${CMAKE_CXX_COMPILER} cannot link with -fsanitize=fuzzer. "
                            "Install clang's runtime libraries (libclang-rt-dev or libclang-common-NN-dev).")
    endif()
endif()
