/*
 * Keeps the SDK's records per role in SQL tables, one prepared statement per query. Most methods
 * bind the role key to the first placeholders and rely on upserts, so a first report and a
 * repeated one take the same path. Where a result depends on several statements, they run inside
 * one database transaction. LevelUp is the exception in how it finds its rows: it goes by game
 * user id and by the sessions on a device, and it needs EnterRole to have stored the role earlier.
 */
#include "server/SdkRecordStore.h"

#include <chrono>

#include "server/Crypto.h"
#include "server/Database.h"
#include "server/RequestError.h"
#include "server/Statement.h"

namespace server {

namespace {

// Whole seconds since the Unix epoch. LevelUp compares this with sdk_sessions.expires, so both
// must stay in the same unit.
std::int64_t Now()
{
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Fills placeholders 1 to 3, so the SQL of every caller must name account, user and server first
// and in that order.
void BindRole(Statement& statement, const SdkRecordStore::RoleKey& role)
{
  statement.Bind(1, role.accountId).Bind(2, role.userId).Bind(3, role.serverId);
}

}  // namespace

SdkRecordStore::Share SdkRecordStore::ShareOf(const RoleKey& role)
{
  Statement find(
      database_,
      "SELECT share_num, rewarded FROM sdk_fb_shares WHERE account_id = ? AND user_id = ? AND server_id = ?");
  BindRole(find, role);
  // A role that never shared has no row and gets the defaults: count 0, not rewarded.
  if (!find.Step()) {
    return {};
  }
  return {find.Int(0), find.Int(1) != 0, false};
}

SdkRecordStore::Share SdkRecordStore::RecordShare(const RoleKey& role)
{
  Share share;
  database_.Transaction([&] {
    // Read in the same transaction as the upsert, since the upsert sets rewarded to 1 and the
    // earlier value would be lost.
    const Share before = ShareOf(role);
    Statement upsert(
        database_,
        "INSERT INTO sdk_fb_shares (account_id, user_id, server_id, share_num, rewarded) VALUES (?, ?, ?, 1, "
        "1) "
        "ON CONFLICT (account_id, user_id, server_id) DO UPDATE SET share_num = sdk_fb_shares.share_num + 1, "
        "rewarded = 1");
    BindRole(upsert, role);
    upsert.Run();
    // Worked out from the earlier row without a second query. With no row this gives count 1 and
    // newly rewarded; the next share gives count 2 and not newly rewarded.
    share = {before.count + 1, true, !before.rewarded};
  });
  return share;
}

std::int64_t SdkRecordStore::InviteCount(const RoleKey& role)
{
  Statement count(
      database_,
      "SELECT COUNT(*) FROM sdk_fb_invites WHERE account_id = ? AND user_id = ? AND server_id = ?");
  BindRole(count, role);
  // COUNT(*) without grouping yields one row even when nothing matches, so the result of Step
  // needs no test.
  count.Step();
  return count.Int(0);
}

std::int64_t SdkRecordStore::RecordInvites(const RoleKey& role, const std::vector<std::string>& friends)
{
  std::int64_t total = 0;
  database_.Transaction([&] {
    // An empty list inserts nothing and the current count is returned. Friends already stored are
    // skipped by the conflict clause.
    for (const std::string& friendId : friends) {
      Statement insert(database_,
                       "INSERT INTO sdk_fb_invites (account_id, user_id, server_id, friend_id) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING");
      BindRole(insert, role);
      insert.Bind(4, friendId).Run();
    }
    // Counted inside the transaction, after the inserts, so the total includes them.
    total = InviteCount(role);
  });
  return total;
}

bool SdkRecordStore::RatingOpened(const RoleKey& role)
{
  Statement find(database_,
                 "SELECT opened FROM sdk_ratings WHERE account_id = ? AND user_id = ? AND server_id = ?");
  BindRole(find, role);
  // The column is read only when a row was found; no row means not opened.
  return find.Step() && find.Int(0) != 0;
}

void SdkRecordStore::OpenRating(const RoleKey& role)
{
  Statement upsert(database_,
                   "INSERT INTO sdk_ratings (account_id, user_id, server_id, opened) VALUES (?, ?, ?, 1) "
                   "ON CONFLICT (account_id, user_id, server_id) DO UPDATE SET opened = 1");
  BindRole(upsert, role);
  upsert.Run();
}

std::string SdkRecordStore::CreateOrder(const Order& order)
{
  // Sixteen random bytes, written as two hexadecimal digits each.
  const std::string id = Crypto::RandomHex(16);
  Statement insert(database_,
                   "INSERT INTO sdk_orders (id, account_id, user_id, server_id, stage_id, pay_channel, "
                   "extra, client_time, "
                   "nick_name, level, state, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)");
  insert.Bind(1, id).Bind(2, order.role.accountId).Bind(3, order.role.userId).Bind(4, order.role.serverId);
  insert.Bind(5, order.stageId).Bind(6, order.payChannel).Bind(7, order.extra).Bind(8, order.clientTime);
  // The state is the literal 'open' in the SQL, so the creation time is placeholder 11 although it
  // is the twelfth column.
  insert.Bind(9, order.nickName).Bind(10, order.level).Bind(11, Now()).Run();
  return id;
}

void SdkRecordStore::EnterRole(const RoleKey& role, std::string_view name, std::string_view level)
{
  Statement upsert(database_,
                   "INSERT INTO sdk_roles (account_id, user_id, server_id, name, level, updated) VALUES (?, "
                   "?, ?, ?, ?, ?) "
                   "ON CONFLICT (account_id, server_id, user_id) DO UPDATE SET name = excluded.name, "
                   "level = excluded.level, updated = excluded.updated");
  BindRole(upsert, role);
  upsert.Bind(4, name).Bind(5, level).Bind(6, Now()).Run();
}

void SdkRecordStore::LevelUp(std::string_view userId, std::string_view device, std::string_view level)
{
  Statement update(database_,
                   "UPDATE sdk_roles SET level = ?, updated = ? WHERE user_id = ? AND account_id IN "
                   "(SELECT account_id FROM sdk_sessions WHERE device_id = ? AND expires > ?)");
  // Taken once, so the update stamp and the expiry test agree. A session whose expiry equals this
  // second no longer counts.
  const std::int64_t now = Now();
  update.Bind(1, level).Bind(2, now).Bind(3, userId).Bind(4, device).Bind(5, now).Run();
  // No changed row means the role was never entered or its account has no live session on this
  // device; the caller gets the same error for both.
  if (update.Changes() == 0) {
    throw RequestError(ErrorCode::kUnknownRole, "This role is not known yet. Please log in again.",
                       "no role of this user id with a live session on the device");
  }
}

}  // namespace server
