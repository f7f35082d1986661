#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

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
        return report(failure.where.empty() ? "/" : failure.where, failure.reason);
    }
}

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

ClipLibrary::ClipLibrary() = default;

ClipLibrary::~ClipLibrary() {
    if (prepared_.valid()) prepared_.wait();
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
    set_plan(file.stem().string(), std::move(*plan));
    return true;
}

void ClipLibrary::set_plan(const std::string& name, Plan plan) {
    entries_[name] = Entry{std::make_shared<const Plan>(std::move(plan)), std::nullopt};
}

void ClipLibrary::add(const std::string& name, Clip clip) {
    entries_[name] = Entry{nullptr, std::move(clip)};
}

const Clip* ClipLibrary::find(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    if (!entry.clip) adopt_prepared();
    if (!entry.clip && entry.plan) {
        entry.clip = render_plan(*entry.plan);
        entry.plan.reset();
    }
    return entry.clip ? &*entry.clip : nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

std::size_t ClipLibrary::ready() const {
    adopt_prepared();
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [](const auto& e) { return e.second.clip.has_value(); }));
}

void ClipLibrary::prepare_in_background() {
    if (prepared_.valid()) return;
    std::vector<std::pair<std::string, std::shared_ptr<const Plan>>> work;
    for (const auto& [name, entry] : entries_)
        if (!entry.clip && entry.plan) work.emplace_back(name, entry.plan);
    if (work.empty()) return;
    preparing_.clear();
    for (const auto& [name, plan] : work) preparing_[name] = plan;
    // The plans are shared read-only; the thread touches nothing else of the library.
    prepared_ = std::async(std::launch::async, [work = std::move(work)] {
        Batch made;
        for (const auto& [name, plan] : work) made.emplace_back(name, render_plan(*plan));
        return made;
    });
}

void ClipLibrary::adopt_prepared() const {
    using namespace std::chrono_literals;
    if (!prepared_.valid() || prepared_.wait_for(0s) != std::future_status::ready) return;
    for (auto& [name, clip] : prepared_.get()) {
        auto it = entries_.find(name);
        // Skipped when made meanwhile, or replaced since the work began.
        if (it == entries_.end() || it->second.clip || it->second.plan != preparing_[name])
            continue;
        it->second.clip = std::move(clip);
        it->second.plan.reset();
    }
    preparing_.clear();
}

}  // namespace eng
