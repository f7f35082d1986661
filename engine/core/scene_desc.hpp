#pragma once
// Checked descriptions of scenes and templates, ready to be built into objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"

namespace eng {

struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    Json fields = Json::object();  // field name -> value, references already scoped
    std::string where;             // "file: /json/pointer" for messages
};

struct ObjectDesc {
    std::string id;  // scoped id ("" if none)
    std::string name;
    std::string tag = "Untagged";
    bool shown = true;
    bool keep = false;
    Vec3 position;
    float rotation = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string where;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
};

// A scene fragment that scenes place with overrides and that code copies at run time.
class Template {
  public:
    std::string name;
    std::string file;
    ObjectDesc root;
};

}  // namespace eng
