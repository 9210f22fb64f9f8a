// The viewer and less side by side on the same text, in pseudo-terminals of 80 x 25 and
// 80 x 50: start-up, paging, line scrolling, End, Home, a search that hits near the end, a
// search that misses, and peak resident memory. The two programs take turns in rounds; the
// table gives medians, and the viewer/less ratio as the median of the rounds' ratios with
// their spread, and goes to bench/RESULTS.md with the machine it ran on. By default the
// harness and both programs share one CPU, so that where the scheduler wakes each of them
// does not enter the figures.
//
//   viewer_vs_less [--reps N] [--out FILE] [--catalogue IMAGE] [--rows R] [--generated-only]
//                  [--unpinned] [--cpu N]
//                  [--keep]   (the documents stay in their temporary directory)
#include <dirent.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/viewer_vs_less_text.h"
#include "document/cp437.h"
#include "document/doc_header.h"
#include "document/line_decoder.h"
#include "tests/harness/pty_terminal.h"

namespace {

using Clock = PtyTerminal::Clock;
namespace fs = std::filesystem;

// An update is over once the terminal has been quiet this long. Times are taken to the last
// byte of the update, so this window is not part of any figure.
constexpr int kQuietMs = 15;
constexpr int kWaitMs = 10000;        // bound on every single wait
constexpr int kFailureGoneMs = 5000;  // the viewer shows a search failure for 1.5 s
constexpr int kPageDowns = 50;
constexpr int kDowns = 200;
constexpr int kJumps = 10;  // End and Home, taking turns
constexpr const char* kLessPath = "/usr/bin/less";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
  if (v.empty()) return -1;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "viewer_vs_less: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) Fail("cannot write " + path);
}

// Runs a program to its end with its output on ours; its exit status.
int Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A first line of output of a command, for the machine description.
std::string FirstLineOf(const std::string& command) {
  std::string line;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    if (std::fgets(buffer, sizeof buffer, p)) line = buffer;
    pclose(p);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// ---- The documents ----

struct Doc {
  std::string label;
  double search_limit = 0;         // search hit and miss at most this x less (0: no target)
  std::string image;               // for the viewer
  std::string text;                // the same lines as a UTF-8 file, for less
  std::vector<std::string> lines;  // decoded, code page 437
  std::string first_probe;         // text on the first screen only
  std::string last_probe;          // text on the last screen only
  std::string hit_word, miss_word;
};

// A line both programs show exactly as stored: printable ASCII, no tab, not a screen-only or
// program line.
bool PlainLine(const std::string& s) {
  if (s.size() < 6 || s.starts_with("-C-") || s.starts_with("[X")) return false;
  for (unsigned char c : s)
    if (c < 32 || c > 126) return false;
  return s.find_first_not_of(' ') != std::string::npos;
}

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, std::min<size_t>(e - b + 1, 60));
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The first line at or after `from` that holds text (1-based), or 0.
int FindLine(const std::vector<std::string>& lines, const std::string& text, bool fold,
             int from = 1) {
  const std::string t = fold ? Lower(text) : text;
  for (int n = from; n <= static_cast<int>(lines.size()); ++n)
    if ((fold ? Lower(lines[n - 1]) : lines[n - 1]).find(t) != std::string::npos) return n;
  return 0;
}

// Probes for the first and last screen and, where not given, a hit word near the end: a
// lower-case word of a plain line in the last tenth that neither program finds earlier
// (the viewer ignores case, less does not).
void ChooseProbes(Doc& d) {
  const int n = static_cast<int>(d.lines.size());
  const int screen = 20;  // fewer than the body rows of the smaller terminal
  for (int i = 1; i <= std::min(n, screen) && d.first_probe.empty(); ++i) {
    const std::string t = Trimmed(d.lines[i - 1]);
    if (PlainLine(d.lines[i - 1]) && FindLine(d.lines, t, false, screen + 1) == 0)
      d.first_probe = t;
  }
  for (int i = n; i > std::max(0, n - screen) && d.last_probe.empty(); --i) {
    const std::string t = Trimmed(d.lines[i - 1]);
    if (PlainLine(d.lines[i - 1]) && FindLine(d.lines, t, false) > n - screen) d.last_probe = t;
  }
  for (int i = n - n / 10; i <= n && d.hit_word.empty(); ++i) {
    const std::string& s = d.lines[i - 1];
    if (!PlainLine(s) || s.size() > 78) continue;
    std::istringstream words(s);
    std::string w;
    while (words >> w && d.hit_word.empty()) {
      const bool lower =
          std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      if (w.size() < 6 || !lower) continue;
      if (FindLine(d.lines, w, true) == i && FindLine(d.lines, w, false) == i) d.hit_word = w;
    }
  }
  if (d.first_probe.empty() || d.last_probe.empty() || d.hit_word.empty())
    Fail(d.label + ": no lines of its own to recognise its first and last screens by");
  if (FindLine(d.lines, d.miss_word, true) != 0) Fail(d.label + ": holds " + d.miss_word);
}

