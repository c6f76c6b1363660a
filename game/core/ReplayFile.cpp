/*
 * Turns a Replay into one JSON text and back, and works out the digest that ties a replay to its
 * game data. Body and FromBody mirror each other and must change together, since many values are
 * stored by position and not by key. Writing hashes the body's text and adds the hash as one more
 * key; reading takes that key out, hashes what is left, and only then fills the Replay. The
 * content digest is worked out once per engine, by a worker started early or by the first call to
 * BuildOf.
 */
#include "game/core/ReplayFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Fnv.h"

namespace outpost {

namespace {

namespace fs = std::filesystem;

// This hash is stored inside each replay, so changing how it is computed makes replays written
// before the change read as damaged.
uint64_t TextDigest(const std::string& s) {
  Fnv f;
  f.Bytes(s.data(), s.size());
  return f.h;
}

// The game data's digest runs over some 6 MB at every start, so it reads eight bytes at a time
// in four independent lanes (~0.5 ms, where one byte at a time took ~8 ms). Each step
// multiplies and folds the high half down, so a change anywhere in a word reaches every bit.
uint64_t Mix(uint64_t h, uint64_t w) {
  // The multiplier is odd, so for the same h two different words can never give the same result.
  h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

// h is the digest so far. ContentDigest feeds each result into the next call, which makes the
// order of the calls count. The lanes start from different values, so swapping words between lanes
// changes the outcome.
uint64_t DigestBytes(const char* p, size_t n, uint64_t h) {
  uint64_t lane[4] = {h, h ^ 0x243F6A8885A308D3ULL, h ^ 0x13198A2E03707344ULL, h ^ 0xA4093822299F31D0ULL};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int l = 0; l < 4; ++l) {
      uint64_t w;
      // memcpy because p need not be aligned for an eight-byte read.
      std::memcpy(&w, p + i + 8 * l, 8);
      lane[l] = Mix(lane[l], w);
    }
  uint64_t tail = 0;
  int shift = 0;
  // The last 0 to 31 bytes are packed low byte first, and each full eight go into lane 0. With 13
  // bytes left, the first eight are mixed in when shift reaches 56, and the other five stay in
  // tail for the final mix.
  for (; i < n; ++i, shift += 8) {
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (shift % 64);
    if (shift % 64 == 56) lane[0] = Mix(lane[0], tail), tail = 0;
  }
  // The length is mixed in because zero bytes at the end do not show in tail: "a" alone and "a"
  // followed by a zero byte both leave 0x61.
  uint64_t out = Mix(Mix(Mix(Mix(Mix(lane[0], tail), lane[1]), lane[2]), lane[3]), n);
  return Mix(out, out >> 29);
}

std::string Hex(uint64_t v) {
  // Sixteen digits and the terminating zero. The padding to full width matters, as ParseHex
  // refuses any other length.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

bool ParseHex(const std::string& s, uint64_t& v) {
  // Sixteen digits of four bits fill v exactly, so the shifts below cannot lose a digit.
  if (s.size() != 16) return false;
  v = 0;
  for (char c : s) {
    // Lower case only, as Hex writes it. For the digits "1f" v goes from 1 to 1 * 16 + 15 = 31.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

Json TimeJson(const Time& t) {
  return {{"time", t.time},
          {"unscaled", t.unscaledTime},
          {"real", t.realtimeSinceStartup},
          {"dt", t.deltaTime},
          {"unscaled_dt", t.unscaledDeltaTime},
          {"scale", t.timeScale},
          {"fixed_dt", t.fixedDeltaTime},
          {"max_dt", t.maximumDeltaTime},
          {"max_steps", t.maxStepsPerFrame},
          {"fixed_time", t.fixedTime},
          {"frame", t.frameCount},
          {"frame_seconds", t.frameSeconds}};
}

// at() throws on a missing key and get() on a wrong type. ParseReplay catches both, so no default
// is ever filled in for a damaged file.
void TimeFrom(const Json& j, Time& t) {
  t.time = j.at("time").get<double>();
  t.unscaledTime = j.at("unscaled").get<double>();
  t.realtimeSinceStartup = j.at("real").get<double>();
  t.deltaTime = j.at("dt").get<float>();
  t.unscaledDeltaTime = j.at("unscaled_dt").get<float>();
  t.timeScale = j.at("scale").get<float>();
  t.fixedDeltaTime = j.at("fixed_dt").get<float>();
  t.maximumDeltaTime = j.at("max_dt").get<float>();
  t.maxStepsPerFrame = j.at("max_steps").get<int>();
  t.fixedTime = j.at("fixed_time").get<double>();
  t.frameCount = j.at("frame").get<uint64_t>();
  t.frameSeconds = j.at("frame_seconds").get<double>();
}

Json StoreJson(const std::vector<SettingsStore::Entry>& store) {
  Json out = Json::array();
  for (const auto& e : store) {
    // The type is written as a word because a JSON number alone does not settle whether the store
    // held an int or a float.
    if (const int* i = std::get_if<int>(&e.value)) out.push_back({e.key, "int", *i});
    if (const float* f = std::get_if<float>(&e.value)) out.push_back({e.key, "float", *f});
    if (const std::string* s = std::get_if<std::string>(&e.value)) out.push_back({e.key, "string", *s});
  }
  return out;
}

void StoreFrom(const Json& j, std::vector<SettingsStore::Entry>& store) {
  store.clear();
  for (const Json& e : j) {
    const std::string type = e.at(1).get<std::string>();
    SettingsStore::Entry entry{e.at(0).get<std::string>(), 0};
    if (type == "int")
      entry.value = e.at(2).get<int>();
    else if (type == "float")
      entry.value = e.at(2).get<float>();
    else if (type == "string")
      entry.value = e.at(2).get<std::string>();
    else
      throw std::runtime_error("a stored value of unknown type \"" + type + "\"");
    store.push_back(std::move(entry));
  }
}

// Frame lengths as runs of equal values: a headless run is one run.
Json FramesJson(const std::vector<double>& frames) {
  Json out = Json::array();
  // Frames of 0.02, 0.02 and 0.05 become [[0.02, 2], [0.05, 1]]. As n starts at 1, i moves on even
  // for a value that does not equal itself.
  for (size_t i = 0; i < frames.size();) {
    size_t n = 1;
    while (i + n < frames.size() && frames[i + n] == frames[i]) ++n;
    out.push_back({frames[i], n});
    i += n;
  }
  return out;
}

Json Body(const Replay& r) {
  Json j;
  j["replay"] = Replay::kFormat;
  j["build"] = {{"version", r.build.version}, {"commit", r.build.commit}, {"content", r.build.content}};
  j["scene"] = r.scene;
  j["selection"] = {{"mode", r.mode}, {"env", r.env}, {"level", r.level}, {"tdm", r.tdm}};
  j["recorded"] = r.recorded;
  j["options"] = r.options;
  const ReplayStart& s = r.start;
  Json persistent = Json::array();
  for (const auto& p : s.persistent) persistent.push_back({p.place, p.cls, p.fields});
  j["start"] = {{"time", TimeJson(s.time)},
                {"backlog", s.backlog},
                {"random", {s.random.state, s.random.inc}},
                {"clock", s.clock},
                {"store", StoreJson(s.store)},
                {"persistent", persistent},
                {"menu", {s.menuLastID, s.menuLastEnvID}},
                {"teams", {s.playerPoints, s.enemyPoints}}};
  j["frames"] = FramesJson(r.frameSeconds);
  Json events = Json::array();
  // FromBody reads these eight values by index, so moving or adding one calls for the same change
  // there and a new kFormat.
  for (const TapeEvent& e : r.events)
    events.push_back({e.frame, e.inFrame ? 1 : 0, static_cast<int>(e.kind), e.draws, e.name, e.id, e.x, e.y});
  j["events"] = events;
  Json checks = Json::array();
  for (const TapeCheck& c : r.checks) checks.push_back({c.frame, Hex(c.digest)});
  j["checks"] = checks;
  j["result"] = {{"result", r.result}, {"kills", r.kills}};
  return j;
}

// Throws at the first missing key, wrong type or value out of range. By then r holds a mix of new
// and old fields, so it must not be used after a failure. The lists are cleared before they are
// filled, so r may have been used before.
void FromBody(const Json& j, Replay& r) {
  const Json& b = j.at("build");
  r.build.version = b.at("version").get<std::string>();
  r.build.commit = b.at("commit").get<std::string>();
  r.build.content = b.at("content").get<std::string>();
  r.scene = j.at("scene").get<std::string>();
  const Json& sel = j.at("selection");
  r.mode = sel.at("mode").get<int>();
  r.env = sel.at("env").get<int>();
  r.level = sel.at("level").get<int>();
  r.tdm = sel.at("tdm").get<int>();
  r.recorded = j.at("recorded").get<std::string>();
  r.options = j.at("options");
  const Json& s = j.at("start");
  TimeFrom(s.at("time"), r.start.time);
  r.start.backlog = s.at("backlog").get<double>();
  r.start.random = {s.at("random").at(0).get<uint64_t>(), s.at("random").at(1).get<uint64_t>()};
  r.start.clock = s.at("clock").get<int64_t>();
  StoreFrom(s.at("store"), r.start.store);
  r.start.persistent.clear();
  for (const Json& p : s.at("persistent"))
    r.start.persistent.push_back({p.at(0).get<std::string>(), p.at(1).get<std::string>(), p.at(2)});
  r.start.menuLastID = s.at("menu").at(0).get<int>();
  r.start.menuLastEnvID = s.at("menu").at(1).get<int>();
  r.start.playerPoints = s.at("teams").at(0).get<int>();
  r.start.enemyPoints = s.at("teams").at(1).get<int>();
  r.frameSeconds.clear();
  for (const Json& run : j.at("frames")) {
    const double dt = run.at(0).get<double>();
    const size_t n = run.at(1).get<size_t>();
    // Written as !(dt >= 0) so that a NaN is refused along with negative lengths. n is tested by
    // itself first because the sum could wrap round for a huge n. The limit keeps a short text
    // with a large run count from asking for endless memory.
    if (!(dt >= 0) || n > 10'000'000 || r.frameSeconds.size() + n > 10'000'000)
      throw std::runtime_error("a frame run out of range");
    r.frameSeconds.insert(r.frameSeconds.end(), n, dt);
  }
  r.events.clear();
  for (const Json& e : j.at("events")) {
    TapeEvent t;
    t.frame = e.at(0).get<uint32_t>();
    t.inFrame = e.at(1).get<int>() != 0;
    const int kind = e.at(2).get<int>();
    // Detach serves as the upper bound, so a new TapeKind placed after it would be refused here
    // until this line changes.
    if (kind < 0 || kind > static_cast<int>(TapeKind::Detach)) throw std::runtime_error("an event of unknown kind");
    t.kind = static_cast<TapeKind>(kind);
    t.draws = e.at(3).get<uint32_t>();
    t.name = e.at(4).get<std::string>();
    t.id = e.at(5).get<int>();
    t.x = e.at(6).get<float>();
    t.y = e.at(7).get<float>();
    r.events.push_back(std::move(t));
  }
  r.checks.clear();
  for (const Json& c : j.at("checks")) {
    TapeCheck t;
    t.frame = c.at(0).get<uint32_t>();
    if (!ParseHex(c.at(1).get<std::string>(), t.digest)) throw std::runtime_error("a damaged check");
    r.checks.push_back(t);
  }
  const Json& res = j.at("result");
  r.result = res.at("result").get<std::string>();
  r.kills = res.at("kills").get<int>();
}

}  // namespace

// A missing folder is skipped, and only .json, .csv and .txt files count. Each file adds its name
// and then its text, so renaming a file changes the digest too.
std::string ContentDigest(const std::string& contentDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* sub : {"scenes", "prefabs", "levels", "anim"}) {
    const fs::path dir = fs::path(contentDir) / sub;
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (it->is_regular_file(ec) && (ext == ".json" || ext == ".csv" || ext == ".txt")) files.push_back(it->path());
    }
  }
  // Directory order is unspecified, and the digest depends on the order of the files.
  std::sort(files.begin(), files.end());
  uint64_t h = Fnv::kOffset;
  std::string text;
  for (const fs::path& f : files) {
    // An unreadable file counts as empty, as it always has.
    if (!ReadFileText(f.string(), text)) text.clear();
    // Relative and with forward slashes, so that neither the install folder nor the platform's
    // separator enters the digest.
    const std::string name = fs::relative(f, contentDir, ec).generic_string();
    h = DigestBytes(name.data(), name.size(), h);
    h = DigestBytes(text.data(), text.size(), h);
  }
  return Hex(h);
}

namespace {
// The content digest on its way (StartContentDigest), kept by the engine.
struct PendingContentDigest {
  // A future from std::async waits for its task when it is destroyed, so dropping this early
  // blocks until the worker is done.
  std::future<std::string> digest;
};
}  // namespace

void StartContentDigest(Engine& engine) {
  if (!engine.Get<ReplayBuild>().content.empty()) return;
  PendingContentDigest& pending = engine.Get<PendingContentDigest>();
  // The future stays valid from the launch until BuildOf takes its result, so a second call in
  // between starts no second worker.
  if (pending.digest.valid()) return;
  try {
    // std::async copies its arguments, so the worker has its own folder name and does not read the
    // engine.
    pending.digest = std::async(std::launch::async, ContentDigest, engine.Config().contentDir);
  } catch (const std::exception&) {
    // No thread to be had: BuildOf works it out when it is first asked.
  }
}

const ReplayBuild& BuildOf(Engine& engine) {
  ReplayBuild& b = engine.Get<ReplayBuild>();
  if (b.content.empty()) {
    PendingContentDigest& pending = engine.Get<PendingContentDigest>();
    // get() may be called only once per launch. The result is never empty, so once it is in
    // b.content later calls do not come here again.
    b.content = pending.digest.valid() ? pending.digest.get() : ContentDigest(engine.Config().contentDir);
  }
  return b;
}

std::optional<std::string> WriteReplay(const Replay& r, const std::string& path) {
  // The digest is that of the body's text; the file is the same text with the digest among
  // the keys in their order. Each value is written out once (a level's replay is ~220 kB).
  const Json j = Body(r);
  struct Part {
    std::string key, keyText, valueText;
  };
  std::vector<Part> parts;
  for (auto it = j.begin(); it != j.end(); ++it) parts.push_back({it.key(), Json(it.key()).dump(), it->dump()});
  // Called twice: without the digest for the text to be hashed, then with it for the file. The
  // first result must match dump() of the whole body character for character, because ParseReplay
  // checks the digest against j.dump().
  auto join = [&parts] {
    std::string text = "{";
    for (const Part& p : parts) {
      if (text.size() > 1) text += ',';
      text += p.keyText;
      text += ':';
      text += p.valueText;
    }
    return text + "}";
  };
  const std::string digest = Hex(TextDigest(join()));
  // With the keys sorted, the digest lands between "checks" and "events".
  parts.insert(std::find_if(parts.begin(), parts.end(), [](const Part& p) { return p.key > "digest"; }),
               {"digest", Json("digest").dump(), Json(digest).dump()});
  std::error_code ec;
  // The error is not looked at: a bare file name has no folder to make, and a folder that is
  // really missing makes the write below fail.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string tmp = path + ".tmp";
  {
    // The block closes the stream before the rename, and the flush brings a failed write to light
    // while the file at path is still untouched.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << join() << "\n";
    if (!out.flush()) return "cannot write " + tmp;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return "cannot write " + path;
  }
  return std::nullopt;
}

bool ReadReplay(const std::string& path, Replay& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream ss;
  // An empty file leaves ss empty, which ParseReplay then reports as not a replay.
  ss << in.rdbuf();
  return ParseReplay(ss.str(), path, out, error);
}

bool ParseReplay(const std::string& text, const std::string& path, Replay& out, std::string& error) {
  // The false turns parse exceptions off: bad text comes back as a discarded value instead.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("replay")) {
    error = path + " is not a replay";
    return false;
  }
  // Tested before the digest, so that a replay of another format is reported as such and not as
  // damaged.
  if (!j["replay"].is_number_integer() || j["replay"].get<int>() != Replay::kFormat) {
    error = path + " is a replay of format " + j["replay"].dump() + "; this build reads format " +
            std::to_string(Replay::kFormat);
    return false;
  }
  // With its digest key removed, dump() gives the text WriteReplay hashed, so spacing between the
  // tokens does not count. A missing digest becomes null and is refused because it is no string.
  const Json digest = j.contains("digest") ? j["digest"] : Json();
  j.erase("digest");
  if (!digest.is_string() || digest.get<std::string>() != Hex(TextDigest(j.dump()))) {
    error = path + " is damaged or was changed after it was recorded";
    return false;
  }
  try {
    FromBody(j, out);
  } catch (const std::exception& e) {
    error = path + " is damaged: " + e.what();
    return false;
  }
  return true;
}

std::optional<std::string> BuildMismatch(const Replay& r, const ReplayBuild& here) {
  if (r.build.version == here.version && r.build.commit == here.commit && r.build.content == here.content)
    return std::nullopt;
  std::string why = "this replay was recorded by build " + r.build.version + " (commit " + r.build.commit + ")";
  // Version and commit can both agree while the data differs; without this addition the message
  // would then name the same build twice and give no reason.
  if (r.build.content != here.content) why += " with other game data";
  return why + "; this is build " + here.version + " (commit " + here.commit +
         "), which may play the same input differently, so it is not played";
}

}  // namespace outpost
