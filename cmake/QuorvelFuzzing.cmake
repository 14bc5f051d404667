# Fuzz targets (clang with libFuzzer only).
#
# quorvel_fuzz_library(<library>) makes <library>_fuzz: the same sources
# compiled with the fuzzer's coverage instrumentation and the sanitizers, so
# that libFuzzer sees which paths of the library an input reaches (a fuzz
# target linked to the plain library is fuzzed almost blind). Libraries it
# links are taken in their _fuzz form where one exists.
#
# quorvel_fuzzer(<name> SOURCES <files>... LIBRARIES <libraries>...) builds a
# fuzzer over the _fuzz forms of the libraries.
set(QUORVEL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)

function(quorvel_fuzz_library library)
    if(TARGET ${library}_fuzz)
        return()
    endif()
    get_target_property(sources ${library} SOURCES)
    get_target_property(source_dir ${library} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    add_library(${library}_fuzz STATIC ${sources})
    # The same reach as the library: its own include roots, and those of what
    # it links through the _fuzz forms below.
    get_target_property(includes ${library} INCLUDE_DIRECTORIES)
    get_target_property(interface_includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
    if(includes)
        target_include_directories(${library}_fuzz PRIVATE ${includes})
    endif()
    if(interface_includes)
        target_include_directories(${library}_fuzz INTERFACE ${interface_includes})
    endif()
    target_compile_options(${library}_fuzz PRIVATE ${QUORVEL_FUZZ_FLAGS})
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(link ${links})
        set(link_type "")
        if(TARGET ${link})
            get_target_property(link_type ${link} TYPE)
        endif()
        if(link_type STREQUAL "INTERFACE_LIBRARY")
            # Headers only: nothing to instrument.
            target_link_libraries(${library}_fuzz PUBLIC ${link})
        elseif(TARGET ${link} AND NOT link MATCHES "::")
            quorvel_fuzz_library(${link})
            target_link_libraries(${library}_fuzz PUBLIC ${link}_fuzz)
        elseif(link)
            target_link_libraries(${library}_fuzz PUBLIC ${link})
        endif()
    endforeach()
endfunction()

function(quorvel_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    foreach(library ${ARG_LIBRARIES})
        quorvel_fuzz_library(${library})
        target_link_libraries(${name} PRIVATE ${library}_fuzz)
    endforeach()
endfunction()
