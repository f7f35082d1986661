/*
 * Turns scene and template JSON into SceneDesc and Template values, refusing bad input with a
 * message that names its place. Text goes through read_json, then parse_object, which hands
 * objects with a "template" key to place_template; check runs last, on the finished tree. Inner
 * steps report trouble by throwing LoadError, and the calls that take an `error` string catch it
 * there. Templates and scenes are cached with stamps of the files they came from; reading_ points
 * at the list being gathered, and nested reads pass their files outward. The `placing` set and
 * checking_ stop templates that lead back to themselves from recursing without end.
 */
#include "engine/core/scene_loader.hpp"

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/json_nesting.hpp"
#include "engine/core/limits.hpp"
#include "engine/core/registry.hpp"

namespace eng {

namespace {

// Thrown inside the loader and turned into the caller's `error` text by scene_from_text,
// cached_scene and template_named. place_template also catches it, to put the placement's own
// position in front.
struct LoadError {
    std::string message;
};

// The pointer is a path of keys and indexes within the file, such as "/objects/2/scale"; an empty
// one, the whole document, is shown as "/".
[[noreturn]] void fail(const std::string& file, const std::string& pointer,
                       const std::string& reason) {
    throw LoadError{file + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason};
}

// `byte` counts from 1 and names the character the parser stopped at (one past the end when the
// text ran out).
std::string line_and_column(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

const std::set<std::string> kObjectKeys = {"id",         "name",     "tag",      "shown",
                                           "keep",       "position", "rotation", "scale",
                                           "components", "children", "template", "overrides"};
// Overrides take no id, keep, template or nested overrides, and no "comment" either. Here
// "components" is a map that edits existing components by type, while "add_components" is a list
// of new ones.
const std::set<std::string> kOverrideKeys = {"name",     "tag",   "shown",      "position",
                                             "rotation", "scale", "components", "add_components",
                                             "children"};

// True for a single object or component reference and for a list of them; these are the fields
// Scoper rewrites.
bool is_ref_field(const FieldInfo& f) {
    auto ref = [](ValueKind k) {
        return k == ValueKind::ObjectRef || k == ValueKind::ComponentRef;
    };
    return ref(f.type.kind) || (f.type.kind == ValueKind::List && ref(f.type.element));
}

// Rewrites ids and "@id" references of a placed template into the placement's scope.
struct Scoper {
    std::string prefix;
    std::string root_id;

    // With prefix "door1" and root_id "door", the id "door" becomes "door1" and "handle" becomes
    // "door1/handle". Placing the enclosing template as "hall" applies this again and gives
    // "hall/door1/handle". Empty ids stay empty, so unnamed objects remain unnamed.
    std::string id(const std::string& inner) const {
        if (inner.empty()) return inner;
        return inner == root_id ? prefix : prefix + "/" + inner;
    }
    // Lists are rewritten element by element. A value that yields no reference key is returned as
    // it is, so a wrongly typed value survives until check reports it.
    Json value(const Json& v) const {
        if (v.is_array()) {
            Json out = Json::array();
            for (const auto& e : v) out.push_back(value(e));
            return out;
        }
        std::string key = ref_key(v);
        if (key.empty()) return v;
        std::string scoped = "@";
        scoped += id(key);
        return Json(std::move(scoped));
    }
    void apply(ObjectDesc& d) const {
        d.id = d.id.empty() ? d.id : id(d.id);
        for (auto& c : d.components)
            for (auto& [name, v] : c.fields.items()) {
                // The declared field type decides, not the look of the value: an ordinary text
                // field that happens to start with "@" is left alone.
                const FieldInfo* f = c.cls->field(name);
                if (f && is_ref_field(*f)) v = value(v);
            }
        for (auto& child : d.children) apply(child);
    }
};

// A stream drops trailing zeros, so a bound of 360 reads "360" where std::to_string would give
// "360.000000".
std::string fmt(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Keys that are absent leave `d` untouched. That lets the same function fill a new object from its
// defaults, lay a placement's values over a copied template root, and apply an override.
void read_transform(ObjectDesc& d, const Json& j, const std::string& pointer,
                    const std::string& file) {
    // Read as doubles and bounded before narrowing: physics takes nothing bigger.
    auto bounded = [&](const Json& e, float bound) {
        return e.is_number() && limits::within(e.get<double>(), bound);
    };
    auto vec = [&](const char* key, Vec3& out, bool is_scale, float bound) {
        if (!j.contains(key)) return;
        const Json& v = j[key];
        bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
        for (const auto& e : v) ok = ok && e.is_number();
        if (!ok) fail(file, pointer + "/" + key, "expected [x, y] or [x, y, z], got " + v.dump());
        // A separate pass after the type check, so a wrong type and a number that is too large get
        // different messages.
        for (const auto& e : v)
            if (!bounded(e, bound))
                fail(file, pointer + "/" + key,
                     "out of range (-" + fmt(bound) + " to " + fmt(bound) + "): " + v.dump());
        // A missing z is filled in, not kept from before: a scale of [2, 3] becomes (2, 3, 1) and
        // a position of [2, 3] becomes (2, 3, 0), even when a template had set another z.
        out = {v[0].get<float>(), v[1].get<float>(),
               v.size() > 2 ? v[2].get<float>() : (is_scale ? 1.0f : 0.0f)};
    };
    vec("position", d.position, false, limits::kCoordinate);
    vec("scale", d.scale, true, limits::kExtent);
    if (j.contains("rotation")) {
        if (!j["rotation"].is_number())
            fail(file, pointer + "/rotation", "expected degrees, got " + j["rotation"].dump());
        if (!bounded(j["rotation"], limits::kDegrees))
            fail(file, pointer + "/rotation",
                 "out of range (-" + fmt(limits::kDegrees) + " to " + fmt(limits::kDegrees) +
                     " degrees): " + j["rotation"].dump());
        d.rotation = j["rotation"].get<float>();
    }
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) fail(file, pointer + "/" + key, "expected a text");
        out = j[key].get<std::string>();
    };
    text("name", d.name);
    text("tag", d.tag);
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_boolean()) fail(file, pointer + "/" + key, "expected true or false");
        out = j[key].get<bool>();
    };
    flag("shown", d.shown);
    flag("keep", d.keep);
}

