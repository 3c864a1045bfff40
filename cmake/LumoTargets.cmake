# Helpers shared by every target of the project.

if(LUMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC's flow analysis under the sanitizers reports uninitialised reads inside
  # std::variant that cannot happen; the plain build keeps the warning.
  add_compile_options(-Wno-maybe-uninitialized)
  # Lighter code generation: the sanitizers find the faults, and the build stays quick on a
  # small machine. Line tables are kept for the reports.
  add_compile_options(-O1 -g1)
endif()


# Warnings are errors on our own code only; third-party headers come in as SYSTEM.
function(lumo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual -Werror)
  # GCC 12 at -O2 reports overlapping copies inside std::string assignments that cannot
  # happen (its bug 105329); later compilers keep the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A layer of the project: a static library whose sources are every .cpp below its folders
# (one class per file pair, so the folders are the list). Its headers are seen through an
# include root of its own in the build tree, holding a link to each of its folders only
# (build/layers/game_core/game/core -> <source>/game/core); a target sees its own headers
# and those of what it links. So every include keeps its source path, and a header of a
# layer above is not found at all: an arrow pointing up fails to build.
function(lumo_layer name)
  cmake_parse_arguments(L "" "" "DIRS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  lumo_warnings(${name})
endfunction()
