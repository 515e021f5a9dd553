# Runs busgame on copies of the data folder with one model spoiled: the program must stop at
# start-up with one message naming the file and exit code 1, never crash and never touch the
# save folder.
# Arguments: BUSGAME (the program), DATA (the data folder to copy), WORK (a scratch folder).

function(expect_refusal case expected)
    execute_process(COMMAND "${BUSGAME}" --data "${WORK}/data" --save-dir "${WORK}/save" --headless --frames 5
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc STREQUAL "1")
        message(FATAL_ERROR "${case}: busgame ended with '${rc}', expected exit code 1\nstderr:\n${err}")
    endif()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${case}: busgame said:\n${err}\nexpected a line with:\n${expected}")
    endif()
    string(REGEX MATCHALL "\n" lines "${err}")
    list(LENGTH lines count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "${case}: expected one line, busgame said:\n${err}")
    endif()
    if(EXISTS "${WORK}/save")
        message(FATAL_ERROR "${case}: busgame made a save folder before its data was checked")
    endif()
endfunction()

# A coach model cut off half way.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(SIZE "${DATA}/models/coach_city.glb" size)
math(EXPR half "${size} / 2")
execute_process(COMMAND head -c ${half} INPUT_FILE "${DATA}/models/coach_city.glb"
                OUTPUT_FILE "${WORK}/data/models/coach_city.glb" RESULT_VARIABLE cut)
if(NOT cut STREQUAL "0")
    message(FATAL_ERROR "cannot cut the model's copy short")
endif()
expect_refusal("truncated" "error: model: [${WORK}/data/models/coach_city.glb] not a glTF binary file that can be read")

# A model missing from its folder.
file(REMOVE "${WORK}/data/models/coach_city.glb")
expect_refusal("missing" "error: model: [${WORK}/data/models/coach_city.glb] cannot be opened")

# A template naming a model the table does not have.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(READ "${DATA}/content/buses/bus0.json" bus)
string(REPLACE "\"coach_city\"" "\"coach_cty\"" bus "${bus}")
file(WRITE "${WORK}/data/content/buses/bus0.json" "${bus}")
expect_refusal("unknown" "${WORK}/data/content/buses/bus0.json: object \"bus0/Body\", ModelRenderer.model: expected a model of ${WORK}/data/models/manifest.json, found \"coach_cty\"")
file(REMOVE_RECURSE "${WORK}")
