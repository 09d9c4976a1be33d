# The libraries from outside, each as velkin::<name>: the shared library for most targets, its static
# archive for a target whose VELKIN_STATIC_DEPS property is on (the program, which then loads only the
# C library at start). The libraries are chosen when each target links, so the folders name one target.
# velkin_dependency(<name> SHARED <target> STATIC <archive names>... [WITH <libraries>...])
function(velkin_dependency name)
  cmake_parse_arguments(ARG "" "SHARED" "STATIC;WITH" ${ARGN})
  set(archives)
  foreach(archive ${ARG_STATIC})
    find_library(VELKIN_STATIC_${archive} NAMES lib${archive}.a)
    if(NOT VELKIN_STATIC_${archive})
      message(FATAL_ERROR "no static archive lib${archive}.a for ${name}")
    endif()
    list(APPEND archives ${VELKIN_STATIC_${archive}})
  endforeach()
  list(APPEND archives ${ARG_WITH})
  list(JOIN archives "$<SEMICOLON>" static)
  add_library(velkin_dep_${name} INTERFACE)
  target_link_libraries(velkin_dep_${name} INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:VELKIN_STATIC_DEPS>>,${static},${ARG_SHARED}>")
  if(TARGET ${ARG_SHARED})
    # Headers and compile definitions come from the shared form either way.
    target_include_directories(velkin_dep_${name} INTERFACE $<TARGET_PROPERTY:${ARG_SHARED},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(velkin_dep_${name} INTERFACE $<TARGET_PROPERTY:${ARG_SHARED},INTERFACE_COMPILE_OPTIONS>)
  endif()
  add_library(velkin::${name} ALIAS velkin_dep_${name})
endfunction()

velkin_dependency(re2 SHARED PkgConfig::RE2 STATIC re2 WITH Threads::Threads)
velkin_dependency(utf8proc SHARED PkgConfig::UTF8PROC STATIC utf8proc)
velkin_dependency(ctemplate SHARED PkgConfig::CTEMPLATE STATIC ctemplate WITH Threads::Threads)
velkin_dependency(ssl SHARED OpenSSL::SSL STATIC ssl crypto WITH dl Threads::Threads)
velkin_dependency(crypto SHARED OpenSSL::Crypto STATIC crypto WITH dl Threads::Threads)

# GCC's own libbacktrace (libgcc-12-dev), a static archive beside the compiler's runtime with its
# header in the compiler's include folder: it names the frames of a start-up failure's stack from the
# program's symbol table, so the program need not export its symbols.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libbacktrace.a
  OUTPUT_VARIABLE VELKIN_BACKTRACE_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${VELKIN_BACKTRACE_ARCHIVE}" OR NOT EXISTS "${VELKIN_BACKTRACE_ARCHIVE}")
  message(FATAL_ERROR "no libbacktrace.a beside the compiler (libgcc-12-dev)")
endif()
get_filename_component(VELKIN_BACKTRACE_DIR "${VELKIN_BACKTRACE_ARCHIVE}" DIRECTORY)
add_library(velkin_dep_backtrace STATIC IMPORTED)
set_target_properties(velkin_dep_backtrace PROPERTIES IMPORTED_LOCATION "${VELKIN_BACKTRACE_ARCHIVE}")
# The header by its path: its folder holds the compiler's other headers too, which another compiler
# (clang for the fuzzers) must not find.
if(NOT EXISTS "${VELKIN_BACKTRACE_DIR}/include/backtrace.h")
  message(FATAL_ERROR "no backtrace.h in ${VELKIN_BACKTRACE_DIR}/include")
endif()
target_compile_definitions(velkin_dep_backtrace INTERFACE
  VELKIN_BACKTRACE_HEADER="${VELKIN_BACKTRACE_DIR}/include/backtrace.h")
add_library(velkin::backtrace ALIAS velkin_dep_backtrace)

# The program stays position-independent, so its image is placed at a random address. Linking it at a
# fixed address saves relocating the static OpenSSL's tables at each start (some 125 pages, about a
# millisecond), at the cost of that randomisation: only on request.
option(VELKIN_PIE "link the program as a position-independent executable" ON)

# In Release each function has a section of its own, so that the program's linker script can place
# the code a start and a call run at the front of the text (velkin_hot_code).
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VELKIN_SANITIZE AND NOT VELKIN_FUZZ)
  add_compile_options(-ffunction-sections)
  set(VELKIN_HOT_CODE ON)
endif()

# cmake/hot_code.ld (written by scripts/order-code) lists that code: a run then maps a few dense
# pages of code, not pages strewn over all of it.
function(velkin_hot_code target)
  if(VELKIN_HOT_CODE)
    set(script "${CMAKE_SOURCE_DIR}/cmake/hot_code.ld")
    target_link_options(${target} PRIVATE "-Wl,-T,${script}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
  endif()
endfunction()

# The program links the C++ runtime into itself as well.
function(velkin_static_program target)
  if(NOT VELKIN_SANITIZE AND NOT VELKIN_FUZZ)
    set_target_properties(${target} PROPERTIES VELKIN_STATIC_DEPS ON)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    if(NOT VELKIN_PIE)
      target_link_options(${target} PRIVATE -no-pie)
    else()
      # Relative relocations packed (DT_RELR): the loader reads a few kilobytes instead of 660.
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  endif()
endfunction()
