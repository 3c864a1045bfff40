#pragma once
// A back end started in-process on a free loopback port, on a temporary data and content
// folder, with a random SDK key and cheap password hashing; an HTTP client to it; and the
// server's log captured (kept off standard error). Sdk() builds an SDK page's form with
// the ten common fields. The store is the test's parameter (TestStore.h): SQLite in the data
// folder, or a fresh database of the process's PostgreSQL cluster; a fixture that overrides
// SetUp calls ServerFixture::SetUp first and stops when the test IsSkipped() (no PostgreSQL
// installed).
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/ErrorCode.h"
#include "server/Server.h"
#include "server/TestStore.h"
#include "support/TestSupport.h"

namespace lumo::test {

using Fields = std::map<std::string, std::string>;

// The number a reply carries for a refusal.
inline int Code(server::ErrorCode code)
{
  return static_cast<int>(code);
}

class ServerFixture : public ::testing::TestWithParam<TestStore> {
protected:
  ServerFixture();
  ~ServerFixture() override;

  void SetUp() override;

  // Starts the server (tests may publish content or change Config() first).
  void Start();
  server::ServerConfig& Config() { return config_; }
  server::Server& Backend() { return *server_; }
  const std::string& Key() const { return key_; }
  const TempDir& Folder() const { return folder_; }
  std::filesystem::path ContentDir() const { return folder_ / "content"; }

  // POSTs the fields as a urlencoded form; the reply's JSON (fails the test on non-JSON).
  nlohmann::json Post(const std::string& path, const Fields& fields);
  httplib::Result Get(const std::string& path);
  // The SDK's common fields (tKey = the server's key, tDeviceId = `device`) plus `own`.
  Fields Sdk(const Fields& own, const std::string& device = "device-1") const;

  // Publishes version `number` for Android with a one-entry list, and the table id.
  void Publish(int number, const std::string& tableId);
  std::vector<std::string> LogLines();
  // What the store holds: the SQLite file's bytes, or every row of every table as text.
  std::string StoredBytes();
  // Runs `sql` on the back end's own store (after Start); the first column of each row.
  std::vector<std::string> StoreRows(const std::string& sql);

private:
  TempDir folder_;
  std::string key_;
  server::ServerConfig config_;
  std::unique_ptr<server::Server> server_;
  std::unique_ptr<httplib::Client> client_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
  int listener_ = 0;
  std::string skipReason_;
};

}  // namespace lumo::test
