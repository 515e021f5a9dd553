# Runs busgame on a copy of the data folder with one broken scene file: the program must stop at
# start-up with that file's one message and exit code 1, never crash, never start a frame and
# never touch the save folder.
# Arguments: BUSGAME (the program), DATA (the data folder to copy), WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(WRITE "${WORK}/data/scenes/Menu.json"
     "{\"objects\": [{\"name\": \"Canvas\", \"children\": [{\"name\": \"Pause\", \"layer\": 99}]}]}\n")

execute_process(COMMAND "${BUSGAME}" --data "${WORK}/data" --save-dir "${WORK}/save" --headless --frames 5
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "error: ${WORK}/data/scenes/Menu.json: object \"Canvas/Pause\", layer: expected an integer from 0 to 31, found 99\n")
if(NOT rc STREQUAL "1")
    message(FATAL_ERROR "busgame ended with '${rc}', expected exit code 1\nstderr:\n${err}")
endif()
if(NOT err STREQUAL expected)
    message(FATAL_ERROR "busgame said:\n${err}\nexpected exactly:\n${expected}")
endif()
if(EXISTS "${WORK}/save")
    message(FATAL_ERROR "busgame made a save folder before its data was checked")
endif()

# The data as shipped opens and plays, in both builds.
foreach(build current classic)
    execute_process(COMMAND "${BUSGAME}" --data "${DATA}" --save-dir "${WORK}/save" --build ${build} --headless
                            --frames 5 RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc STREQUAL "0")
        message(FATAL_ERROR "busgame --build ${build} on ${DATA} ended with '${rc}'\nstderr:\n${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
