# Flags of the browser build, made with Debian's emcc against the libraries scripts/web-deps.sh
# builds. The game throws and catches (JSON, bad files), so exceptions stay on everywhere.
set(SALTARIN_WINDOW_BACKEND web CACHE STRING "" FORCE)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(SALTARIN_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where the page and its files go")
# Only static libraries are built for the page; their targets go by the shared names here.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${lib} AND TARGET ${lib}-static)
    add_library(${lib} ALIAS ${lib}-static)
  endif()
endforeach()
# emcc's own SDL 1 headers would stand before SDL 2's.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
