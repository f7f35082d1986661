#pragma once
// What the game's page offers the engine: its storage in the browser and a notice line shown
// over the canvas.
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/store.hpp"

namespace eng {

// Shows `text` in the page's notice bar (empty hides it).
void show_page_notice(const std::string& text);

// The progress store in the browser's IndexedDB: the page mounts the folder and reads it back
// before the game starts; every write the store takes is then copied to IndexedDB. When the
// browser's storage or the file cannot be used, progress lives in memory for this visit, and the
// page says so.
std::unique_ptr<Store> open_page_store(Log& log);

}  // namespace eng
