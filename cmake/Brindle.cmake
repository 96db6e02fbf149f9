# Shared settings for every target of the project.
function(brindle_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(BRINDLE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