// Every line of an image as the viewer decodes it (attribute codes left out).
std::vector<std::string> DecodedLines(const std::string& image_path) {
  const std::string bytes = ReadFile(image_path);
  Document doc;
  if (!BindDocument(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &doc))
    Fail(image_path + ": not a document image");
  std::vector<std::string> lines;
  for (int n = 1; n <= doc.header().LineCount.get(); ++n)
    lines.emplace_back(GetLineText(doc, static_cast<uint16_t>(n), false).view());
  return lines;
}

// The lines as UTF-8 for less: code page 437 glyphs, a tab kept as a tab.
std::string Utf8Text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    for (unsigned char c : line) {
      if (c == '\t')
        out += '\t';
      else
        AppendUtf8(Cp437ToUnicode(c), &out);
    }
    out += '\n';
  }
  return out;
}

// Generated prose of `lines` lines filled to `budget` stored bytes each.
Doc GeneratedDoc(const std::string& dir, int lines, int budget, const std::string& label) {
  const GeneratedText g = MakeGeneratedText(lines, budget);
  Doc d;
  d.label = label;
  const std::string name = dir + "/generated" + std::to_string(lines);
  const std::string source = name + "_source.txt";
  d.image = name + ".img";
  d.text = name + ".txt";
  WriteFile(source, g.source);
  if (Run({DOCBUILD_PATH, source, "-o", d.image}) != 0) Fail("docbuild failed on " + source);
  // The viewer must decode exactly the lines that less is given.
  d.lines = DecodedLines(d.image);
  if (d.lines != g.lines) Fail("the built image does not decode to the generated lines");
  std::string text;
  for (const std::string& line : g.lines) text += line + "\n";
  WriteFile(d.text, text);
  d.hit_word = g.hit_word;
  d.miss_word = g.miss_word;
  ChooseProbes(d);
  return d;
}

Doc CatalogueDoc(const std::string& image, const std::string& dir) {
  Doc d;
  d.label = "catalogue image";
  d.image = image;
  d.text = dir + "/catalogue.txt";
  d.lines = DecodedLines(image);
  WriteFile(d.text, Utf8Text(d.lines));
  d.miss_word = "quixotic";
  ChooseProbes(d);
  d.label += ", " + std::to_string(d.lines.size()) + " lines";
  return d;
}

// ---- One program in a pseudo-terminal ----

enum class Kind { kViewer, kLess };

struct Samples {
  std::vector<double> ms;
  std::vector<double> bytes;
  std::vector<int> round;  // of each sample
};

// Results of one document at one terminal size, by scenario and program.
using Results = std::map<std::string, std::map<Kind, Samples>>;

constexpr const char* kStartWithHelp = "start, HELP.DOC beside the program on PATH";
// The program's own time on the CPU per key (kernel time of its calls included), from the
// scheduler's account of it: what the wall-clock rows measure without the machine's noise.
constexpr const char* kCpuPgDn = "CPU per PgDn (us)";
constexpr const char* kCpuDown = "CPU per Down (us)";
const std::vector<std::string> kScenarios = {"start to first screen",
                                             kStartWithHelp,
                                             "PgDn",
                                             "Down",
                                             "End",
                                             "Home",
                                             "search, hit near the end",
                                             "search, miss",
                                             "peak resident memory (MB)",
                                             kCpuPgDn,
                                             kCpuDown};

class Session {
 public:
  Session(Kind kind, const Doc& doc, int rows, const std::string& home, int round,
          bool help_on_path = false)
      : kind_(kind),
        doc_(doc),
        rows_(rows),
        home_(home),
        round_(round),
        help_on_path_(help_on_path) {}

  // The first screen only, and quit.
  void StartOnly(Results& results) {
    results_ = &results;
    Begin();
    if (!term_.Send("q") || !term_.WaitForExit(kWaitMs)) Fail(Name() + " did not quit");
  }