// Searches depth first, parent before children, and returns null when nothing matches. The pointer
// leads into the children vectors, so adding siblings to the found object's parent can invalidate
// it.
ObjectDesc* find_desc(ObjectDesc& d, const std::string& id) {
    if (d.id == id) return &d;
    for (auto& c : d.children)
        if (ObjectDesc* f = find_desc(c, id)) return f;
    return nullptr;
}

// Places inside a placed template are named from the placing file, so an error that only the
// placement causes (an id clash, say) points at the placement, not at a template that is fine.
void relocate(ObjectDesc& d, const std::string& from, const std::string& to) {
    auto move = [&](std::string& where) {
        // Replaces a leading `from` and leaves other places alone. For a template "door",
        // "door.json: /components/0" becomes "level.json: /objects/2: in template door at
        // /components/0".
        if (where.rfind(from, 0) == 0) where = to + where.substr(from.size());
    };
    move(d.where);
    for (auto& c : d.components) move(c.where);
    for (auto& child : d.children) relocate(child, from, to);
}

// Lets check_value resolve references against descriptions, before any object exists. It keeps a
// reference to the id map, which must therefore outlive it.
class DescChecker : public RefChecker {
  public:
    DescChecker(std::map<std::string, const ObjectDesc*>& ids,
                std::function<std::string(const std::string&)> templates)
        : ids_(ids), templates_(std::move(templates)) {}
    bool object_exists(const std::string& key) const override { return ids_.count(key) > 0; }
    std::vector<const Component*> components_on(const std::string& key) const override {
        std::vector<const Component*> out;
        auto it = ids_.find(key);
        if (it != ids_.end())
            for (const auto& c : it->second->components) out.push_back(c.cls->prototype.get());
        return out;
    }
    std::string check_template(const std::string& name) const override { return templates_(name); }

