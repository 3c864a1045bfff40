#include "server/ServerFixture.h"

#include "server/Crypto.h"
#include "server/Database.h"
#include "server/PostgresCluster.h"
#include "server/ServerLog.h"
#include "server/Statement.h"

namespace lumo::test {

ServerFixture::ServerFixture() : key_(server::Crypto::RandomHex(16))
{
  config_.dataDir = folder_ / "data";
  config_.contentDir = folder_ / "content";
  config_.sdkKey = key_;
  config_.passwordCost = server::Crypto::PasswordCost::Minimum;
  // Tests that are not about slowing down password guessing try wrong passwords freely.
  config_.loginDelayMillis = 0;
  std::filesystem::create_directories(config_.contentDir);
  if (GetParam() == TestStore::kPostgres) {
    if (PostgresCluster* cluster = PostgresCluster::Shared(skipReason_)) {
      config_.databaseUrl = cluster->NewDatabase();
    }
  }
  server::ServerLog::SetStandardError(false);
  listener_ = server::ServerLog::AddListener([this](server::ServerLog::Level, const std::string& line) {
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
  });
}

ServerFixture::~ServerFixture()
{
  client_.reset();
  server_.reset();
  server::ServerLog::RemoveListener(listener_);
  server::ServerLog::SetStandardError(true);
}

void ServerFixture::SetUp()
{
  if (!skipReason_.empty()) {
    GTEST_SKIP() << skipReason_;
  }
}

void ServerFixture::Start()
{
  server_ = std::make_unique<server::Server>(config_);
  server_->Start();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
  client_->set_connection_timeout(5);
  client_->set_read_timeout(30);
}

nlohmann::json ServerFixture::Post(const std::string& path, const Fields& fields)
{
  httplib::Params params(fields.begin(), fields.end());
  const auto result = client_->Post(path.c_str(), params);
  if (!result) {
    ADD_FAILURE() << "no reply from " << path;
    return {};
  }
  const auto reply = nlohmann::json::parse(result->body, nullptr, false);
  EXPECT_FALSE(reply.is_discarded()) << path << " answered: " << result->body;
  return reply;
}

httplib::Result ServerFixture::Get(const std::string& path)
{
  return client_->Get(path.c_str());
}

Fields ServerFixture::Sdk(const Fields& own, const std::string& device) const
{
  Fields fields = own;
  fields.emplace("tKey", key_);
  fields.emplace("tLanguageEnum", "1");
  fields.emplace("tChannel", "1");
  fields.emplace("tDeviceId", device);
  fields.emplace("tVersionId", "1.9.0");
  fields.emplace("tPacketName", "com.marlow.pql");
  fields.emplace("tSystemPlat", "2");
  fields.emplace("tDeviceMode", "desktop");
  fields.emplace("tOperatingSystem", "Linux");
  fields.emplace("tGraphicsDeviceName", "none");
  return fields;
}

void ServerFixture::Publish(int number, const std::string& tableId)
{
  WriteFile(ContentDir() / std::to_string(number) / "Android" / "Version",
            "pet," + std::to_string(100 + number % 100) + "," + std::to_string(number) + ",0");
  WriteFile(ContentDir() / "XML" / "Version", tableId + "\n");
}

std::vector<std::string> ServerFixture::LogLines()
{
  std::lock_guard lock(logMutex_);
  return log_;
}


std::string ServerFixture::StoredBytes()
{
  if (config_.databaseUrl.empty()) {
    std::string bytes;
    for (const char* file : {"lumo.sqlite", "lumo.sqlite-wal", "lumo.sqlite-shm"}) {
      if (std::filesystem::exists(config_.dataDir / file)) {
        bytes += ReadFile(config_.dataDir / file);
      }
    }
    return bytes;
  }
  std::string rows;
  for (const std::string& table : StoreRows("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                            "'public' ORDER BY table_name")) {
    rows += PostgresCluster::Query(config_.databaseUrl, "SELECT CAST(t AS TEXT) FROM " + table + " t");
  }
  return rows;
}

std::vector<std::string> ServerFixture::StoreRows(const std::string& sql)
{
  server::Statement statement(server_->GetDatabase(), sql);
  std::vector<std::string> rows;
  while (statement.Step()) {
    rows.push_back(statement.Text(0));
  }
  return rows;
}

}  // namespace lumo::test
