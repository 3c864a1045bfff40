// The log file: the owner's only, rotated by size, and every line escaped so that outside
// text (a request path with a NUL or a line break) cannot forge or hide lines.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "server/ServerFixture.h"
#include "server/ServerLog.h"
#include "support/TestSupport.h"

namespace lumo::test {
namespace {

TEST(ServerLogTest, EscapesControlBytesInvalidUtf8AndBackslashes)
{
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"GET /a", "GET /a"},
      {std::string("GET /a\0b", 8), "GET /a\\x00b"},
      {"GET /a\r\n[error] forged", "GET /a\\x0d\\x0a[error] forged"},
      {"a\\x00", "a\\\\x00"},                       // a literal backslash cannot pass for an escape
      {"\xE5\xB0\x8F\xE7\x8B\x97", "\xE5\xB0\x8F\xE7\x8B\x97"},  // well-formed UTF-8 stays
      {"\xC2\x85", "\\xc2\\x85"},                   // a C1 control
      {"\xC0\xAF", "\\xc0\\xaf"},                   // an overlong '/'
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\x1b[31m", "\\x1b[31m"},                    // a terminal escape
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server::ServerLog::Escape(c.text), c.written) << c.written;
  }
}

TEST(ServerLogTest, TheFileIsTheOwnersOnlyAndRotatesBySize)
{
  TempDir folder;
  const auto file = folder / "server.log";
  WriteFile(file, "from before\n");
  ::chmod(file.c_str(), 0644);
  server::ServerLog::SetStandardError(false);
  server::ServerLog::SetFile(file, 4096);
  const std::string line(100, 'x');
  for (int i = 0; i < 200; ++i) {
    server::ServerLog::Info(line);
  }
  server::ServerLog::SetFile({});
  server::ServerLog::SetStandardError(true);

  for (const auto& kept : {file, folder / "server.log.1", folder / "server.log.2", folder / "server.log.3"}) {
    ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
    EXPECT_LE(std::filesystem::file_size(kept), 4096u) << kept;
    const auto mode = std::filesystem::status(kept).permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << kept;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "server.log.4")) << "only three old files are kept";
}

class ServerLogRequestTest : public ServerFixture {};

TEST_P(ServerLogRequestTest, ARequestPathIsLoggedEscaped)
{
  Config().logToFile = true;
  Start();
  Get("/no%00such%0d%0a[error]page");
  Backend().Stop();
  const std::string log = ReadFile(Config().dataDir / "server.log");
  EXPECT_EQ(log.find(std::string(1, '\0')), std::string::npos);
  EXPECT_EQ(log.find("\n[error]page"), std::string::npos) << log;
  EXPECT_NE(log.find("no\\x00such\\x0d\\x0a[error]page"), std::string::npos) << log;
}

LUMO_ON_EVERY_STORE(ServerLogRequestTest);

}  // namespace
}  // namespace lumo::test
