/*
 * Turns JSON files of pictures into meshes held by name. A folder load hands each file to the file
 * load, which parses it and passes the document to add(). There every picture is tessellated into
 * a local list before any is stored, so a faulty file leaves the library as it was. The mesh map
 * and the source map are filled together and share their keys.
 */
#include "engine/render/picture_library.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/render/tessellate.hpp"

namespace eng {

namespace {

bool valid_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

int PictureLibrary::load_dir(const std::filesystem::path& dir, Log& log) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        log.error("pictures: " + dir.string() + ": not a folder");
        // Counts as one skipped file, so a caller that tests for zero notices the missing folder.
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A directory is listed in no set order. Sorting settles which file wins a shared name: if
    // a.json and b.json both hold coin, the one from a.json is kept.
    std::sort(files.begin(), files.end());
    int skipped = 0;
    for (const auto& f : files)
        if (!load_file(f, log)) ++skipped;
    return skipped;
}

bool PictureLibrary::load_file(const std::filesystem::path& path, Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.error("pictures: " + path.string() + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        log.error("pictures: " + path.string() + ": not valid JSON: " + e.what());
        return false;
    }
    return add(doc, path.string(), log);
}

bool PictureLibrary::add(const nlohmann::json& pictures, std::string_view source, Log& log) {
    const std::string where = "pictures: " + std::string(source) + ": ";
    if (!pictures.is_object()) {
        log.error(where + "/: must be an object of named pictures");
        return false;
    }
    std::vector<std::pair<std::string, Mesh>> loaded;
    bool bad = false;
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        const std::string& name = it.key();
        if (!name.empty() && name[0] == '_') continue;  // a note
        if (!valid_name(name)) {
            log.error(where + "/" + name + ": a picture name is lower case letters, digits and _");
            // The loop goes on after a fault, so one run logs a line for each bad picture in the
            // file.
            bad = true;
            continue;
        }
        PictureResult result = tessellate_picture(it.value(), "/" + name);
        if (!result.ok()) {
            log.error(where + result.error.message());
            bad = true;
            continue;
        }
        loaded.emplace_back(name, std::move(*result.mesh));
    }
    if (bad) {
        log.error(where + "skipped; its pictures are not loaded");
        return false;
    }
    for (auto& [name, mesh] : loaded) {
        // A clash is logged but is not a fault: the file's other pictures still go in and the
        // result stays true.
        if (auto it = sources_.find(name); it != sources_.end()) {
            log.error(where + "/" + name + ": already loaded from " + it->second +
                      "; kept that one");
            continue;
        }
        sources_.emplace(name, std::string(source));
        meshes_.emplace(name, std::move(mesh));
    }
    return true;
}

const Mesh* PictureLibrary::find(std::string_view name) const {
    auto it = meshes_.find(name);
    // A std::map does not move its nodes on insert, so the pointer outlasts later loads.
    return it == meshes_.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(meshes_.size());
    for (const auto& [name, mesh] : meshes_) out.push_back(name);
    return out;
}

}  // namespace eng
