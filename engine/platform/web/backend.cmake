# The page draws through the desktop's SDL renderer and fonts and reads SDL's events as the
# desktop does (SDL runs on the canvas), and keeps progress through the engine's store.
list(APPEND PLATFORM_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/sdl/sdl_renderer.cpp"
                             "${CMAKE_CURRENT_SOURCE_DIR}/sdl/fonts.cpp"
                             "${CMAKE_CURRENT_SOURCE_DIR}/sdl/sdl_events.cpp"
                             "${CMAKE_CURRENT_SOURCE_DIR}/sdl/sdl_window.cpp")
list(APPEND PLATFORM_LIBS engine_store)
