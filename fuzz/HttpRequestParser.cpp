// Every byte a client sends reaches the request parser: for any bytes, fed whole or in
// pieces, it must end in a complete request within its limits, a refusal with a status it
// documents, or a wait for more; never a crash or a body over the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "server/StaticFileService.h"
#include "server/http/HttpRequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using server::HttpRequestParser;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HttpRequestParser::Limits limits;
  limits.maxHeaderBytes = 2048;
  limits.maxBodyBytes = 512;
  const std::size_t piece = size == 0 ? 1 : static_cast<std::size_t>(data[0] % 7) + 1;
  HttpRequestParser parser(limits);
  static const std::set<int> kStatuses = {400, 405, 411, 413, 431, 505};
  for (std::size_t at = 0; at < text.size(); at += piece) {
    parser.Feed(text.substr(at, piece));
    while (parser.GetState() == HttpRequestParser::State::kComplete) {
      const auto request = parser.Take();
      if (request.body.size() > limits.maxBodyBytes || request.target.empty() || request.target[0] != '/') {
        std::abort();
      }
    }
    if (parser.GetState() == HttpRequestParser::State::kFailed) {
      if (kStatuses.count(parser.FailureStatus()) == 0) {
        std::abort();
      }
      break;
    }
  }
  // The Range header reader: any range it grants lies inside the file.
  for (const std::uint64_t fileSize : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1000}}) {
    bool satisfiable = true;
    if (const auto range = server::StaticFileService::ParseRange(text, fileSize, satisfiable)) {
      if (range->length == 0 || range->offset + range->length > fileSize) {
        std::abort();
      }
    }
  }
  HttpRequestParser::PercentDecode(text, true);
  return 0;
}
