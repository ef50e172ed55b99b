# What every binary in the release archive carries: its version resource, ASLR and DEP asked for
# explicitly (not left to a linker's default), and no symbol table in a release build.

set(QUILPEN_VERSION_RESOURCE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

# quilpen_shipped_binary(target "plain-English description of the file")
function(quilpen_shipped_binary target description)
    get_target_property(type ${target} TYPE)
    get_target_property(internal_name ${target} OUTPUT_NAME)
    if(NOT internal_name)
        set(internal_name ${target})
    endif()
    if(type STREQUAL "SHARED_LIBRARY")
        set(file_type VFT_DLL)
        set(original_filename ${internal_name}.dll)
    else()
        set(file_type VFT_APP)
        set(original_filename ${internal_name}.exe)
    endif()
    set(file_description ${description})
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${QUILPEN_VERSION_RESOURCE_TEMPLATE} ${resource} @ONLY NEWLINE_STYLE LF)
    target_sources(${target} PRIVATE ${resource})

    if(MSVC)
        target_link_options(${target} PRIVATE /DYNAMICBASE /NXCOMPAT
                            $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>:/HIGHENTROPYVA>)
    else()
        target_link_options(${target} PRIVATE -Wl,--dynamicbase -Wl,--nxcompat
                            $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>:-Wl,--high-entropy-va>
                            $<$<CONFIG:Release,MinSizeRel>:-s>)
    endif()
endfunction()
