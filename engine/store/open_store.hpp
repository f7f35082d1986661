#pragma once
// Where the game's progress lives and how it is opened without ever stopping play.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/store.hpp"

namespace eng {

// Opens the store at path, creating parent directories and the file as needed. A file that is
// not a usable store is logged, moved aside (see move_aside) and replaced by a fresh one; when
// nothing can be written there, the error is logged and a MemoryStore is returned instead.
// Never returns null. The log must outlive the store.
std::unique_ptr<Store> open_store(const std::filesystem::path& path, Log& log);

// Looks up an environment variable; empty optional when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// SALTARIN_STORE, else $XDG_DATA_HOME/saltarin/progress.db, else
// $HOME/.local/share/saltarin/progress.db, else ./saltarin-progress.db. Empty values count as
// unset, and so does a relative XDG_DATA_HOME (XDG allows only absolute ones).
std::filesystem::path default_store_path(const EnvLookup& env);
// The same, from the process environment.
std::filesystem::path default_store_path();

// A --store flag wins over everything else.
std::filesystem::path resolve_store_path(std::optional<std::filesystem::path> flag);

}  // namespace eng
