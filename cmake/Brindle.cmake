# SPDX-License-Identifier: GPL-3.0-or-later
# Shared settings for every target of the project.
function(brindle_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(BRINDLE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# For the tag-builder library and everything that loads it: symbols are hidden unless
# exported on purpose, and a shared object's calls to its own functions are bound inside it
# (as distributions link), so that no call works only through symbol interposition.
function(brindle_hidden_symbolic target)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
    endif()
endfunction()

# An installed program that links the tag-builder library finds it in the program's private
# library folder, relative to its own folder (so that an unpacked copy runs too).
function(brindle_private_runpath target)
    file(RELATIVE_PATH to_lib "/${CMAKE_INSTALL_BINDIR}" "/${BRINDLE_PRIVATE_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
endfunction()
