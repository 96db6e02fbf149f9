# SPDX-License-Identifier: GPL-3.0-or-later
# Runs brindle-tokens (TOOL) with --parser PARSER over INPUT and compares its standard
# output with the file EXPECTED, its exit status with STATUS and, when ERROR is set, its
# standard error with ERROR followed by a line feed.
execute_process(COMMAND ${TOOL} --parser ${PARSER} ${INPUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
endif()
if(NOT status STREQUAL STATUS)
    message(FATAL_ERROR "exit status ${status} instead of ${STATUS}; standard error: ${err}")
endif()
if(DEFINED ERROR AND NOT err STREQUAL "${ERROR}\n")
    message(FATAL_ERROR "standard error \"${err}\" instead of \"${ERROR}\"")
endif()
