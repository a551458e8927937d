# Fails when a file includes a header that its part of the tree may not reach:
#   - the game and the script engine include from platform/ only its public headers;
#   - a platform module's own headers are reached from outside it only through its interface;
#   - nothing of the platform includes the game, the script engine or the harness;
#   - tests include no benchmark headers.
# Run as cmake -DROOT=<source folder> -P include_walls.cmake.
set(public_headers clock display draw files image input list program random sound)
set(interface_render render.h framebuffer.h blend_mode.h)
set(interface_image image_decode.h image_store.h)
set(interface_audio mixer.h clocked_mixer.h sound_store.h wav.h)
set(interface_sdl sdl_backend.h)

set(breaches "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/* ${ROOT}/harness/* ${ROOT}/game/* ${ROOT}/script/*
  ${ROOT}/tests/* ${ROOT}/bench/* ${ROOT}/fuzz/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h|inc)$")
foreach(source ${sources})
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    set(breach "")
    if(source MATCHES "^(game|script)/")
      if(included MATCHES "^platform/sdl/" AND source STREQUAL "game/main.cpp")
        # The shipped program's main sets the SDL backend.
      elseif(included MATCHES "^platform/([a-z_]+)\\.h$")
        list(FIND public_headers ${CMAKE_MATCH_1} found)
        if(found EQUAL -1)
          set(breach "not a public platform header")
        endif()
      elseif(included MATCHES "^(platform|harness)/")
        set(breach "not a public platform header")
      endif()
    endif()
    if(included MATCHES "^platform/(render|image|audio|sdl)/([^/]+)$")
      set(module ${CMAKE_MATCH_1})
      list(FIND interface_${module} ${CMAKE_MATCH_2} found)
      if(found EQUAL -1 AND NOT source MATCHES "^platform/${module}/")
        set(breach "private to platform/${module}/")
      endif()
    endif()
    if(source MATCHES "^platform/" AND included MATCHES "^(game|script|harness|tests|bench)/")
      set(breach "the platform reaches up")
    endif()
    if(source MATCHES "^tests/" AND included MATCHES "^bench/")
      set(breach "a test includes a benchmark header")
    endif()
    if(breach)
      list(APPEND breaches "${source}: ${included} (${breach})")
    endif()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "includes across a wall:\n  ${text}")
endif()
