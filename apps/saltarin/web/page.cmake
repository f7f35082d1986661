# The game's page: build-web/index.html with its script, wasm and the preloaded data (the scenes
# and descriptions under /data, the two faces of text at the paths the engine looks in).
set(font_dir /usr/share/fonts/truetype/dejavu)
add_executable(saltarin web_main.cpp)
target_link_libraries(saltarin PRIVATE saltarin_app)
set_target_properties(saltarin PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY "${SALTARIN_WEB_OUT}")
set(hooks _main,_saltarin_state,_saltarin_read,_saltarin_button,_saltarin_frame_times)
target_link_options(saltarin PRIVATE
  "--shell-file=${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html" -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lidbfs.js
  "-sEXPORTED_FUNCTIONS=${hooks}" -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # What SDL's audio asks of emcc's JavaScript library (emcc's own SDL port adds the same).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library_funcs.json"
  "--preload-file=${SALTARIN_DATA_DIR}@/data"
  "--preload-file=${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
  "--preload-file=${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf")
# The preloaded data is packed at link time: a changed scene relinks the page.
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${SALTARIN_DATA_DIR}/*")
set_property(TARGET saltarin APPEND PROPERTY LINK_DEPENDS
             "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html" ${data_files})
