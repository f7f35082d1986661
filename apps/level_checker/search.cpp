#include "apps/level_checker/search.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/core/runtime.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/session.hpp"

namespace lines {

namespace {

const double kWaits[] = {0.35, 0.7, 1.1, 1.6};
constexpr double kLost = -1e9;
constexpr const char* kWorkersFailed =
    "a worker process could not be started or failed; no verdict (see the messages above)";

// What one play reports to the search.
struct Report {
    int task = 0;
    int ext = -1;  // -1: the line of the task itself, played to its end
    Outcome o;
    double score = kLost;
    int reached = 0;     // waypoints of the route reached
    std::string bucket;  // where the play stands, to keep the beam varied
};

struct Task {
    Line line;  // the prefix to extend, or the whole line to replay
    std::uint64_t seed = 0;
    bool expand = true;
};

double distance(eng::Vec2 a, eng::Vec2 b) {
    return (a - b).length();
}

// Progress toward the goal: stars, then the saw or weapon nearing the enemy and the ball nearing
// what it must reach, less hearts lost and moves spent. On a route, the waypoints come first.
Report score(game::Session& s, const Outcome& o, Goal goal, const RouteProgress* route) {
    Report r;
    r.o = o;
    if (o.lost || o.refused) return r;
    eng::Runtime& rt = s.runtime();
    game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get();
    eng::Vec2 b = ball ? ball->object().position().xy() : eng::Vec2{};
    eng::Object* enemy = rt.find_with_tag("Enemy");
    double weapon_enemy = 0.0, ball_weapon = 0.0, ball_star = 0.0;
    bool any_weapon = false, any_star = false;
    eng::Vec2 w{};
    rt.for_each_object([&](eng::Object& obj) {
        if (obj.destroying() || !obj.shown()) return;
        eng::Vec2 p = obj.position().xy();
        const std::string& tag = obj.tag();
        eng::RigidBody* body = obj.get<eng::RigidBody>();
        bool moving_weapon =
            tag == "Sierra" || (tag == "Armas" && body && body->type() == eng::BodyType::Dynamic);
        if (moving_weapon && enemy) {
            double d = distance(p, enemy->position().xy());
            if (!any_weapon || d < weapon_enemy) {
                weapon_enemy = d;
                // Height first: the way to a weapon on a ledge is up the steps.
                ball_weapon = 3.0 * std::abs(b.y - p.y) + std::abs(b.x - p.x);
                w = p;
            }
            any_weapon = true;
        }
        if (tag == "Estrella") {
            double d = distance(b, p);
            if (!any_star || d < ball_star) ball_star = d;
            any_star = true;
        }
    });
    double sc = 0.0;
    if (o.won) sc += 1e5;
    sc += o.stars * (goal == Goal::ThreeStars ? 3000.0 : 100.0);
    sc -= (2 - std::min(o.hearts, 2)) * 800.0;
    sc -= weapon_enemy * 60.0;
    bool stars_first = goal == Goal::ThreeStars && o.stars < 3 && any_star;
    sc -= stars_first ? ball_star * 80.0 : ball_weapon * 10.0;
    sc += o.moves_left * 3.0;
    r.score = sc;
    std::ostringstream bucket;
    if (route) {
        r.reached = int(route->reached());
        r.score =
            route_score(route->reached(), route->size(), route->distance_to_next(b), o.won, sc);
        bucket << 'w' << r.reached << ':';
    }
    bucket << o.stars << ':' << o.hearts << ':' << std::lround(b.x * 2) << ':'
           << std::lround(b.y * 2) << ':' << std::lround(w.x * 4) << ':' << std::lround(w.y * 4);
    r.bucket = bucket.str();
    return r;
}

bool send(int fd, const Report& r) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d %d %d %d %.6f %d %s\n", r.task, r.ext,
                          r.o.won, r.o.lost, r.o.refused, r.o.stars, r.o.moves_left, r.o.hearts,
                          r.o.frame, r.score, r.reached, r.bucket.empty() ? "-" : r.bucket.c_str());
    if (n <= 0 || n >= int(sizeof buf)) return false;
    // One write of less than PIPE_BUF: the workers' lines never interleave.
    ssize_t left = n;
    const char* p = buf;
    while (left > 0) {
        ssize_t w = ::write(fd, p, std::size_t(left));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        left -= w;
    }
    return true;
}

bool parse(const std::string& text, Report& r) {
    std::istringstream in(text);
    int won = 0, lost = 0, refused = 0;
    in >> r.task >> r.ext >> won >> lost >> refused >> r.o.stars >> r.o.moves_left >> r.o.hearts >>
        r.o.frame >> r.score >> r.reached >> r.bucket;
    r.o.won = won;
    r.o.lost = lost;
    r.o.refused = refused;
    return bool(in);
}

