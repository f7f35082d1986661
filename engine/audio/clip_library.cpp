/*
 * Keeps a map from sound name to either a checked plan or a finished clip, and turns the first
 * into the second on demand. Loading only parses files; find() renders a plan on first use, or
 * takes the result from a background thread that works through the same plans. The thread and the
 * library share just the claimed and done tables, both under one mutex, while entries_ belongs to
 * the calling side. Whoever claims a name first renders it, and plan identity tells whether a
 * background result still fits its entry.
 */
#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/audio/synth_plan.hpp"
#include "engine/audio/synth_render.hpp"

namespace eng {

namespace {

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The plan a file describes, or false with the reason in log.
std::optional<Plan> read_file_plan(const std::filesystem::path& file, Log& log) {
    // Returns nullopt, so each failure below can log and leave in one statement.
    auto report = [&](const std::string& where, const std::string& reason) {
        log.error("sound " + file.string() + ": " + where + ": " + reason + " (skipped)");
        return std::nullopt;
    };
    auto text = read_file(file);
    if (!text) return report("/", "cannot be read");
    nlohmann::json description;
    try {
        description = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        return report("/", std::string("not valid JSON: ") + e.what());
    }
    try {
        return read_plan(description);
    } catch (const PlanFailure& failure) {
        // A failure without a place is reported at the root, "/".
        return report(failure.where.empty() ? "/" : failure.where, failure.reason);
    }
}

// Looks at dir itself, not its subfolders. The result is sorted because directory order is
// unspecified; on a read error the files found so far are still returned.
std::vector<std::filesystem::path> json_files(const std::filesystem::path& dir, Log& log) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) log.error("sounds folder " + dir.string() + " cannot be read: " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// The thread that synthesizes ahead of time, and what it shares with the library: which names
// are taken (by it or by find()) and the clips it has finished.
struct ClipLibrary::Background {
    std::mutex mutex;
    std::condition_variable finished_one;
    // Names are added and never taken out, so the thread skips whatever find() claimed before it.
    std::set<std::string> claimed;
    // The plan travels with its clip so the taker can compare it with the entry's current one.
    // Holding it also keeps its address from being reused by a newer plan.
    std::map<std::string, std::pair<std::shared_ptr<const Plan>, Clip>> done;
    std::thread thread;

    void run(const std::vector<std::pair<std::string, std::shared_ptr<const Plan>>>& work) {
        for (const auto& [name, plan] : work) {
            {
                std::lock_guard lock(mutex);
                if (!claimed.insert(name).second) continue;
            }
            // Rendered without the lock, so find() can claim other names meanwhile.
            Clip clip = render_plan(*plan);
            std::lock_guard lock(mutex);
            done.emplace(name, std::make_pair(plan, std::move(clip)));
            finished_one.notify_all();
        }
    }
};

// Defined here, as is the destructor, because Background is incomplete in the header.
ClipLibrary::ClipLibrary() = default;

// The thread uses Background through a raw pointer, so it must end before that is freed. The join
// lasts until the whole work list has been gone through.
ClipLibrary::~ClipLibrary() {
    if (background_) background_->thread.join();
}

std::size_t ClipLibrary::load_dir(const std::filesystem::path& dir, Log& log) {
    auto files = json_files(dir, log);
    std::size_t added = 0;
    for (const auto& file : files) added += load_file(file, log) ? 1 : 0;
    log.info("sounds: " + std::to_string(added) + " of " + std::to_string(files.size()) +
             " read, synthesized when first played");
    return added;
}

bool ClipLibrary::load_file(const std::filesystem::path& file, Log& log) {
    std::optional<Plan> plan = read_file_plan(file, log);
    if (!plan) return false;
    // The stem is the name: data/sounds/jump.json becomes "jump".
    set_plan(file.stem().string(), std::move(*plan));
    return true;
}

// Reuses the entry of a known name, so the clip's address stays the same while its samples are
// emptied and marked pending.
void ClipLibrary::set_plan(const std::string& name, Plan plan) {
    Entry& entry = entries_[name];
    entry.plan = std::make_shared<const Plan>(std::move(plan));
    entry.clip = Clip{};
    entry.clip.pending = true;
    entry.made = false;
}

void ClipLibrary::add(const std::string& name, Clip clip) {
    Entry& entry = entries_[name];
    entry.plan.reset();
    entry.clip = std::move(clip);
    entry.made = true;
}

const Clip* ClipLibrary::find(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    // A made entry returns at once; otherwise the background is asked first, and the clip is
    // rendered here only if it has none to give.
    if (!entry.made && !take_prepared(it->first, entry)) {
        entry.clip = render_plan(*entry.plan);
        entry.plan.reset();
        entry.made = true;
    }
    return &entry.clip;
}

// Gives the same address that find() fills later. It does not collect finished background clips
// either, so the clip may still be pending.
const Clip* ClipLibrary::find_lazy(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.clip;
}

bool ClipLibrary::take_prepared(const std::string& name, Entry& entry) const {
    if (!background_) return false;
    Background& bg = *background_;
    std::unique_lock lock(bg.mutex);
    // Check and claim happen under one lock, so the thread cannot start on a name just claimed
    // here.
    if (bg.claimed.insert(name).second) return false;  // not reached yet: ours now
    bg.finished_one.wait(lock, [&] { return bg.done.count(name) > 0; });
    // Taking the node out of the map lets the clip be moved after the lock is released.
    auto node = bg.done.extract(name);
    lock.unlock();
    // A name replaced since the work began keeps its new plan.
    if (node.mapped().first != entry.plan) return false;
    entry.clip = std::move(node.mapped().second);
    entry.plan.reset();
    entry.made = true;
    return true;
}

// Never waits for a render: it takes what is done at this moment. Entries that are gone, already
// made or given another plan are passed over.
void ClipLibrary::adopt_prepared() const {
    if (!background_) return;
    std::lock_guard lock(background_->mutex);
    for (auto& [name, made] : background_->done) {
        auto it = entries_.find(name);
        if (it == entries_.end() || it->second.made || it->second.plan != made.first) continue;
        it->second.clip = std::move(made.second);
        it->second.plan.reset();
        it->second.made = true;
    }
    background_->done.clear();
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

bool ClipLibrary::made(std::string_view name) const {
    adopt_prepared();
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.made;
}

std::size_t ClipLibrary::ready() const {
    adopt_prepared();
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [](const auto& e) { return e.second.made; }));
}

void ClipLibrary::prepare_in_background() {
    if (background_) return;
    std::vector<std::pair<std::string, std::shared_ptr<const Plan>>> work;
    for (const auto& [name, entry] : entries_)
        if (!entry.made) work.emplace_back(name, entry.plan);
    // background_ stays null here, so a later call can still start the thread once there are
    // plans.
    if (work.empty()) return;
    // Loops first: music starts with a scene, effects only when something happens.
    std::stable_partition(work.begin(), work.end(), [](const auto& w) { return w.second->loop; });
    // Must exist before the thread starts, which gets its raw pointer.
    background_ = std::make_unique<Background>();
    // The plans are shared read-only; the thread touches nothing else of the library.
    try {
        background_->thread =
            std::thread([bg = background_.get(), work = std::move(work)] { bg->run(work); });
    } catch (const std::system_error&) {
        // No threads (the browser build): every clip is made when first played.
        background_.reset();
    }
}

}  // namespace eng
