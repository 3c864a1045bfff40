#include "game/content/DownloadData.h"

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"

namespace {

std::string Base(bool online)
{
  if (online) {
    return DownloadData::DownServer;
  }
  return engine::Services::GetFolders().PackagedAssets().string() + "/";
}

std::string ListPath(int version, const char* list)
{
  return DownloadData::DownServer + std::to_string(version) + "/" +
         std::string(DownloadData::PlatformName()) + "/" + list;
}

}  // namespace

void DownloadData::SetDownServer(std::string url)
{
  // "scheme://user:password@host/...": the part before "@" in the authority is a credential.
  const std::size_t scheme = url.find("://");
  const std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t hostEnd = url.find('/', authority);
  const std::size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
  if (at != std::string::npos && at > authority) {
    const std::string user = url.substr(authority, at - authority);
    base::Log::AddSecret(user);
    if (const std::size_t colon = user.find(':'); colon != std::string::npos && colon + 1 < user.size()) {
      base::Log::AddSecret(user.substr(colon + 1));
    }
  }
  if (!url.empty() && url.back() != '/') {
    url += '/';
  }
  DownServer = std::move(url);
}

void DownloadData::ApplySettings(const engine::BuildSettings& settings)
{
  if (DownServer.empty() && settings.Has(kDownServerSetting)) {
    SetDownServer(settings.GetString(kDownServerSetting));
  }
}

std::string_view DownloadData::PlatformName(PlatformType platform)
{
  switch (platform) {
    case PlatformType::Android:
      return "Android";
    case PlatformType::IOS:
      return "IOS";
    case PlatformType::PC:
      return "PC";
  }
  return "Android";
}

std::string DownloadData::GetDownPath(std::string_view name, bool online, std::string_view version)
{
  std::string path = Base(online);
  if (!version.empty()) {
    path += std::string(version) + "/";
  }
  return path + std::string(PlatformName()) + "/" + base::ToLowerAscii(name) + PACKAGE;
}

std::string DownloadData::GetXmlPath(std::string_view name, bool online)
{
  return Base(online) + "XML/" + std::string(name) + XML;
}

std::string DownloadData::GetVersionLogPath(int version)
{
  return ListPath(version, VERSION);
}

std::string DownloadData::GetUpdateLogPath(int version)
{
  return ListPath(version, UPDATE);
}
