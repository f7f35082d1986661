// Scenes loaded back to back in one process hold memory flat: every allocation made through
// operator new is counted, and what is still live after many loads must not grow with them.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "game/level/level_components.hpp"
#include "game/session.hpp"

namespace {
std::atomic<long> g_live{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_live.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void uncounted(void* p) noexcept {
    if (!p) return;
    g_live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace {

TEST(SceneLoads, AThousandBackToBackHoldLiveAllocationsFlat) {
    eng::RuntimeConfig config;
    config.data_dir = SALTARIN_DATA_DIR;
    game::Session session(config);
    ASSERT_TRUE(session.boot("1"));
    eng::Runtime& rt = session.runtime();
    // What the recorders and the log noted is taken by whoever reads it (the driver at every
    // dump); unread, each keeps a bounded tail.
    auto live = [&] {
        session.animations().take();
        session.sounds().take();
        rt.log().clear();
        return g_live.load();
    };
    // As the game loads: asked for, taken at the end of a frame. The frames also let what a scene
    // started finish (a rewarded video's load takes half a second), as it does in play.
    auto load = [&] {
        rt.load_scene("1");
        rt.frame(1.0f / 60.0f);
        return rt.scene_name() == "1";
    };
    // A few loads first: caches fill and containers reach their working size.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(load());
    long settled = live();
    for (int i = 0; i < 980; ++i) ASSERT_TRUE(load());
    long after = live();
    // A scene of level 1 is thousands of allocations; growth by a load's worth would show.
    EXPECT_LE(after - settled, 100) << "live allocations " << settled << " then " << after;
}

}  // namespace