  void Run(Results& results) {
    results_ = &results;
    Begin();
    double cpu = CpuMs();
    for (int i = 0; i < kPageDowns; ++i) KeyUpdate("PgDn", "PgDn");
    Record(kCpuPgDn, (CpuMs() - cpu) * 1000 / kPageDowns, 0);
    cpu = CpuMs();
    for (int i = 0; i < kDowns; ++i) KeyUpdate("Down", "Down");
    Record(kCpuDown, (CpuMs() - cpu) * 1000 / kDowns, 0);
    for (int i = 0; i < kJumps; ++i) {
      Navigate("End", "End", doc_.last_probe);
      Navigate("Home", "Home", doc_.first_probe);
    }
    SearchHit();
    Navigate("", "Home", doc_.first_probe);  // both scan the whole text for the miss
    SearchMiss();
    Record("peak resident memory (MB)", PeakResidentKb() / 1024.0, 0);
    if (!term_.Send("q") || !term_.WaitForExit(kWaitMs)) Fail(Name() + " did not quit");
  }

 private:
  std::string Name() const { return kind_ == Kind::kViewer ? "the viewer" : "less"; }

  void Record(const std::string& scenario, double ms, uint64_t bytes) {
    Samples& s = (*results_)[scenario][kind_];
    s.ms.push_back(ms);
    s.bytes.push_back(static_cast<double>(bytes));
    s.round.push_back(round_);
  }

  void Begin() {
    PtyOptions options;
    options.rows = rows_;
    options.cols = 80;
    options.term = "xterm-256color";
    std::vector<std::string> argv;
    if (kind_ == Kind::kViewer) {
      argv = {DOCVIEW_PATH, doc_.image};
      // Installed, the programs and HELP.DOC share a directory on PATH; in the build
      // directory HELP.DOC lies beside docview. Otherwise no HELP.DOC is anywhere, and
      // start-up reads every directory of PATH for one in another case.
      if (help_on_path_) {
        const char* path = getenv("PATH");
        options.env = {"PATH=" + fs::path(DOCVIEW_PATH).parent_path().string() + ":" +
                       (path != nullptr ? path : "")};
      }
    } else {
      argv = {kLessPath, "-S", doc_.text};
      // No preprocessor, key files, options or history from the caller's set-up.
      options.env = {"LESS",         "LESSOPEN",       "LESSCLOSE",        "LESSKEY",
                     "LESSKEYIN",    "LESSKEY_SYSTEM", "LESSKEYIN_SYSTEM", "LESSCHARSET",
                     "LESSCHARDEF",  "LESSSECURE",     "LESSEDIT",         "LESSHISTFILE=-",
                     "HOME=" + home_};
    }
    std::string error;
    const Clock::time_point start = Clock::now();
    if (!term_.Start(argv, options, &error)) Fail(error);
    // The viewer opens a document with sections on its section menu: that is its first
    // screen, and Enter on the first section then shows line 1.
    const char* menu = "Enter to accept";
    auto shown = [&] {
      return term_.screen().Contains(doc_.first_probe) || term_.screen().Contains(menu);
    };
    if (!term_.WaitUntil(shown, kWaitMs) || !term_.WaitQuiet(kQuietMs, kWaitMs))
      Fail(Name() + " did not show its first screen:\n" + term_.screen().Text());
    Record(help_on_path_ ? kStartWithHelp : "start to first screen",
           Ms(term_.last_output_time() - start), term_.bytes_received());
    if (kind_ == Kind::kViewer && term_.screen().Contains(menu)) Type("\r", doc_.first_probe);
  }

  // One key and the update it causes; a key that changes nothing is not a sample.
  void KeyUpdate(const std::string& scenario, const std::string& key) {
    const uint64_t before = term_.bytes_received();
    const Clock::time_point sent = Clock::now();
    if (!term_.SendKey(key) || !term_.WaitQuiet(kQuietMs, kWaitMs))
      Fail(Name() + " stopped answering " + key);
    const uint64_t bytes = term_.bytes_received() - before;
    if (bytes > 0)
      Record(scenario, Ms(term_.last_output_time() - sent), bytes);
    else
      std::fprintf(stderr, "viewer_vs_less: %s wrote nothing for a %s key (left out)\n",
                   Name().c_str(), key.c_str());
  }

