#include "engine/platform/web/page.hpp"

#include <emscripten.h>

#include <cstdlib>

#include "engine/store/open_store.hpp"

namespace eng {

namespace {

// clang-format off: the bodies are JavaScript.
// Set by the page before the game starts: empty when IndexedDB is mounted at /progress.
EM_JS(char*, web_storage_problem, (), {
    var problem = Module["storageProblem"];
    if (problem == null) problem = "the page did not mount its storage";
    return problem ? allocateUTF8(String(problem)) : 0;
});

// One copy to IndexedDB at a time; writes that come meanwhile are taken by one more copy.
EM_JS(void, web_sync_storage, (), {
    if (Module["storageSyncing"]) {
        Module["storageAgain"] = true;
        return;
    }
    Module["storageSyncing"] = true;
    var done = function(err) {
        if (err) {
            console.warn("progress: copy to IndexedDB failed: " + err);
            Module["notice"]("Progress could not be saved in this browser.");
        }
        if (Module["storageAgain"]) {
            Module["storageAgain"] = false;
            FS.syncfs(false, done);
        } else {
            Module["storageSyncing"] = false;
        }
    };
    FS.syncfs(false, done);
});

EM_JS(void, web_show_notice, (const char* text), { Module["notice"](UTF8ToString(text)); });
// clang-format on

class SyncedStore final : public Store {
  public:
    explicit SyncedStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}
    void set_int(std::string_view key, std::int32_t value) override {
        inner_->set_int(key, value);
        web_sync_storage();
    }
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override {
        return inner_->get_int(key, fallback);
    }
    using Store::get_int;
    bool has(std::string_view key) const override { return inner_->has(key); }
    std::vector<std::pair<std::string, std::int32_t>> entries() const override {
        return inner_->entries();
    }

  private:
    std::unique_ptr<Store> inner_;
};

constexpr const char* kUnsaved = "Progress cannot be saved in this browser: it lasts this visit.";

}  // namespace

void show_page_notice(const std::string& text) {
    web_show_notice(text.c_str());
}

std::unique_ptr<Store> open_page_store(Log& log) {
    if (char* problem = web_storage_problem()) {
        log.error(std::string("progress: no browser storage (") + problem +
                  "); progress will not be saved this session");
        free(problem);
        show_page_notice(kUnsaved);
        return std::make_unique<MemoryStore>();
    }
    std::unique_ptr<Store> store = open_store("/progress/progress.db", log);
    // open_store falls back to memory when the file cannot be used, and says why in the log.
    if (dynamic_cast<MemoryStore*>(store.get())) {
        show_page_notice(kUnsaved);
        return store;
    }
    // A new file is copied at once, so a reload finds it.
    web_sync_storage();
    return std::make_unique<SyncedStore>(std::move(store));
}

}  // namespace eng
