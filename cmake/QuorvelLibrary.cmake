# quorvel_include_root(<target> <INTERFACE|PUBLIC|PRIVATE> <folder> [NAME <name>]
#                      [FILES <file>...])
# Lets <target> (and, unless PRIVATE, whatever links it) include the headers
# of <folder>, a folder of the source tree such as "store" or "tests/support",
# under their usual spelling "<folder>/x.h" - and nothing more. The include
# root is a folder of the build tree, include/<name>, holding only a symbolic
# link <folder> to the source folder, or with FILES links to those files of it
# alone. A target thus reaches the headers of itself and of what it links, and
# a header of anything else fails the build. Compilers, ccache and IDEs see the
# source files through the link, so an edit needs no re-run of CMake.
function(quorvel_include_root target scope folder)
    cmake_parse_arguments(ARG "" "NAME" "FILES" ${ARGN})
    if(ARG_NAME)
        set(root ${CMAKE_BINARY_DIR}/include/${ARG_NAME})
    else()
        string(REPLACE "/" "_" name ${folder})
        set(root ${CMAKE_BINARY_DIR}/include/${name})
    endif()
    if(ARG_FILES)
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(f ${ARG_FILES})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${f} ${root}/${folder}/${f} SYMBOLIC)
        endforeach()
    else()
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# quorvel_library(<target> [DEPENDS <targets>...])
# One library per folder, built from every .cpp (and .qrc) of the folder; it
# reaches the headers of its own folder and of the libraries it depends on.
function(quorvel_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(has_cpp FALSE)
    foreach(s ${sources})
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${target} STATIC ${sources})
        quorvel_include_root(${target} PUBLIC ${folder})
        target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(${target} INTERFACE)
        quorvel_include_root(${target} INTERFACE ${folder})
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()