  // A key whose update ends with the probe on the screen; untimed when scenario is empty.
  void Navigate(const std::string& scenario, const std::string& key, const std::string& probe) {
    const uint64_t before = term_.bytes_received();
    const Clock::time_point sent = Clock::now();
    // The screen is looked at once the update is over, as for any other key: a look at every
    // piece of output would take the CPU from the program under test (pinned, they share one).
    if (!term_.SendKey(key) || !term_.WaitQuiet(kQuietMs, kWaitMs) ||
        (!term_.screen().Contains(probe) &&
         (!term_.WaitForText(probe, kWaitMs) || !term_.WaitQuiet(kQuietMs, kWaitMs))))
      Fail(Name() + " did not answer " + key + ":\n" + term_.screen().Text());
    if (!scenario.empty())
      Record(scenario, Ms(term_.last_output_time() - sent), term_.bytes_received() - before);
  }

  void Type(const std::string& bytes, const std::string& expect) {
    if (!term_.Send(bytes) || (!expect.empty() && !term_.WaitForText(expect, kWaitMs)) ||
        !term_.WaitQuiet(kQuietMs, kWaitMs))
      Fail(Name() + " did not take \"" + bytes + "\":\n" + term_.screen().Text());
  }

  // Everything up to the key that starts the scan: the viewer's F, text, Enter and the scope
  // question; less's / and text.
  void AskSearch(const std::string& word) {
    if (kind_ == Kind::kViewer) {
      Type("F", "Text to find:");
      Type(word, word);
      Type("\r", "lobal or");
    } else {
      Type("/", "");
      Type(word, "/" + word);
    }
  }

  bool BottomRowHas(const std::string& text) const {
    return term_.screen().RowText(rows_).find(text) != std::string::npos;
  }

  void SearchHit() {
    const std::string& word = doc_.hit_word;
    AskSearch(word);
    const uint64_t before = term_.bytes_received();
    const Clock::time_point sent = Clock::now();
    // The viewer puts the hit line on row 12; less puts it at the top (or lower near the end).
    auto found = [&] {
      if (kind_ == Kind::kViewer)
        return term_.screen().RowText(12).find(word) != std::string::npos &&
               !BottomRowHas(" Searching (");
      for (int r = 1; r < rows_; ++r)
        if (term_.screen().RowText(r).find(word) != std::string::npos) return true;
      return false;
    };
    if (!term_.Send("\r") || !term_.WaitUntil(found, kWaitMs) ||
        !term_.WaitQuiet(kQuietMs, kWaitMs))
      Fail(Name() + " did not find " + word + ":\n" + term_.screen().Text());
    Record("search, hit near the end", Ms(term_.last_output_time() - sent),
           term_.bytes_received() - before);
  }

  // Timed to the output that shows the failure (the scan itself), not the time it is shown.
  void SearchMiss() {
    AskSearch(doc_.miss_word);
    const uint64_t before = term_.bytes_received();
    const Clock::time_point sent = Clock::now();
    const std::string message =
        kind_ == Kind::kViewer ? "search unsuccessful" : "Pattern not found";
    auto failed = [&] { return BottomRowHas(message) && !BottomRowHas(" Searching ("); };
    if (!term_.Send("\r") || !term_.WaitUntil(failed, kWaitMs))
      Fail(Name() + " did not report a miss:\n" + term_.screen().Text());
    Record("search, miss", Ms(term_.last_output_time() - sent), term_.bytes_received() - before);
    if (kind_ == Kind::kViewer) {
      if (!term_.WaitUntil([&] { return !BottomRowHas(message); }, kFailureGoneMs))
        Fail("the viewer kept its failure message");
    } else {
      term_.WaitQuiet(kQuietMs, kWaitMs);
    }
    term_.WaitQuiet(kQuietMs, kWaitMs);
  }

  // The program's time on the CPU so far, in ms (the first field of schedstat, in ns).
  double CpuMs() const {
    std::ifstream schedstat("/proc/" + std::to_string(term_.pid()) + "/schedstat");
    double ns = -1;
    schedstat >> ns;
    return ns / 1e6;
  }

  double PeakResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(term_.pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6);
    return -1;
  }

  Kind kind_;
  const Doc& doc_;
  int rows_;
  std::string home_;
  int round_;
  bool help_on_path_;
  PtyTerminal term_;
  Results* results_ = nullptr;
};

// ---- The report ----

std::string Format(double v, const char* fmt = "%.2f") {
  if (v < 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, fmt, v);
  return buffer;
}

