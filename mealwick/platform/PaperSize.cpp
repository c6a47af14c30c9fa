#include "platform/PaperSize.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace PaperSize {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// A CUPS server that does not answer within this time has no say.
constexpr int kCupsWaitMs = 3000;

struct Named {
  const char* name;
  const char* shown;
  double width;  // mm
  double height;
};

constexpr Named kNamed[] = {
  {"a4", "A4", 210, 297},           {"letter", "Letter", 215.9, 279.4},
  {"legal", "Legal", 215.9, 355.6}, {"a5", "A5", 148, 210},
  {"a3", "A3", 297, 420},           {"executive", "Executive", 184.15, 266.7},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Number(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && ptr == end && value > 0;
}

// WIDTHxHEIGHT followed by a unit: mm, cm, in or pt.
bool ParseDimensions(std::string_view text, Size& size) {
  double perUnit = 0;
  std::string_view unit = text.size() >= 2 ? text.substr(text.size() - 2) : std::string_view{};
  if (unit == "mm") perUnit = kPointsPerMm;
  else if (unit == "cm") perUnit = 10 * kPointsPerMm;
  else if (unit == "in") perUnit = 72;
  else if (unit == "pt") perUnit = 1;
  else return false;
  text.remove_suffix(2);
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  double w = 0, h = 0;
  if (!Number(text.substr(0, x), w) || !Number(text.substr(x + 1), h)) return false;
  // Sizes beyond a metre are typing errors, not paper.
  if (w * perUnit > 2835 || h * perUnit > 2835 || w * perUnit < 72 || h * perUnit < 72) return false;
  size.width = w * perUnit;
  size.height = h * perUnit;
  size.name = std::string(text) + std::string(unit);
  return true;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// What a program writes to its standard output, within a short time; empty
// when it cannot be started, fails, or takes too long.
std::string OutputOf(const char* const argv[]) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  const std::int64_t deadline = NowMs() + kCupsWaitMs;
  bool late = false;
  for (;;) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) {
      late = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  if (late) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

// The default media of the default CUPS destination: a media or PageSize
// option set for it (lpoptions), else the default of its PageSize choices.
bool CupsMedia(Size& size) {
  const char* options[] = {"lpoptions", nullptr};
  std::istringstream words(OutputOf(options));
  std::string word;
  while (words >> word) {
    for (std::string_view key : {"media=", "PageSize="}) {
      if (word.rfind(key, 0) != 0) continue;
      std::string value = word.substr(key.size());
      // media may list several values (media=A4,tray-1): the first
      // one that names a paper counts.
      std::istringstream parts(value);
      std::string part;
      while (std::getline(parts, part, ','))
        if (Parse(part, size)) return true;
    }
  }
  const char* choices[] = {"lpoptions", "-l", nullptr};
  std::istringstream lines(OutputOf(choices));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("PageSize/", 0) != 0 && line.rfind("media/", 0) != 0) continue;
    std::istringstream values(line.substr(line.find(':') + 1));
    while (values >> word)
      if (word.size() > 1 && word[0] == '*') return Parse(word.substr(1), size);
  }
  return false;
}

// The system's paper, as libpaper keeps it: one name, comments after '#'.
bool SystemPaper(Size& size) {
  const char* conf = std::getenv("PAPERCONF");
  std::ifstream in(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize");
  std::string line;
  while (std::getline(in, line)) {
    const std::string name = Trim(line.substr(0, line.find('#')));
    if (!name.empty()) return Parse(name, size);
  }
  return false;
}

}  // namespace

Size A4() { return Size{210 * kPointsPerMm, 297 * kPointsPerMm, "A4"}; }

bool Parse(std::string_view text, Size& size) {
  std::string name = Lower(Trim(text));
  // CUPS's names: "iso_a4_210x297mm", "na_letter_8.5x11in": the size at
  // the end tells.
  const std::size_t underscore = name.rfind('_');
  if (underscore != std::string::npos) {
    Size parsed;
    if (!ParseDimensions(std::string_view(name).substr(underscore + 1), parsed)) return false;
    parsed.name = name;
    for (const Named& n : kNamed)
      if (name.find(std::string("_") + n.name + "_") != std::string::npos) parsed.name = n.shown;
    size = parsed;
    return true;
  }
  if (name.rfind("custom.", 0) == 0) name.erase(0, 7);
  for (const Named& n : kNamed) {
    if (name == n.name) {
      size = Size{n.width * kPointsPerMm, n.height * kPointsPerMm, n.shown};
      return true;
    }
  }
  return ParseDimensions(name, size);
}

bool Resolve(Size& size, std::string& error) {
  const char* setting = std::getenv("MEALWICK_PAPER");
  if (setting != nullptr && *setting != '\0') {
    if (Parse(setting, size)) return true;
    error = "MEALWICK_PAPER=" + std::string(setting) + " names no paper (a4, letter, legal, WxHmm).";
    return false;
  }
  if (CupsMedia(size) || SystemPaper(size)) return true;
  size = A4();
  return true;
}

}  // namespace PaperSize
