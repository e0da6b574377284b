# Sanitizer builds, e.g. -DKELVARO_SANITIZERS="address;undefined" or "thread" (with clang).
# Included before JUCE is added, so the flags reach every target of the project, JUCE's
# modules and the helpers that load the plug-in at build time included: a sanitizer only
# sees the code it instrumented, and its runtime must be in the program that loads a
# sanitized plug-in.
set(KELVARO_SANITIZERS "" CACHE STRING "Sanitizers for every target, a list such as address;undefined")

if(KELVARO_SANITIZERS)
    list(JOIN KELVARO_SANITIZERS "," kelvaro_sanitizer_flag)
    set(kelvaro_sanitizer_flags "-fsanitize=${kelvaro_sanitizer_flag}")

    # A finding must fail the test that triggered it, not scroll past in its output.
    if("undefined" IN_LIST KELVARO_SANITIZERS)
        list(APPEND kelvaro_sanitizer_flags -fno-sanitize-recover=all)
    endif()

    # Line tables let reports name the source line at little cost.
    add_compile_options(${kelvaro_sanitizer_flags} -fno-omit-frame-pointer -g1)
    add_link_options(${kelvaro_sanitizer_flags})

    set(kelvaro_is_program "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")

    # The runtimes are linked into programs only; a plug-in module takes them from the
    # program that loads it, so the --no-undefined that JUCE gives modules is lifted
    # (the last -z option on the link line wins).
    if(UNIX AND NOT APPLE)
        string(APPEND CMAKE_CXX_CREATE_SHARED_MODULE " -Wl,-z,undefs")
    endif()

    # JUCE unloads the X11 libraries it opened before LeakSanitizer looks, and whatever
    # Xlib still keeps in its globals then reads as leaked; programs keep Xlib loaded.
    if("address" IN_LIST KELVARO_SANITIZERS AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
        add_link_options("$<${kelvaro_is_program}:LINKER:--push-state,--no-as-needed,-lX11,--pop-state>")
    endif()

    # Every program carries the runtime defaults, JUCE's plug-in helper that runs at build
    # time included.
    set(KELVARO_TSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/KelvaroTsanSuppressions.txt")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/KelvaroSanitizerDefaults.cpp.in"
                   "${CMAKE_BINARY_DIR}/KelvaroSanitizerDefaults.cpp" @ONLY)
    add_library(kelvaro_sanitizer_defaults INTERFACE)
    target_sources(kelvaro_sanitizer_defaults INTERFACE "${CMAKE_BINARY_DIR}/KelvaroSanitizerDefaults.cpp")
    link_libraries("$<${kelvaro_is_program}:kelvaro_sanitizer_defaults>")
endif()
