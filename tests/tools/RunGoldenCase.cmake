# cmake -DTOOL=<quorvel-dbf> -DCASE=<x.cmd> -DEXPECTED=<x.expected> -DWORK=<folder>
#       [-DUPDATE=ON] -P RunGoldenCase.cmake
#
# Runs the lines of a case file in an empty work folder and compares the
# transcript with the expected file. Lines of a case file:
#   # text                      a comment, copied into the transcript
#   quorvel-dbf ARGUMENTS       runs the tool (shell-like quoting); the
#                               transcript gets its output, "! " and each line
#                               of standard error, and "exit N"
#   @hex FILE OFFSET LENGTH     the file's bytes there, in hexadecimal
#   @size FILE                  the file's size in bytes
#   @ls                         the work folder's file names, sorted
#   @text FILE WORDS...         writes WORDS (joined by blanks) and a newline
cmake_minimum_required(VERSION 3.25)

foreach(var TOOL CASE EXPECTED WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunGoldenCase.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(TOOL ${TOOL} ABSOLUTE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

file(STRINGS ${CASE} lines ENCODING UTF-8)
set(transcript "")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        string(APPEND transcript "\n")
        continue()
    endif()
    if(line MATCHES "^#")
        string(APPEND transcript "${line}\n")
        continue()
    endif()
    string(APPEND transcript "$ ${line}\n")
    separate_arguments(words UNIX_COMMAND "${line}")
    list(POP_FRONT words verb)
    if(verb STREQUAL "quorvel-dbf")
        execute_process(COMMAND ${TOOL} ${words}
            WORKING_DIRECTORY ${WORK}
            RESULT_VARIABLE status
            OUTPUT_VARIABLE out
            ERROR_VARIABLE err)
        if(NOT out STREQUAL "")
            string(APPEND transcript "${out}")
            if(NOT out MATCHES "\n$")
                string(APPEND transcript "(no newline at the end of the output)\n")
            endif()
        endif()
        if(NOT err STREQUAL "")
            string(REGEX REPLACE "\n$" "" err "${err}")
            string(REPLACE "\n" "\n! " err "${err}")
            string(APPEND transcript "! ${err}\n")
        endif()
        string(APPEND transcript "exit ${status}\n")
    elseif(verb STREQUAL "@hex")
        list(GET words 0 file)
        list(GET words 1 offset)
        list(GET words 2 length)
        file(READ ${WORK}/${file} hex OFFSET ${offset} LIMIT ${length} HEX)
        string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
        string(STRIP "${hex}" hex)
        string(APPEND transcript "${hex}\n")
    elseif(verb STREQUAL "@size")
        list(GET words 0 file)
        file(SIZE ${WORK}/${file} size)
        string(APPEND transcript "${size}\n")
    elseif(verb STREQUAL "@ls")
        file(GLOB_RECURSE names RELATIVE ${WORK} ${WORK}/*)
        list(SORT names)
        foreach(name IN LISTS names)
            string(APPEND transcript "${name}\n")
        endforeach()
    elseif(verb STREQUAL "@text")
        list(POP_FRONT words file)
        list(JOIN words " " text)
        file(WRITE ${WORK}/${file} "${text}\n")
    else()
        message(FATAL_ERROR "${CASE}: unknown line: ${line}")
    endif()
endforeach()

if(UPDATE)
    file(WRITE ${EXPECTED} "${transcript}")
    message(STATUS "Wrote ${EXPECTED}")
    return()
endif()
if(NOT EXISTS ${EXPECTED})
    file(WRITE ${WORK}.actual "${transcript}")
    message(FATAL_ERROR "No expected file ${EXPECTED}; the transcript is in ${WORK}.actual")
endif()
file(READ ${EXPECTED} expected)
if(NOT transcript STREQUAL expected)
    file(WRITE ${WORK}.actual "${transcript}")
    message(FATAL_ERROR "The transcript differs from ${EXPECTED}:\n"
        "  diff -u ${EXPECTED} ${WORK}.actual\n\n${transcript}")
endif()
