// One name, one class: a second class under a taken name is refused and the first stays whole.
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

class Intruder : public eng::Component {
  public:
    bool small = false;
};

TEST(Registry, NameBoundToAnotherClassIsRefusedAndTheFirstStaysWhole) {
    register_test_classes();
    auto& r = eng::Registry::instance();
    EXPECT_THROW(r.add<Intruder>("Probe").field("small", &Intruder::small), std::logic_error);

    const eng::ClassInfo* info = r.find("Probe");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, std::type_index(typeid(Probe)));
    EXPECT_EQ(info->field("small"), nullptr);
    ASSERT_NE(info->field("count"), nullptr);
    // Its field functions still write a Probe (under ASan a mixed class would overflow here).
    std::unique_ptr<eng::Component> made = info->create();
    ASSERT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    struct NoRefs : eng::RefResolver {
        eng::Object* object(const std::string&) const override { return nullptr; }
        eng::TemplateRef template_named(const std::string&) const override { return nullptr; }
    } none;
    EXPECT_EQ(info->field("label")->set(*made, "written", none), "");
    EXPECT_EQ(static_cast<Probe&>(*made).label, "written");
}

TEST(Registry, SameClassAgainUnderItsNameStartsAfresh) {
    register_test_classes();
    register_test_classes();
    const eng::ClassInfo* info = eng::Registry::instance().find("Probe");
    ASSERT_NE(info, nullptr);
    std::size_t count_fields = 0;
    for (const auto& f : info->fields) count_fields += f.name == "count";
    EXPECT_EQ(count_fields, 1u) << "fields are not doubled";
}

}  // namespace
}  // namespace coretest
