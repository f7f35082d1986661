#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/audio/synth.hpp"

namespace eng {

namespace {

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SynthResult synthesize_file(const std::filesystem::path& file) {
    auto text = read_file(file);
    if (!text) return {std::nullopt, SynthError{"/", "cannot be read"}};
    return synthesize_text(*text);
}

// Files are independent, so they are synthesized side by side; results keep file order.
std::vector<SynthResult> synthesize_all(const std::vector<std::filesystem::path>& files) {
    std::vector<SynthResult> results(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
            results[i] = synthesize_file(files[i]);
    };
    std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < std::min(workers, files.size()); ++w) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return results;
}

void report(const std::filesystem::path& file, const SynthError& error, Log& log) {
    log.error("sound " + file.string() + ": " + error.message() + " (skipped)");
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

std::size_t ClipLibrary::load_dir(const std::filesystem::path& dir, Log& log) {
    auto files = json_files(dir, log);
    auto results = synthesize_all(files);
    std::size_t added = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SynthResult& result = results[i];
        if (!result) {
            report(files[i], *result.error, log);
            continue;
        }
        add(files[i].stem().string(), std::move(*result.clip));
        ++added;
    }
    // No time in the line: the log goes into dumps, which must not change from run to run.
    log.info("sounds: " + std::to_string(added) + " of " + std::to_string(files.size()) +
             " synthesized");
    return added;
}

bool ClipLibrary::load_file(const std::filesystem::path& file, Log& log) {
    SynthResult result = synthesize_file(file);
    if (!result) {
        report(file, *result.error, log);
        return false;
    }
    add(file.stem().string(), std::move(*result.clip));
    return true;
}

void ClipLibrary::add(const std::string& name, Clip clip) {
    clips_[name] = std::move(clip);
}

const Clip* ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace eng
