/*
 * Expands each secret into the spellings it can take and searches texts for them byte by byte.
 * Secrets have to be added first, since a scan looks only for what the list holds at that moment.
 * A folder scan walks down to each regular file, reads it whole and hands its content to the text
 * scan, where the matching happens. Findings carry a label and a place, so the description has no
 * value it could print.
 */
#include "SecretScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "support/TestSupport.h"

namespace lumo::test {
namespace {

std::string PercentEscaped(std::string_view value)
{
  std::string out;
  for (const char c : value) {
    // isalnum is undefined for a negative char, which a byte of UTF-8 text can be; the cast also
    // keeps the hex output at two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string JsonEscaped(std::string_view value)
{
  std::string out;
  for (const char c : value) {
    if (c == '"' || c == '\\' || c == '/') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

}  // namespace

void SecretScan::Add(std::string label, std::string_view value)
{
  if (value.empty()) {
    return;
  }
  if (value.size() < kMinimumLength) {
    throw std::invalid_argument("the secret \"" + label + "\" is too short to be looked for");
  }
  Secret secret{std::move(label), {std::string(value)}};
  // Only distinct forms are kept: "abc123" reads the same in all three and is stored once, while
  // "a b/c&d" is stored three times.
  for (std::string form : {PercentEscaped(value), JsonEscaped(value)}) {
    if (std::find(secret.forms.begin(), secret.forms.end(), form) == secret.forms.end()) {
      secret.forms.push_back(std::move(form));
    }
  }
  secrets_.push_back(std::move(secret));
}

std::vector<SecretScan::Finding> SecretScan::ScanText(std::string_view name, std::string_view text) const
{
  std::vector<Finding> findings;
  for (const Secret& secret : secrets_) {
    for (const std::string& form : secret.forms) {
      if (text.find(form) != std::string_view::npos) {
        findings.push_back({std::string(name), secret.label});
        // One finding per secret and text, however many forms match.
        break;
      }
    }
  }
  return findings;
}

std::vector<SecretScan::Finding> SecretScan::ScanFile(const std::filesystem::path& file) const
{
  return ScanText(file.string(), ReadFile(file));
}

std::vector<SecretScan::Finding> SecretScan::ScanFolder(const std::filesystem::path& folder) const
{
  std::vector<Finding> findings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    for (Finding& finding : ScanFile(entry.path())) {
      findings.push_back(std::move(finding));
    }
  }
  return findings;
}

std::string SecretScan::Describe(const std::vector<Finding>& findings)
{
  std::string text;
  for (const Finding& finding : findings) {
    text += "the " + finding.label + " in the clear in " + finding.where + "\n";
  }
  return text;
}

}  // namespace lumo::test
