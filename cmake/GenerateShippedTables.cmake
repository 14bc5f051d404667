# cmake -DTOOL=<quorvel-dbf> -DSOURCE=<folder of .tsv files> -DDEST=<folder>
#       -P GenerateShippedTables.cmake
#
# Builds the tables the program folder ships with: status.dbf from
# status.tsv, and the demo database Maindb.dbf and Subdb.dbf from main.tsv and
# sub.tsv. Each .tsv holds a header line of field names and one record per
# line, fields separated by tabs, UTF-8; an empty field stays empty. The
# tables are made with the tool itself (create --schema, then append), so
# they are exactly what the engine writes.
#
# Everything is built in a fresh folder beside DEST that replaces DEST only
# when every table was complete: a failed run leaves the last good set.
cmake_minimum_required(VERSION 3.25)

foreach(var TOOL SOURCE DEST)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "GenerateShippedTables.cmake needs -D${var}=...")
    endif()
endforeach()

set(work ${DEST}.new)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(run_tool)
    execute_process(COMMAND ${TOOL} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " shown)
        message(FATAL_ERROR "quorvel-dbf ${shown}\nfailed (${status}): ${err}")
    endif()
    set(tool_output "${out}" PARENT_SCOPE)
endfunction()

# Appends every record of tsv to table and checks that all of them arrived.
function(load_table tsv table)
    file(READ ${SOURCE}/${tsv} content)
    # CMake lists are split at semicolons and nest at square brackets, so such
    # text would not reach the tool as written: refuse it instead.
    if(content MATCHES "[][;\\\\]")
        message(FATAL_ERROR "${tsv}: semicolons, square brackets and backslashes "
            "cannot be passed through; rephrase the text")
    endif()
    string(REPLACE "\r" "" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    list(POP_FRONT lines header)
    string(REPLACE "\t" ";" names "${header}")
    list(LENGTH names name_count)
    set(records 0)
    set(line_number 1)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(line STREQUAL "")
            continue()
        endif()
        string(REPLACE "\t" ";" values "${line}")
        list(LENGTH values value_count)
        if(NOT value_count EQUAL name_count)
            message(FATAL_ERROR "${tsv}:${line_number}: ${value_count} fields, the header names "
                "${name_count}")
        endif()
        set(assignments "")
        math(EXPR last "${name_count} - 1")
        foreach(i RANGE ${last})
            list(GET names ${i} name)
            list(GET values ${i} value)
            if(NOT value STREQUAL "")
                list(APPEND assignments "${name}=${value}")
            endif()
        endforeach()
        run_tool(append ${work}/${table} ${assignments})
        math(EXPR records "${records} + 1")
    endforeach()
    run_tool(count ${work}/${table} --all)
    string(STRIP "${tool_output}" stored)
    if(NOT stored EQUAL records)
        message(FATAL_ERROR "${table}: ${stored} records stored, ${records} in ${tsv}")
    endif()
endfunction()

run_tool(create ${work}/status.dbf --schema status)
run_tool(create ${work}/Maindb.dbf --schema main)
run_tool(create ${work}/Subdb.dbf --schema sub)
load_table(status.tsv status.dbf)
load_table(main.tsv Maindb.dbf)
load_table(sub.tsv Subdb.dbf)

file(REMOVE_RECURSE ${DEST})
file(RENAME ${work} ${DEST})
