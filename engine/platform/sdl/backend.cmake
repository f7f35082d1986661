# Screenshots are saved as PNG through libpng.
list(APPEND PLATFORM_LIBS PNG::PNG)