// The viewer/less ratio paired by round: each round's viewer median over its less median
// (means for bytes), then the median of those ratios and their smallest and largest.
struct Ratio {
  double median = -1, low = -1, high = -1;
};

Ratio PairedRatio(const Samples& v, const Samples& l, bool bytes) {
  std::map<int, std::vector<double>> vr, lr;
  for (size_t i = 0; i < v.round.size(); ++i) vr[v.round[i]].push_back(bytes ? v.bytes[i] : v.ms[i]);
  for (size_t i = 0; i < l.round.size(); ++i) lr[l.round[i]].push_back(bytes ? l.bytes[i] : l.ms[i]);
  std::vector<double> ratios;
  for (const auto& [round, values] : vr) {
    auto other = lr.find(round);
    if (other == lr.end()) continue;
    const double a = bytes ? Mean(values) : Median(values);
    const double b = bytes ? Mean(other->second) : Median(other->second);
    if (a >= 0 && b > 0) ratios.push_back(a / b);
  }
  Ratio r;
  if (ratios.empty()) return r;
  r.median = Median(ratios);
  r.low = *std::min_element(ratios.begin(), ratios.end());
  r.high = *std::max_element(ratios.begin(), ratios.end());
  return r;
}

Samples Get(const Results& r, const std::string& scenario, Kind k) {
  auto it = r.find(scenario);
  if (it == r.end()) return {};
  auto s = it->second.find(k);
  return s == it->second.end() ? Samples{} : s->second;
}

Ratio ScenarioRatio(const Results& r, const std::string& scenario, bool bytes = false) {
  return PairedRatio(Get(r, scenario, Kind::kViewer), Get(r, scenario, Kind::kLess), bytes);
}

// A key's round trip through a pseudo-terminal to a process that only writes a byte back
// (cat with the terminal raw): what any program's update costs here at the least, whatever it
// draws. The median of kDowns keys, in milliseconds.
double EchoRoundTripMs(int rows) {
  PtyOptions options;
  options.rows = rows;
  options.cols = 80;
  PtyTerminal term;
  std::string error;
  if (!term.Start({"/bin/sh", "-c", "stty raw -echo && echo ready && exec cat"}, options, &error))
    Fail(error);
  if (!term.WaitForText("ready", kWaitMs) || !term.WaitQuiet(kQuietMs, kWaitMs))
    Fail("cat in a raw terminal did not start:\n" + term.screen().Text());
  std::vector<double> ms;
  for (int i = 0; i < kDowns; ++i) {
    const uint64_t before = term.bytes_received();
    const Clock::time_point sent = Clock::now();
    if (!term.Send("x") || !term.WaitUntil([&] { return term.bytes_received() > before; }, kWaitMs))
      Fail("cat did not answer a key");
    ms.push_back(Ms(term.last_output_time() - sent));
  }
  return Median(ms);
}

std::string Table(const Results& r) {
  std::string out =
      "| scenario | viewer (ms) | less (ms) | viewer/less | spread | viewer bytes/key | less "
      "bytes/key |\n"
      "|---|---:|---:|---:|---:|---:|---:|\n";
  for (const std::string& scenario : kScenarios) {
    if (r.find(scenario) == r.end()) continue;
    const Samples v = Get(r, scenario, Kind::kViewer), l = Get(r, scenario, Kind::kLess);
    const double vm = Median(v.ms), lm = Median(l.ms);
    const Ratio ratio = ScenarioRatio(r, scenario);
    const bool memory = scenario.starts_with("peak");
    const bool no_bytes = memory || scenario.starts_with("CPU");
    std::string name = scenario;
    if (scenario == "PgDn") name += " (x" + std::to_string(kPageDowns) + ", per key)";
    if (scenario == "Down") name += " (x" + std::to_string(kDowns) + ", per key)";
    if (scenario == "End" || scenario == "Home")
      name += " (x" + std::to_string(kJumps) + ", per key)";
    out += "| " + name + " | " + Format(vm) + (memory ? " MB" : "") + " | " + Format(lm) +
           (memory ? " MB" : "") + " | " + Format(ratio.median, "%.3f") + " | " +
           Format(ratio.low, "%.3f") + "-" + Format(ratio.high, "%.3f") + " | " + (no_bytes ? "-" : Format(Mean(v.bytes), "%.0f")) +
           " | " + (no_bytes ? "-" : Format(Mean(l.bytes), "%.0f")) + " |\n";
  }
  return out;
}

