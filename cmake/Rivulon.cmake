# Helpers shared by the folders' CMakeLists: source globbing so that adding a file needs no edit
# of a shared list, and one executable per subfolder for tools, tests and samples.

# rivulon_sources(VAR DIR...): every .cpp below the folders, re-globbed when files come or go.
function(rivulon_sources var)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# rivulon_subdirs(VAR DIR): the immediate subfolders of DIR that hold at least one .cpp file.
function(rivulon_subdirs var dir)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  set(out)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${child}/*.cpp)
      if(srcs)
        get_filename_component(name ${child} NAME)
        list(APPEND out ${name})
      endif()
    endif()
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()