  private:
    std::map<std::string, const ObjectDesc*>& ids_;
    std::function<std::string(const std::string&)> templates_;
};

}  // namespace

// An empty name fails, and so does one with a dot or a slash, so a name that passes stays a single
// file name inside its directory.
bool plain_name(std::string_view name) {
    if (name.empty()) return false;
    for (char ch : name) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                  (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

// Joins the name without checking it; cached_scene and load_template apply plain_name before they
// open anything.
std::filesystem::path SceneLoader::scene_path(std::string_view name) const {
    return data_dir_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path SceneLoader::template_path(std::string_view name) const {
    return data_dir_ / "templates" / (std::string(name) + ".json");
}

// Objects nest two levels a step (an object, its children list); no level comes near this, and
// the recursive reading and building of objects must not run out of stack.
constexpr std::size_t kMaxNesting = 200;

Json SceneLoader::read_json(const std::filesystem::path& path, std::string_view text) const {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::out_of_range& e) {
        // A number no double holds, such as 1e999; the library gives the number, not its place.
        std::string reason = e.what();
        // The number is whatever stands between the first two quotes of the library's message. If
        // there are none, the error is still raised, just without a place.
        auto start = reason.find('\'');
        auto end = start == std::string::npos ? start : reason.find('\'', start + 1);
        std::string number =
            end == std::string::npos ? "" : reason.substr(start + 1, end - start - 1);
        // Looks the number up in the text to recover its position; find counts from 0 and
        // line_and_column from 1, hence the + 1.
        auto at = number.empty() ? std::string_view::npos : text.find(number);
        std::string place =
            at == std::string_view::npos ? "" : line_and_column(text, at + 1) + ": ";
        throw LoadError{path.string() + ": " + place + "number out of range: " + number};
    } catch (const Json::parse_error& e) {
        throw LoadError{path.string() + ": " + parse_error_text(text, e)};
    }
    // Checked before the value is handed out, since the callers walk it recursively.
    if (json_nesting(j) > kMaxNesting)
        throw LoadError{path.string() + ": nests deeper than " + std::to_string(kMaxNesting) +
                        " levels"};
    return j;
}

std::string parse_error_text(std::string_view text, const Json::parse_error& e) {
    // The library's text repeats its own place ("... parse error at line 3, column 18: why");
    // keep only the why, after our own place.
    std::string reason = e.what();
    auto place = reason.find(" at line ");
    // Normally cuts at the first ": " after the place. A message without " at line " is cut after
    // the "] " that closes the library's tag instead, and one with neither is kept whole.
    auto cut = place == std::string::npos ? reason.find("] ") : reason.find(": ", place);
    if (cut != std::string::npos) reason = reason.substr(cut + 2);
    return line_and_column(text, e.byte) + ": " + reason;
}

static std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, so no line ending is translated before
    // positions are counted.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError{path.string() + ": cannot be read"};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

SceneLoader::FileStamp SceneLoader::stamp(const std::filesystem::path& path) {
    std::error_code ec;
    // A file that cannot be queried raises nothing: it gets the minimum time and size 0, which
    // differs from the stamp of a file that was there, so unchanged then reports a change.
    FileStamp s{path, std::filesystem::last_write_time(path, ec), 0};
    s.size = ec ? 0 : std::filesystem::file_size(path, ec);
    return s;
}

// One differing file is enough to make the whole list stale. A rewrite that keeps both time and
// size goes unnoticed.
bool SceneLoader::unchanged(const Files& files) {
    for (const FileStamp& f : files) {
        FileStamp now = stamp(f.path);
        if (now.time != f.time || now.size != f.size) return false;
    }
    return true;
}

// Adds to the list of whichever scene or template is being read; outside such a read, as when
// template_named is called on its own, it does nothing.
void SceneLoader::note_files(const Files& files) {
    if (reading_) reading_->insert(reading_->end(), files.begin(), files.end());
}

std::shared_ptr<const SceneDesc> SceneLoader::read_scene(std::string_view name) {
    std::filesystem::path path = scene_path(name);
    // The quiet form: a name too long for the file system must read as missing, not throw.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw LoadError{path.string() + ": no such scene"};
    // Stamped before reading: if the file is written in between, the stored stamp is the older one
    // and the next lookup reads the file again.
    Files files{stamp(path)};
    // reading_ now points at a local, so it has to be put back on each way out, thrown errors
    // included, or later calls would write through a dangling pointer.
    Files* outer = std::exchange(reading_, &files);
    std::string error;
    std::optional<SceneDesc> desc;
    try {
        desc = scene_from_text(read_file(path), path.string(), error);
    } catch (...) {
        reading_ = outer;
        throw;
    }
    reading_ = outer;
    // A failed read is thrown on and stores nothing, so the next request tries the file again.
    if (!desc) throw LoadError{error};
    desc->name = std::string(name);
    auto shared = std::make_shared<const SceneDesc>(std::move(*desc));
    // By now `files` holds the scene's own file and those of the templates it uses, so a change to
    // one of them makes this entry stale.
    scenes_[std::string(name)] = {shared, std::move(files)};
    return shared;
}

// A cached entry is returned while its files are unchanged. On failure the result is null and
// `error` is filled; on success `error` is not touched.
std::shared_ptr<const SceneDesc> SceneLoader::cached_scene(std::string_view name,
                                                           std::string& error) {
    if (!plain_name(name)) {
        error = "scene name '" + std::string(name) + "' is not letters, digits and underscores";
        return nullptr;
    }
    auto it = scenes_.find(name);
    if (it != scenes_.end() && unchanged(it->second.files)) return it->second.desc;
    // The stale entry goes before the new read, so a file that has become bad gives an error and
    // not the old scene. Holders of the old shared pointer keep their description.
    if (it != scenes_.end()) scenes_.erase(it);
    try {
        return read_scene(name);
    } catch (const LoadError& e) {
        error = e.message;
        return nullptr;
    }
}

std::optional<SceneDesc> SceneLoader::scene(std::string_view name, std::string& error) {
    auto desc = cached_scene(name, error);
    if (!desc) return std::nullopt;
    // Returns a copy, so the caller may alter it without touching the cached one.
    return *desc;
}

// Works on text from any source; `file` is used in messages and stored in the description. The
// scene's name is left for read_scene to fill in.
std::optional<SceneDesc> SceneLoader::scene_from_text(std::string_view text,
                                                      const std::string& file, std::string& error) {
    try {
        Json j = read_json(file, text);
        if (!j.is_object()) fail(file, "", "a scene is an object with an \"objects\" list");
        for (auto& [key, v] : j.items())
            if (key != "objects" && key != "comment") fail(file, "/" + key, "unknown key");
        if (!j.contains("objects") || !j["objects"].is_array())
            fail(file, "/objects", "a scene needs an \"objects\" list");
        SceneDesc desc;
        desc.file = file;
        // Names of the templates being read at this moment, from the outermost inwards. It starts
        // empty for each text.
        std::set<std::string> placing;
        for (std::size_t i = 0; i < j["objects"].size(); ++i)
            desc.roots.push_back(
                parse_object(j["objects"][i], "/objects/" + std::to_string(i), file, placing));
        // Runs once all the objects are parsed, so a reference may name an object that comes later
        // in the file.
        check(desc.roots);
        return desc;
    } catch (const LoadError& e) {
        error = e.message;
        return std::nullopt;
    }
}

// Checks that types and field names exist but stores the values as raw JSON. Judging the values
// waits for check, because references need the ids of the whole tree.
std::vector<ComponentDesc> SceneLoader::parse_components(const Json& j, const std::string& pointer,
                                                         const std::string& file) {
    if (!j.is_array()) fail(file, pointer, "expected a list of components");
    std::vector<ComponentDesc> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string where = pointer + "/" + std::to_string(i);
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(file, where, "a component is an object with a \"type\"");
        ComponentDesc d;
        d.cls = Registry::instance().find(c["type"].get<std::string>());
        if (!d.cls) fail(file, where + "/type", "unknown component " + c["type"].dump());
        // Kept with the component because its JSON position is gone by the time check runs.
        d.where = file + ": " + where;
        for (auto& [key, v] : c.items()) {
            if (key == "type") continue;
            if (!d.cls->field(key))
                fail(file, where + "/" + key, "unknown field of " + d.cls->name);
            d.fields[key] = v;
        }
        out.push_back(std::move(d));
    }
    return out;
}

ObjectDesc SceneLoader::parse_object(const Json& j, const std::string& pointer,
                                     const std::string& file, std::set<std::string>& placing) {
    if (!j.is_object()) fail(file, pointer, "expected an object description");
    for (auto& [key, v] : j.items())
        if (!kObjectKeys.count(key) && key != "comment")
            fail(file, pointer + "/" + key, "unknown key");
    // Branches after the key check, so plain objects and placements share one list of allowed
    // keys.
    if (j.contains("template")) return place_template(j, pointer, file, placing);
    if (j.contains("overrides")) fail(file, pointer + "/overrides", "overrides need a template");
    ObjectDesc d;
    d.where = file + ": " + pointer;
    if (j.contains("id")) {
        if (!j["id"].is_string() || j["id"].get<std::string>().empty())
            fail(file, pointer + "/id", "expected a non-empty text");
        d.id = j["id"].get<std::string>();
    }
    read_transform(d, j, pointer, file);
    // An unnamed object takes its id as name: id "door" gives "door", and no id gives "Object". A
    // placement without a name keeps the one its template root got this way.
    if (d.name.empty()) d.name = d.id.empty() ? "Object" : d.id;
    if (j.contains("components"))
        d.components = parse_components(j["components"], pointer + "/components", file);
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(file, pointer + "/children", "expected a list");
        for (std::size_t i = 0; i < j["children"].size(); ++i)
            d.children.push_back(parse_object(
                j["children"][i], pointer + "/children/" + std::to_string(i), file, placing));
    }
    return d;
}

