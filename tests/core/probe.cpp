/*
 * Backs the fixture the core tests share. Components append lines to one process-wide list, and
 * tests filter that list by event to check order across objects. Building the fixture registers
 * the component classes before a scene is loaded, since scene files refer to them by those names,
 * and then empties the list.
 */
#include "tests/core/probe.hpp"

#include <stdexcept>

namespace coretest {

eng::Ref<Manager> Manager::instance;

std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> events(std::initializer_list<const char*> kinds) {
    std::vector<std::string> out;
    for (const auto& line : trace())
        for (const char* kind : kinds) {
            std::string suffix = std::string(".") + kind;
            // Strictly longer, so a bare ".update" with no object name before it does not count;
            // "A.update" is 8 characters against 7 and does.
            if (line.size() > suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(line);
        }
    return out;
}

void register_test_classes() {
    eng::Registry::instance()
        .add<Probe>("Probe")
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("spot", &Probe::spot)
        .field("tint", &Probe::tint)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("spawn", &Probe::spawn)
        .field("numbers", &Probe::numbers)
        .field("targets", &Probe::targets)
        .op("Ping", &Probe::ping)
        .op("Pong", &Probe::pong)
        .op("Hit", &Probe::hit)
        .op("Boost", &Probe::boost);
    eng::Registry::instance().add<Plain>("Plain");
    eng::Registry::instance().add<Manager>("Manager");
}

CoreTest::CoreTest() : rt(eng::RuntimeConfig{.data_dir = SALTARIN_TEST_DIR "/core/data"}) {
    register_test_classes();
    trace().clear();
}

void CoreTest::load(std::string_view name) {
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    ASSERT_TRUE(rt.load_scene_now(name))
        << (rt.log().entries().empty() ? std::string("no log") : rt.log().entries().back().text);
}

Probe& CoreTest::probe(std::string_view key) {
    // The key lookup goes first; the plain lookup is tried only when it finds nothing.
    eng::Object* o = rt.find_key(key);
    if (!o) o = rt.find(key);
    Probe* p = o ? o->get<Probe>() : nullptr;
    if (!p) throw std::runtime_error("no Probe at " + std::string(key));
    return *p;
}

void CoreTest::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) rt.frame(dt);
}

}  // namespace coretest