// End against the viewer's own PgDn in the same round: End draws a page, as PgDn does.
Ratio EndOverPgDn(const Results& r) {
  return PairedRatio(Get(r, "End", Kind::kViewer), Get(r, "PgDn", Kind::kViewer), false);
}

// Each target of the viewer against less, and whether it holds in these results.
std::string Targets(const Results& r, const Doc& doc) {
  struct Target {
    std::string what;
    double value;  // viewer/less
    double limit;  // the target holds at or below it
  };
  std::vector<Target> targets = {
      {"start to first screen at most 0.85 x less",
       ScenarioRatio(r, "start to first screen").median, 0.85},
      {"start with HELP.DOC on PATH at most 0.85 x less", ScenarioRatio(r, kStartWithHelp).median,
       0.85},
      {"PgDn at most less", ScenarioRatio(r, "PgDn").median, 1.0},
      {"Down at most less", ScenarioRatio(r, "Down").median, 1.0},
      {"bytes of the first screen at most less's",
       ScenarioRatio(r, "start to first screen", true).median, 1.0},
      {"bytes per PgDn at most less's", ScenarioRatio(r, "PgDn", true).median, 1.0},
      {"bytes per Down at most less's", ScenarioRatio(r, "Down", true).median, 1.0},
      {"End at most the viewer's own PgDn (End/PgDn)", EndOverPgDn(r).median, 1.0},
  };
  if (doc.search_limit > 0) {
    const std::string limit = Format(doc.search_limit, "%.2g");
    targets.push_back({"search hit at most " + limit + " x less",
                       ScenarioRatio(r, "search, hit near the end").median, doc.search_limit});
    targets.push_back({"search miss at most " + limit + " x less",
                       ScenarioRatio(r, "search, miss").median, doc.search_limit});
  }
  targets.push_back({"peak resident memory at most 0.85 x less",
                     ScenarioRatio(r, "peak resident memory (MB)").median, 0.85});
  std::string out = "Targets (viewer/less, paired by round):";
  for (const Target& t : targets) {
    if (t.value < 0) continue;
    out += " " + t.what + " " + Format(t.value, "%.3f") + (t.value <= t.limit ? " holds;" : " not met;");
  }
  out.back() = '.';
  return out + "\n";
}

// The floor of a key's update beside the scenarios that come nearest to it.
std::string EchoLine(const Results& r, const std::vector<double>& echo_ms) {
  std::string out = "A key's round trip to a process that writes one byte back (cat, raw "
                    "terminal): median " + Format(Median(echo_ms)) + " ms over the rounds";
  if (r.find("End") != r.end()) {
    const Ratio end = EndOverPgDn(r);
    out += "; the viewer's End over its own PgDn, paired by round: " + Format(end.median, "%.3f") +
           " (" + Format(end.low, "%.3f") + "-" + Format(end.high, "%.3f") + ")";
  }
  return out + ".\n";
}

// What a case-blind look-up that finds nothing costs at the least here: reading each distinct
// directory of PATH once (the same directory through a link counted once), best of five.
std::string PathDirectoryReads() {
  const char* path = getenv("PATH");
  std::string list = path != nullptr ? path : "";
  double best = -1;
  long entries = 0, directories = 0;
  for (int round = 0; round < 5; ++round) {
    std::vector<std::pair<dev_t, ino_t>> seen;
    entries = directories = 0;
    const Clock::time_point start = Clock::now();
    std::stringstream parts(list);
    for (std::string dir; std::getline(parts, dir, ':');) {
      struct stat st {};
      if (dir.empty() || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      if (std::find(seen.begin(), seen.end(), std::pair(st.st_dev, st.st_ino)) != seen.end())
        continue;
      seen.emplace_back(st.st_dev, st.st_ino);
      DIR* d = opendir(dir.c_str());
      if (d == nullptr) continue;
      ++directories;
      while (readdir(d) != nullptr) ++entries;
      closedir(d);
    }
    const double ms = Ms(Clock::now() - start);
    if (best < 0 || ms < best) best = ms;
  }
  return "- PATH: " + std::to_string(directories) + " distinct directories, " +
         std::to_string(entries) + " entries; reading them all once takes " + Format(best) +
         " ms (best of 5)\n";
}

// The first three fields of /proc/loadavg: the load over 1, 5 and 15 minutes.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one.empty() ? "unknown" : one + ", " + five + ", " + fifteen;
}

