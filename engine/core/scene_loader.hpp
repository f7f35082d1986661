#pragma once
// Reads scene and template files (JSON) into checked descriptions. Nothing is built from a file
// until all of it has been read and checked: a bad file is refused whole, with the file, the
// place in it and the reason.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_desc.hpp"

namespace eng {

// Letters, digits and underscores (ASCII only, whatever the locale): the only names of scenes
// and templates that are turned into paths.
bool plain_name(std::string_view name);

// "line 3, column 18: why" for a JSON text the parser refused: the place counted in the text,
// the library's reason without its own wording of the place.
std::string parse_error_text(std::string_view text, const Json::parse_error& e);

class SceneLoader {
  public:
    explicit SceneLoader(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

    std::filesystem::path scene_path(std::string_view name) const;
    std::filesystem::path template_path(std::string_view name) const;

    // data/scenes/NAME.json; nullopt with `error` filled when anything is wrong, the name too.
    std::optional<SceneDesc> scene(std::string_view name, std::string& error);
    // The same, shared: parsed once and kept until the file or a template it places changes.
    std::shared_ptr<const SceneDesc> cached_scene(std::string_view name, std::string& error);
    std::optional<SceneDesc> scene_from_text(std::string_view text, const std::string& file,
                                             std::string& error);
    // data/templates/NAME.json, read and checked once and again when the file changes.
    TemplateRef template_named(std::string_view name, std::string& error);

  private:
    struct Failure {
        std::string message;
    };
    // A file as it was when read: a change of time or size means it must be read again.
    struct FileStamp {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
    };
    using Files = std::vector<FileStamp>;
    struct CachedScene {
        std::shared_ptr<const SceneDesc> desc;
        Files files;
    };
    static FileStamp stamp(const std::filesystem::path& path);
    static bool unchanged(const Files& files);
    void note_files(const Files& files);
    std::shared_ptr<const SceneDesc> read_scene(std::string_view name);
    Json read_json(const std::filesystem::path& path, std::string_view text) const;
    ObjectDesc parse_object(const Json& j, const std::string& pointer, const std::string& file,
                            std::set<std::string>& placing);
    ObjectDesc place_template(const Json& j, const std::string& pointer, const std::string& file,
                              std::set<std::string>& placing);
    std::vector<ComponentDesc> parse_components(const Json& j, const std::string& pointer,
                                                const std::string& file);
    void apply_overrides(ObjectDesc& placed, const std::string& root_id, const Json& overrides,
                         const std::string& pointer, const std::string& file,
                         std::set<std::string>& placing);
    void check(const std::vector<ObjectDesc>& roots);
    const Template& load_template(std::string_view name, std::set<std::string>& placing);

    std::filesystem::path data_dir_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::map<std::string, Files, std::less<>> template_files_;
    std::map<std::string, CachedScene, std::less<>> scenes_;
    // The files the scene or template being read depends on so far.
    Files* reading_ = nullptr;
    std::set<std::string, std::less<>> checking_;
    int placement_counter_ = 0;
};

}  // namespace eng
