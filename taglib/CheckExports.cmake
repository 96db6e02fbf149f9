# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the library LIBRARY defines in its dynamic symbol table exactly the functions
# below, read with the nm program NM.
set(expected
    DoBodyTagBuilderDlg
    DoFontBuilderDlg
    DoImageTagBuilderDlg
    DoLinkBuilderDlg
    DoListBuilderDlg
    DoMetaTagBuilderDlg
    DoTableBuilderDlg
    DoTagHelperDlg
    SetTagHelperHost)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE table RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
# Lines are "address type name"; the name is the last field.
string(REGEX REPLACE "\n$" "" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
set(found "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND found "${name}")
endforeach()
list(SORT found)
if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found_text "${found}")
    message(FATAL_ERROR "${LIBRARY} exports:\n  ${found_text}\nand should export only:\n  ${expected}")
endif()