// Runs `body` in a child process and waits for it: the child's game state dies with it, so the
// caller's stays as it was (a snapshot for free). False when the child could not be made, or
// crashed, or its body failed.
template <class F>
bool in_child(F body) {
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) ::_exit(body() ? 0 : 3);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<Line> extensions(const Line& prefix) {
    std::vector<Line> out;
    for (const std::string& button : button_names())
        for (double w : kWaits) {
            Line l = prefix;
            l.presses.push_back({button, w});
            out.push_back(l);
        }
    return out;
}

// One worker: the level loaded once and its countdown played, then each task in a child forked
// from that state; an expansion forks again from the end of the prefix for each extension.
bool work(const SearchOptions& opt, Goal goal, const std::vector<Task>& tasks, int first, int step,
          int fd) {
    LevelPlay play(opt.data_dir, opt.level);
    if (!play.error().empty()) return false;
    // Waypoints count whenever the ball reaches them, not only where a play ends; each child
    // carries its own copy of the progress.
    RouteProgress progress(opt.route);
    const RouteProgress* route = opt.route.empty() ? nullptr : &progress;
    if (route) {
        auto observe = [&progress] {
            if (game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get())
                progress.observe(ball->object().position().xy());
        };
        observe();
        play.on_frame(observe);
    }
    bool ok = true;
    for (int t = first; t < int(tasks.size()); t += step) {
        const Task& task = tasks[std::size_t(t)];
        ok = in_child([&] {
                 HandShift shift(task.seed);
                 std::size_t n = task.line.presses.size();
                 if (!task.expand) {
                     Report r = score(play.session(), play.play(task.line, 0, n, shift, true), goal,
                                      route);
                     r.task = t;
                     return send(fd, r);
                 }
                 Outcome o = play.play(task.line, 0, n, shift, false);
                 if (o.won || o.lost) {
                     Report r = score(play.session(), o, goal, route);
                     r.task = t;
                     return send(fd, r);
                 }
                 // The line as it stands, waited out to its end.
                 bool all = in_child([&] {
                     play.finish();
                     Report r = score(play.session(), play.outcome(), goal, route);
                     r.task = t;
                     return send(fd, r);
                 });
                 std::vector<Line> ext = extensions(task.line);
                 for (std::size_t e = 0; e < ext.size(); ++e)
                     all = in_child([&] {
                               Report r =
                                   score(play.session(), play.play(ext[e], n, n + 1, shift, false),
                                         goal, route);
                               r.task = t;
                               r.ext = int(e);
                               return send(fd, r);
                           }) &&
                           all;
                 return all;
             }) &&
             ok;
    }
    return ok;
}

// Every task's reports, from `jobs` worker processes; `complete` false when a process could not
// be made or failed, so that some reports are missing.
std::vector<Report> run(const SearchOptions& opt, Goal goal, const std::vector<Task>& tasks,
                        bool& complete) {
    complete = false;
    int fds[2];
    if (::pipe(fds) != 0) return {};
    complete = true;
    std::fflush(stdout);
    std::fflush(stderr);
    int jobs = std::max(1, std::min(opt.jobs, int(tasks.size())));
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            ::_exit(work(opt, goal, tasks, w, jobs, fds[1]) ? 0 : 3);
        }
        if (pid > 0)
            workers.push_back(pid);
        else
            complete = false;
    }
    ::close(fds[1]);
    std::vector<Report> out;
    std::string pending;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buf, std::size_t(n));
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            Report r;
            if (parse(pending.substr(0, nl), r)) out.push_back(r);
            pending.erase(0, nl + 1);
        }
    }
    ::close(fds[0]);
    for (pid_t pid : workers) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        complete = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::sort(out.begin(), out.end(), [](const Report& a, const Report& b) {
        return a.task != b.task ? a.task < b.task : a.ext < b.ext;
    });
    return out;
}

std::uint64_t search_seed(const SearchOptions& opt, int k) {
    return k == 0 ? 0 : opt.seed * 1000 + 500 + std::uint64_t(k);
}

struct Node {
    Line line;
    double score = 0.0;
    int reached = 0;  // waypoints of the route reached by its exact play
};

}  // namespace

std::uint64_t replay_seed(std::uint64_t seed, int replay) {
    return seed * 1000 + 1 + std::uint64_t(replay);
}

const char* goal_name(Goal goal) {
    return goal == Goal::Win ? "win" : "three stars";
}

bool reaches(const Outcome& o, Goal goal) {
    return o.won && (goal == Goal::Win || o.stars >= 3);
}

bool proven(const Verdict& v, Goal goal, const SearchOptions& opt) {
    return v.complete && reaches(v.exact, goal) && !v.exact.refused &&
           v.robust >= opt.robust_needed;
}

Verdict verify(const SearchOptions& opt, Goal goal, const Line& line) {
    std::vector<Task> tasks;
    tasks.push_back({line, 0, false});
    for (int r = 0; r < opt.replays; ++r) tasks.push_back({line, replay_seed(opt.seed, r), false});
    Verdict v;
    v.line = line;
    for (const Report& r : run(opt, goal, tasks, v.complete)) {
        if (r.task == 0)
            v.exact = r.o;
        else if (reaches(r.o, goal))
            ++v.robust;
    }
    return v;
}

