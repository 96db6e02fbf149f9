# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lupdate over the sources into a fresh template and compares it with the committed
# one; with -DUPDATE=ON puts the fresh one in its place instead.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DIN_FILE=${PROJECT_IN} -DOUT_FILE=${WORK}/project.json
        -P ${GENERATE}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot make the lupdate project (${rc})")
endif()
execute_process(COMMAND ${LUPDATE} -silent -project ${WORK}/project.json -no-obsolete
        -locations none -no-ui-lines -ts ${WORK}/brindle.ts
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${rc})")
endif()
if(UPDATE)
    file(COPY_FILE ${WORK}/brindle.ts ${TEMPLATE})
    return()
endif()
file(READ ${WORK}/brindle.ts made)
file(READ ${TEMPLATE} committed)
if(NOT made STREQUAL committed)
    message(FATAL_ERROR "translations/brindle.ts is out of date: run "
        "`cmake --build build --target update_translation_template` and commit it")
endif()
