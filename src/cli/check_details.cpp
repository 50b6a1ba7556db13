/*
 * Renders a finished check as one JSON line or as terminal lines. CheckJson reads the per-letter
 * points from the global TaskScores, so it describes only the evaluation that filled them last.
 * DetailLines groups, per letter, the missing reference lines with the unmatched candidate lines
 * that start with that letter, then lists the unmatched lines of no task letter. Every line from
 * the result files passes through CentralEuropeanToUtf8 before output.
 */
#include "cli/check_details.h"

#include <nlohmann/json.hpp>

#include "common/codepage.h"

namespace {

using Json = nlohmann::ordered_json;

// Converts each Windows-1250 line to UTF-8, keeping order; an empty input gives an empty JSON
// array, not null.
Json Utf8Lines(const std::vector<std::string>& lines) {
  Json list = Json::array();
  for (const std::string& line : lines) list.push_back(CentralEuropeanToUtf8(line));
  return list;
}

bool IsTaskLetter(char c) { return c >= 'a' && c <= LastTask; }

}  // namespace

std::string CheckJson(const TCheckFacts& facts) {
  const TRunFacts& run = facts.Run;
  Json json;
  json["program"] = facts.Program;
  json["test"] = facts.TestNumber;
  json["outcome"] = OutcomeName(run.Outcome);
  // exit_code and signal are null unless the outcome is the one they describe, so a script never
  // sees both set.
  json["exit_code"] = run.Outcome == TRunOutcome::Exited ? Json(run.ExitCode) : Json(nullptr);
  json["signal"] = run.Outcome == TRunOutcome::Signaled ? Json(run.Signal) : Json(nullptr);
  json["wall_ms"] = double(run.WallUs) / 1000;
  json["cpu_ms"] = double(run.CpuUs) / 1000;
  json["peak_kib"] = run.PeakKiB;
  const char* const scored[] = {"name", "earned", "max", "percent", "penalty", "tasks", "unmatched", "unmatched_count"};
  // Without a detail the score keys are still written as null, so the object always has the same
  // keys.
  if (facts.Detail == nullptr) {
    for (const char* key : scored) json[key] = nullptr;
  } else {
    const TScoreDetail& detail = *facts.Detail;
    json["name"] = CentralEuropeanToUtf8(detail.Score.Name);
    json["earned"] = detail.Score.TotalEarned;
    json["max"] = detail.Score.TotalMax;
    json["percent"] = double(detail.Score.Percentage);
    json["penalty"] = detail.Score.Penalty;
    Json tasks = Json::object();
    for (char letter = 'a'; letter <= LastTask; ++letter) {
      const TTaskScore& task = TaskScore(letter);
      tasks[std::string(1, letter)] = {{"earned", task.Earned},
                                       {"max", task.MaxPoints},
                                       {"missing", Utf8Lines(detail.Missing[letter - 'a'])}};
    }
    json["tasks"] = tasks;
    json["unmatched"] = Utf8Lines(detail.Unmatched);
    json["unmatched_count"] = detail.UnmatchedCount;
  }
  // A program name that is no UTF-8 keeps what it can; the files' lines are converted above.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> DetailLines(const TScoreDetail& detail) {
  std::vector<std::string> lines;
  auto addUnmatched = [&](bool (*belongs)(const std::string&, char), char letter) {
    for (const std::string& line : detail.Unmatched)
      if (belongs(line, letter)) lines.push_back("  + " + CentralEuropeanToUtf8(line));
  };
  auto ofLetter = [](const std::string& line, char letter) { return !line.empty() && line[0] == letter; };
  auto ofNoLetter = [](const std::string& line, char) { return line.empty() || !IsTaskLetter(line[0]); };
  for (char letter = 'a'; letter <= LastTask; ++letter) {
    const std::vector<std::string>& missing = detail.Missing[letter - 'a'];
    bool anyUnmatched = false;
    for (const std::string& line : detail.Unmatched) anyUnmatched = anyUnmatched || ofLetter(line, letter);
    // A letter is left out only when it has neither missing reference lines nor listed unmatched
    // lines.
    if (missing.empty() && !anyUnmatched) continue;
    const TTaskScore& task = TaskScore(letter);
    lines.push_back(std::string(1, letter) + ") stratené body: " + std::to_string(task.MaxPoints - task.Earned));
    for (const std::string& line : missing) lines.push_back("  - " + CentralEuropeanToUtf8(line));
    addUnmatched(ofLetter, letter);
  }
  bool anyOther = false;
  for (const std::string& line : detail.Unmatched) anyOther = anyOther || ofNoLetter(line, 0);
  if (anyOther) {
    lines.push_back("riadky bez písmena úlohy:");
    addUnmatched(ofNoLetter, 0);
  }
  // Only the first kUnmatchedListed unmatched lines are held, so the rest are reported as a count;
  // 1200 counted and 1000 listed gives 200.
  int64_t unlisted = detail.UnmatchedCount - int64_t(detail.Unmatched.size());
  if (unlisted > 0) lines.push_back("ďalšie nezhodné riadky (nevypísané): " + std::to_string(unlisted));
  // The legend goes first, and only when some other line was added.
  if (!lines.empty()) lines.insert(lines.begin(), "- chýba v Kraj.out, + nezhoduje sa so žiadnym správnym riadkom");
  return lines;
}