SearchResult search(const SearchOptions& opt, Goal goal) {
    SearchResult result;
    {
        LevelPlay probe(opt.data_dir, opt.level);
        if (!probe.error().empty()) {
            result.error = probe.error();
            return result;
        }
    }
    auto started = std::chrono::steady_clock::now();
    int plays = 1 + opt.shifted_plays;
    std::vector<Node> beam{Node{opt.prefix}};
    int best_robust = -1;
    int best_reached = 0;
    for (int depth = int(opt.prefix.presses.size()); depth <= opt.max_presses && !beam.empty();
         ++depth) {
        std::vector<Task> tasks;
        for (const Node& n : beam)
            for (int k = 0; k < plays; ++k) tasks.push_back({n.line, search_seed(opt, k), true});
        bool complete = true;
        std::vector<Report> reports = run(opt, goal, tasks, complete);
        if (!complete) {
            result.error = kWorkersFailed;
            return result;
        }

        // Lines that end here: the exact play and every shifted one reach the goal.
        std::vector<int> ends(beam.size(), 0);
        std::map<std::pair<int, int>, std::vector<const Report*>> by_child;
        for (const Report& r : reports) {
            int node = r.task / plays;
            if (r.ext < 0) {
                bool exact = r.task % plays == 0;
                if (reaches(r.o, goal) && !(exact && r.o.refused)) ++ends[std::size_t(node)];
            } else {
                by_child[{node, r.ext}].push_back(&r);
            }
        }
        for (std::size_t i = 0; i < beam.size(); ++i) {
            if (ends[i] < plays) continue;
            Verdict v = verify(opt, goal, beam[i].line);
            if (!v.complete) {
                result.error = kWorkersFailed;
                return result;
            }
            best_robust = std::max(best_robust, v.robust);
            if (proven(v, goal, opt)) {
                result.found = true;
                result.verdict = v;
                return result;
            }
            if (opt.progress)
                opt.progress(std::string(goal_name(goal)) + ": a line of " +
                             std::to_string(beam[i].line.presses.size()) + " presses holds in " +
                             std::to_string(v.robust) + " of " + std::to_string(opt.replays) +
                             " shifted replays; searching on: " + to_json(beam[i].line).dump());
        }

        // The next beam: each child scored by its mean over the plays, the best per place.
        struct Scored {
            Node node;
            std::string bucket;
        };
        std::vector<Scored> children;
        for (auto& [key, reps] : by_child) {
            const Report* exact = nullptr;
            double sum = 0.0;
            bool all_reach = true;
            for (const Report* r : reps) {
                if (r->task % plays == 0) exact = r;
                sum += r->score;
                all_reach = all_reach && reaches(r->o, goal);
            }
            if (!exact || exact->score <= kLost) continue;
            // A line whose exact play has already won cannot grow: unless every play reaches the
            // goal it would only take a place in the beam from a line that still can.
            if (exact->o.won && !all_reach) continue;
            Line line = extensions(beam[std::size_t(key.first)].line)[std::size_t(key.second)];
            children.push_back({{line, sum / double(plays), exact->reached}, exact->bucket});
            best_reached = std::max(best_reached, exact->reached);
        }
        std::stable_sort(children.begin(), children.end(), [](const Scored& a, const Scored& b) {
            return a.node.score > b.node.score;
        });
        std::vector<Node> next;
        std::map<std::string, bool> seen;
        for (const Scored& c : children) {
            if (int(next.size()) >= opt.beam) break;
            if (seen[c.bucket]) continue;
            seen[c.bucket] = true;
            next.push_back(c.node);
        }
        beam = std::move(next);
        if (depth == opt.max_presses) break;
        if (opt.progress) {
            double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::ostringstream msg;
            msg << goal_name(goal) << ": " << depth + 1 << " presses, " << beam.size()
                << " lines kept, best score "
                << (beam.empty() ? 0.0 : std::round(beam.front().score)) << ", " << std::fixed;
            msg.precision(1);
            msg << secs << " s";
            if (!beam.empty() && !opt.route.empty())
                msg << "; best on the route: "
                    << describe_progress(opt.route, std::size_t(beam.front().reached));
            if (!beam.empty()) msg << "; best: " << to_json(beam.front().line).dump();
            opt.progress(msg.str());
        }
    }
    std::ostringstream why;
    why << "no robust line for " << goal_name(goal) << " within " << opt.max_presses << " presses";
    if (best_robust >= 0)
        why << " (the best line that reached it held in " << best_robust << " of " << opt.replays
            << " shifted replays)";
    else
        why << " (no line reached it)";
    if (!opt.route.empty())
        why << "; the lines reached at most " << describe_progress(opt.route, best_reached);
    result.error = why.str();
    return result;
}

}  // namespace lines
