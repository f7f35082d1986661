# Screenshots are saved as PNG through SDL_image.
list(APPEND PLATFORM_LIBS SDL2_image::SDL2_image)