// Returns the cached template or reads, parses, checks and stores it. The reference belongs to the
// entry in templates_ and ends when that entry is replaced, unless someone shares ownership.
const Template& SceneLoader::load_template(std::string_view name, std::set<std::string>& placing) {
    auto it = templates_.find(name);
    if (it != templates_.end()) {
        auto files = template_files_.find(name);
        if (files == template_files_.end() || unchanged(files->second)) {
            // Even without reading anything, the template's files must reach the scene or template
            // being read, or a later change to them would not make it stale.
            if (files != template_files_.end()) note_files(files->second);
            return *it->second;
        }
        // Changed on disk: read again. Objects already made from it keep the old one.
        templates_.erase(it);
        // `files` is a real entry here: a template without a file list has already returned above.
        template_files_.erase(files);
    }
    std::string key(name);
    if (!plain_name(key))
        throw LoadError{"template name '" + key + "' is not letters, digits and underscores"};
    // If a places b and b places a, the set holds both names when a is asked for again, and the
    // read fails instead of recursing without end.
    if (placing.count(key)) throw LoadError{"template '" + key + "' places itself"};
    std::filesystem::path path = template_path(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw LoadError{path.string() + ": no such template"};
    Files files{stamp(path)};
    std::string text = read_file(path);
    Json j = read_json(path, text);
    // Removed again only after a successful parse. A failure abandons the whole read and the set
    // with it.
    placing.insert(key);
    auto tmpl = std::make_shared<Template>();
    tmpl->name = key;
    tmpl->file = path.string();
    // Templates placed inside this one add their files to its own list, which note_files then
    // passes to the outer read.
    Files* outer = std::exchange(reading_, &files);
    try {
        tmpl->root = parse_object(j, "", path.string(), placing);
    } catch (...) {
        reading_ = outer;
        throw;
    }
    reading_ = outer;
    placing.erase(key);
    // A template may name itself in a field, for instance to spawn copies, though it may not place
    // itself. It is not in templates_ until its check ends, so without this mark check would call
    // template_named, which would load and check it again without end.
    checking_.insert(key);
    try {
        // Checked alone, with just its own ids known, so its references are resolved inside the
        // template before it is placed anywhere.
        check({tmpl->root});
    } catch (...) {
        checking_.erase(key);
        throw;
    }
    checking_.erase(key);
    note_files(files);
    // Stored after the check has passed, so a refused template is not cached.
    template_files_[key] = std::move(files);
    return *templates_.emplace(key, std::move(tmpl)).first->second;
}

TemplateRef SceneLoader::template_named(std::string_view name, std::string& error) {
    try {
        std::set<std::string> placing;
        load_template(name, placing);
        // load_template has just made sure of this entry; looking it up again gives the caller
        // shared ownership, which survives a later reload.
        return templates_.find(name)->second;
    } catch (const LoadError& e) {
        error = e.message;
        return nullptr;
    }
}

// Copies the template's tree, moves it into the placement's scope, then adds the placement's own
// changes on top.
ObjectDesc SceneLoader::place_template(const Json& j, const std::string& pointer,
                                       const std::string& file, std::set<std::string>& placing) {
    if (!j["template"].is_string()) fail(file, pointer + "/template", "expected a template name");
    const Template* tmpl = nullptr;
    try {
        tmpl = &load_template(j["template"].get<std::string>(), placing);
    } catch (const LoadError& e) {
        // Puts the placement in front of the template's error, so with nested templates the
        // message lists each placement on the way to the cause.
        fail(file, pointer + "/template", e.message);
    }
    // A copy, because everything below edits it and the cached template serves other placements.
    ObjectDesc placed = tmpl->root;
    Scoper scoper;
    scoper.root_id = tmpl->root.id;
    if (j.contains("id")) {
        if (!j["id"].is_string() || j["id"].get<std::string>().empty())
            fail(file, pointer + "/id", "expected a non-empty text");
        scoper.prefix = j["id"].get<std::string>();
    } else {
        // Without an id the prefix is generated: template "door" with the counter at 2 gives
        // "~door3". The counter runs on for the life of the loader, so two unnamed placements of
        // one template do not share ids.
        scoper.prefix = "~" + tmpl->name + std::to_string(++placement_counter_);
    }
    // Scoping and relocating come before the placement's own components and children are added:
    // those are written in the placing file, and their ids, references and places must stay as
    // they are.
    scoper.apply(placed);
    relocate(placed, tmpl->file + ": ",
             file + ": " + pointer + ": in template " + tmpl->name + " at ");
    // Needed for a template root without an id, which the scoping leaves empty.
    placed.id = scoper.prefix;
    placed.where = file + ": " + pointer;
    read_transform(placed, j, pointer, file);
    if (j.contains("components")) {
        auto extra = parse_components(j["components"], pointer + "/components", file);
        // Added after the template's components; changing an existing one takes an override.
        placed.components.insert(placed.components.end(), extra.begin(), extra.end());
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(file, pointer + "/children", "expected a list");
        for (std::size_t i = 0; i < j["children"].size(); ++i)
            placed.children.push_back(parse_object(
                j["children"][i], pointer + "/children/" + std::to_string(i), file, placing));
    }
    // Comes last, so an override on the root's inner id wins over the placement's own position or
    // name.
    if (j.contains("overrides"))
        apply_overrides(placed, tmpl->root.id, j["overrides"], pointer + "/overrides", file,
                        placing);
    return placed;
}

// Keys are ids as the template writes them. Values are stored unscoped, so a reference in an
// override is written with the placing file's ids, such as "@door1/handle".
void SceneLoader::apply_overrides(ObjectDesc& placed, const std::string& root_id,
                                  const Json& overrides, const std::string& pointer,
                                  const std::string& file, std::set<std::string>& placing) {
    if (!overrides.is_object()) fail(file, pointer, "expected a map of inner ids to changes");
    // Depends on placed.id already being the placement's prefix, so that "handle" finds
    // "door1/handle" and the template's root id finds the placed root.
    Scoper scoper{placed.id, root_id};
    for (auto& [inner, change] : overrides.items()) {
        std::string where = pointer + "/" + inner;
        // Looked up afresh for each entry, since children added by an earlier one may have moved
        // the descriptions.
        ObjectDesc* target = find_desc(placed, scoper.id(inner));
        if (!target) fail(file, where, "the template has no object with id '" + inner + "'");
        if (!change.is_object()) fail(file, where, "expected an object of changes");
        for (auto& [key, v] : change.items())
            if (!kOverrideKeys.count(key)) fail(file, where + "/" + key, "unknown key");
        read_transform(*target, change, where, file);
        if (change.contains("components")) {
            const Json& comps = change["components"];
            if (!comps.is_object()) fail(file, where + "/components", "expected a map by type");
            for (auto& [type, fields] : comps.items()) {
                std::string cw = where + "/components/" + type;
                ComponentDesc* cd = nullptr;
                // When an object has several components of one type, the first is the one changed.
                for (auto& c : target->components)
                    if (c.cls->name == type) {
                        cd = &c;
                        break;
                    }
                if (!cd) fail(file, cw, "the object has no " + type + " component");
                if (!fields.is_object()) fail(file, cw, "expected a map of fields");
                for (auto& [fname, fv] : fields.items()) {
                    if (!cd->cls->field(fname))
                        fail(file, cw + "/" + fname, "unknown field of " + type);
                    // Replaces just the named fields; the others keep the template's values.
                    cd->fields[fname] = fv;
                }
                // From here on, an error in this component's values points at the override.
                cd->where = file + ": " + cw;
            }
        }
        if (change.contains("add_components")) {
            auto extra =
                parse_components(change["add_components"], where + "/add_components", file);
            target->components.insert(target->components.end(), extra.begin(), extra.end());
        }
        if (change.contains("children")) {
            if (!change["children"].is_array()) fail(file, where + "/children", "expected a list");
            for (std::size_t i = 0; i < change["children"].size(); ++i)
                target->children.push_back(parse_object(change["children"][i],
                                                        where + "/children/" + std::to_string(i),
                                                        file, placing));
        }
    }
}

// Two passes over the tree: the first gathers ids and refuses duplicates, the second checks each
// field value against its type. For a scene this includes the placed copies of templates, whose
// ids could clash with others.
void SceneLoader::check(const std::vector<ObjectDesc>& roots) {
    std::map<std::string, const ObjectDesc*> ids;
    std::function<void(const ObjectDesc&)> collect = [&](const ObjectDesc& d) {
        // Objects without an id are skipped, so there may be many of them. The map's pointers lead
        // into `roots`, which stays unchanged during the check.
        if (!d.id.empty() && !ids.emplace(d.id, &d).second)
            throw LoadError{d.where + ": id '" + d.id + "' is used twice"};
        for (const auto& c : d.children) collect(c);
    };
    for (const auto& r : roots) collect(r);

    DescChecker checker(ids, [this](const std::string& name) -> std::string {
        // An empty string means the template is fine. One whose check is still running counts as
        // fine, which ends cycles of templates naming each other.
        if (checking_.count(name)) return {};
        std::string error;
        return template_named(name, error) ? std::string() : error;
    });
    std::function<void(const ObjectDesc&)> visit = [&](const ObjectDesc& d) {
        for (const auto& c : d.components)
            for (auto& [name, v] : c.fields.items()) {
                // field() finds the name here because parse_components and apply_overrides refuse
                // unknown ones.
                std::string reason = check_value(c.cls->field(name)->type, v, checker);
                if (!reason.empty()) throw LoadError{c.where + "/" + name + ": " + reason};
            }
        for (const auto& child : d.children) visit(child);
    };
    for (const auto& r : roots) visit(r);
}

}  // namespace eng
