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

# A library whose sources are every .cpp below DIR (one class per file pair, so the
# folder is the list).
function(lumo_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  lumo_warnings(${name})
endfunction()
