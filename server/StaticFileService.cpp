#include "server/StaticFileService.h"

#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include "server/ContentFolder.h"
#include "server/ErrorCode.h"
#include "server/Router.h"
#include "server/ServerLog.h"

namespace server {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

const char* ContentType(const std::filesystem::path& file)
{
  const std::string extension = file.extension().string();
  if (extension == ".zip")
    return "application/zip";
  if (extension == ".xml")
    return "application/xml";
  if (extension == ".png")
    return "image/png";
  if (extension == ".jpg" || extension == ".jpeg")
    return "image/jpeg";
  if (extension == ".manifest" || extension.empty())
    return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

void Stream(const std::filesystem::path& file, httplib::Response& response)
{
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!*in || error) {
    response.status = 404;
    return;
  }
  response.set_content_provider(static_cast<std::size_t>(size), ContentType(file),
                                [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  std::vector<char> buffer(std::min(length, kChunkBytes));
                                  in->seekg(static_cast<std::streamoff>(offset));
                                  in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                  const auto got = in->gcount();
                                  if (got <= 0) {
                                    // The file shrank under us (a publication in progress): end the transfer.
                                    return false;
                                  }
                                  sink.write(buffer.data(), static_cast<std::size_t>(got));
                                  return true;
                                });
}

}  // namespace

void StaticFileService::Register(Router& router)
{
  router.AddPrefix(
      kPrefix, [this](const std::string& path, const httplib::Request&, httplib::Response& response) {
        const std::string_view relative = std::string_view(path).substr(std::string_view(kPrefix).size());
        const auto file = content_.Find(relative);
        if (!file) {
          ServerLog::Info("GET " + path + ": no such content file");
          response.status = 404;
          response.set_content(Router::ToText(Router::Refusal(static_cast<int>(ErrorCode::kUnknownPage),
                                                              "This file does not exist.")),
                               "application/json; charset=utf-8");
          return;
        }
        Stream(*file, response);
      });
}

}  // namespace server