// Keeps this process, and the programs it starts (which inherit it), on one CPU.
void PinToCpu(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0)
    Fail("cannot pin to CPU " + std::to_string(cpu) + ": " + strerror(errno));
}

std::string Machine() {
  std::string out;
  out += "- uname -a: `" + FirstLineOf("uname -a") + "`\n";
  out += "- nproc: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + "\n";
  std::string cpu;
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (cpu.empty() && std::getline(info, line))
    if (line.starts_with("model name")) cpu = line.substr(line.find(':') + 2);
  out += "- CPU: " + (cpu.empty() ? std::string("unknown") : cpu) + "\n";
  out += "- less: " + FirstLineOf(std::string(kLessPath) + " --version") + "\n";
  out += PathDirectoryReads();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 7;
  std::string out_path = RESULTS_PATH;
  std::string catalogue = CATALOGUE_IMAGE;
  std::vector<int> sizes = {25, 50};
  bool generated_only = false;
  bool keep = false;
  bool pinned = true;
  int cpu = -1;  // the CPU the harness starts on
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--reps" && i + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--out" && i + 1 < argc) {
      out_path = argv[++i];
    } else if (a == "--catalogue" && i + 1 < argc) {
      catalogue = argv[++i];
    } else if (a == "--rows" && i + 1 < argc) {
      sizes = {std::clamp(std::atoi(argv[++i]), 24, 200)};
    } else if (a == "--generated-only") {
      generated_only = true;
    } else if (a == "--keep") {
      keep = true;
    } else if (a == "--unpinned") {
      pinned = false;
    } else if (a == "--cpu" && i + 1 < argc) {
      cpu = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: viewer_vs_less [--reps N] [--out FILE] [--catalogue IMAGE] "
                   "[--rows R] [--generated-only] [--unpinned] [--cpu N] [--keep]\n");
      return 2;
    }
  }
  if (access(kLessPath, X_OK) != 0) Fail(std::string(kLessPath) + " is not there");
  if (pinned) {
    if (cpu < 0) cpu = sched_getcpu();
    PinToCpu(cpu);
  }
  const std::string load_before = LoadAverage();

  char dir_template[] = "/tmp/viewer_vs_less.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) Fail("cannot make a temporary directory");
  const std::string dir = dir_template;

  std::vector<Doc> docs;
  docs.push_back(GeneratedDoc(dir, 4000, 30, "generated prose, 4,000 full lines"));
  docs.back().search_limit = 0.05;
  docs.push_back(GeneratedDoc(dir, kMaxLines, 9, "generated prose, 16,800 lines"));
  docs.back().search_limit = 0.1;
  if (fs::exists(catalogue) && !generated_only)
    docs.push_back(CatalogueDoc(catalogue, dir));
  else if (!generated_only)
    std::fprintf(stderr, "viewer_vs_less: no %s; the catalogue is left out\n", catalogue.c_str());

  std::string report;
  std::vector<double> less_start_ms;  // every round's, of every document and size
  for (const Doc& doc : docs) {
    for (int rows : sizes) {
      Results results;
      std::vector<double> echo_ms;
      for (int rep = 0; rep < reps; ++rep) {
        echo_ms.push_back(EchoRoundTripMs(rows));
        // Side by side: the two programs take turns, so that drifts of the machine hit both
        // in the same round; the ratios are taken round by round.
        for (Kind kind : {Kind::kViewer, Kind::kLess}) {
          Session(kind, doc, rows, dir, rep).Run(results);
          Session(kind, doc, rows, dir, rep, /*help_on_path=*/true).StartOnly(results);
        }
      }
      const Samples less_start = Get(results, "start to first screen", Kind::kLess);
      less_start_ms.insert(less_start_ms.end(), less_start.ms.begin(), less_start.ms.end());
      const std::string section = "### " + doc.label + ", 80x" + std::to_string(rows) +
                                  " (hit word \"" + doc.hit_word + "\", miss word \"" +
                                  doc.miss_word + "\")\n\n" + Table(results) + "\n" +
                                  Targets(results, doc) + "\n" + EchoLine(results, echo_ms) +
                                  "\n";
      std::fputs(section.c_str(), stdout);
      std::fflush(stdout);
      report += section;
    }
  }

  char date[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M %Z", std::localtime(&now));
  std::string md;
  md += "# The viewer and less, side by side\n\n";
  md +=
      "Run: `cmake --build build -j && ./build/bench/viewer_vs_less` (writes this file; "
      "`--reps N` runs N rounds, 7 by default). `bench/run_comparison.sh` "
      "does the same and then appends the in-process figures of `viewer_bench`, "
      "`document_bench` and `terminal_bench`.\n\n";
  md += "Measured " + std::string(date) + " on:\n\n" + Machine();
  md += "- the machine's speed, as less's own start to its first screen: median " +
        Format(Median(less_start_ms), "%.3f") + " ms over every round below\n";
  md += "- load average (1, 5, 15 minutes) before: " + load_before + "; after: " + LoadAverage() +
        "\n";
  md += pinned ? "- pinned: the harness, the viewer and less all on CPU " + std::to_string(cpu) +
                     " (sched_setaffinity; `--unpinned` lets the scheduler place them)\n\n"
               : "- unpinned: the scheduler places the harness and the programs\n\n";
  md += "Each document and terminal size (TERM=xterm-256color) ran " + std::to_string(reps) +
        " rounds, each the viewer and then less. The ratio viewer/less is paired by round: "
        "each round's viewer median over its less median (for bytes, over the means), then "
        "the median of those ratios; the spread is the smallest and the largest of them. "
        "Other figures are medians in milliseconds, from the key written (or the program started) "
        "to the last byte of its update; an update counts as over after " +
        std::to_string(kQuietMs) +
        " ms without output, and that quiet window is not included. Bytes are the mean "
        "bytes written per key (for the other rows, per update). A search is timed from "
        "the Enter that starts it; a miss until the failure message is on the screen (the "
        "viewer's 1.5 s display of it excluded). End and Home take turns " +
        std::to_string(kJumps) + " times. The viewer opens the catalogue on its "
        "section menu: that is its first screen there. \"start to first screen\" has no HELP.DOC "
        "anywhere on PATH; \"start, HELP.DOC beside the program on PATH\" puts the build "
        "directory (where HELP.DOC lies beside docview) first on PATH, as an installed viewer "
        "finds it (the viewer looks for it at the first F1, so the two differ only by chance). "
        "Peak "
        "resident memory is VmHWM just before "
        "quitting. less runs as `less -S FILE` with LESS, LESSOPEN and the other LESS* "
        "variables cleared and no history file; its text file holds the lines the viewer "
        "decodes from the image.\n\n";
  md +=
      "What stands between the viewer and the targets that are not met, where one is not: "
      "(1) Bytes of a first screen: the viewer's screen has two bars of 80 cells in their own "
      "colours that less does not draw (its prompt is the file name on the last row), about "
      "160 bytes, and the generated texts' highlighted words, a foreground colour set there "
      "and back (10 bytes a word) that less, showing the same lines as plain text, does not "
      "write; PgDn carries the highlights and the bottom bar's line number. (2) End is held to "
      "the viewer's own PgDn (End/PgDn, paired by round, under each table): both draw the page "
      "anew at its new first line, found at once (the line count and the line index are in the "
      "image); End changes every row where PgDn keeps one, and End and Home take turns, so "
      "each is a whole new screen. "
      "(3) Start-up reads no directory before the first screen (HELP.DOC is looked up at the "
      "first F1); the rest of it is the terminal's set-up, the image check and the first "
      "screen, against less's own start (the machine section). (4) PgDn and Down against less "
      "are near 1.0 and within the spread: even on one CPU the other work of a loaded machine "
      "moves times by tens of per cent from round to round; the CPU rows give each program's "
      "own time on the processor per key. (5) Searches: the session's first search decodes "
      "and folds the whole manuscript once, as its prompt opens, into a text kept for the "
      "session; the hit (the first search here) and the miss (the second) then scan that text "
      "(viewer_bench below: a repeat miss over 16,800 lines, and the first search that makes "
      "the text); what remains of their time is the key's round trip, the notice that the "
      "first poll of the keyboard presents and the page or the message. (6) Peak resident "
      "memory: the text kept for searching is the decoded manuscript's size (some 200 KB of "
      "the 4,000-line text, 260 KB of the 16,800 lines), beside about 1.6 MB of the static "
      "program's own pages.\n\n";
  md += report;
  WriteFile(out_path, md);
  std::printf("written to %s\n", out_path.c_str());
  if (keep) {
    std::printf("documents kept in %s\n", dir.c_str());
  } else {
    fs::remove_all(dir);
  }
  return 0;
}
