/*
 * Runs the SDK core against a recording plugin and a loopback HTTP server in place of a phone and
 * a back end. The constructor installs both and points the SDK's settings at the server, so a test
 * queues replies, starts the bridge and pumps frames. Plugin calls are kept as text in
 * pluginCalls; posts are collected by the server's handler under mutex_, and tests read copies of
 * them. Replies reach the SDK while frames run, so tests wait by pumping, not by sleeping. The SDK
 * holds static state, which is reset on both construction and destruction.
 */
#include "game/sdk/core/SdkBridgeFixture.h"

#include <httplib.h>

#include <charconv>
#include <random>

#include "engine/core/Engine.h"
#include "game/sdk/store/QuorSDKData.h"

namespace lumo::test {

namespace {

using engine::bridge::Value;
constexpr Value::Kind kString = Value::Kind::String;
constexpr Value::Kind kFloat = Value::Kind::Float;
constexpr Value::Kind kInt = Value::Kind::Int;
constexpr Value::Kind kBool = Value::Kind::Bool;

// Two digits per byte, high half first: 0xA7 gives "a7", so the fixture's 16 bytes make a
// 32-character key.
std::string RandomHex(int bytes)
{
  std::random_device device;
  std::string text;
  for (int i = 0; i < bytes; ++i) {
    const unsigned value = device() & 0xFF;
    text += "0123456789abcdef"[value >> 4];
    text += "0123456789abcdef"[value & 0xF];
  }
  return text;
}

std::string Text(const Value& value)
{
  switch (value.GetKind()) {
    case Value::Kind::String:
      return value.AsString();
    case Value::Kind::Int:
      return std::to_string(value.AsInt());
    case Value::Kind::Float: {
      char buffer[32];
      // to_chars writes the shortest text that reads back as the same number, whatever the locale,
      // and adds no terminator; the string is therefore built up to the returned end.
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat()).ptr;
      return std::string(buffer, end);
    }
    case Value::Kind::Bool:
      return value.AsBool() ? "true" : "false";
    default:
      return "none";
  }
}

// Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
std::string ShortName(const std::string& className) { return className.substr(className.rfind('.') + 1); }

}  // namespace

SdkBridgeFixture::SdkBridgeFixture() : key(RandomHex(16))
{
  auto plugin =
      engine::bridge::DesktopPlugin::Create(engine::Services::Settings(), engine::Services::GetFolders());
  // Ownership passes to the bridge layer at SetCurrent below; this raw pointer stays for Record
  // and is usable as long as that plugin lives.
  plugin_ = plugin.get();
  // Looks in `meta` at the time of the call, so a test can change the channel after the bridge has
  // started. A missing key answers an empty Value.
  plugin_->AddInstance(kActivity, "getMetaData", {kString}, [this](const std::vector<Value>& args) {
    const auto found = meta.find(args[0].AsString());
    return found == meta.end() ? Value() : Value(found->second);
  });
  // Registered by hand because it may also send a message back; its argument is left out of the
  // recorded text.
  plugin_->AddInstance(kActivity, "Init", {kString}, [this](const std::vector<Value>&) {
    pluginCalls.push_back("SDKBridgeActivity.Init()");
    if (answerInit) {
      engine::SendMessage("SdkBridge", "OnInitCallBack", "success");
    }
    return Value();
  });
  for (const char* method : {"Login", "Logout", "Exit", "SetExtraData", "ShowUserCenter"}) {
    Record(kActivity, method, {kString});
  }
  Record(kActivity, "Pay", {kString, kFloat, kString, kInt, kString, kString, kString});
  Record(kActivity, "SetRoleData", engine::bridge::Plugin::Parameters(7, kString));
  Record(kActivity, "UserLvUp", engine::bridge::Plugin::Parameters(7, kString));
  Record(kActivity, "CreateRole", engine::bridge::Plugin::Parameters(6, kString));
  Record(kActivity, "ShowWebView", {kString, kFloat, kFloat, kFloat, kFloat});
  Record(kActivity, "CloseWebView", {});
  Record(kActivity, "getApplication", {}, Value("Application"));
  Record(kFacebook, "FBInit", {});
  Record(kFacebook, "FBLogout", {});
  Record(kFacebook, "FBLogLogin", {kString, kString});
  Record(kFacebook, "FBLogLevelUp", {kInt});
  Record(kFacebook, "FBLogPurchases", {kFloat, kString});
  plugin_->AddStaticObject(kTracker, "getInstance", kTracker);
  Record(kTracker, "trackEvent", {kString, kString, kString});
  Record(kTracker, "setAppUserId", {kString});
  Record(kTracker, "setDebugLog", {kBool});
  Record(kTracker, "trackAppLaunch", {kString, kString});
  Record(kTracker, "startTracking", {kString, kString});
  engine::bridge::Plugin::SetCurrent(std::move(plugin));

  httplib::Server& s = server.Server();
  s.set_keep_alive_max_count(1);
  // Group 2 is the bare page name, so "/sdk/Init.php" and "/Init.php" share the reply queue
  // "Init.php".
  s.Post(R"(/(sdk/)?(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
    Post post{req.path, {}};
    std::size_t start = 0;
    while (!req.body.empty() && start <= req.body.size()) {
      // For the last pair find gives npos, which min turns into the body's size. With "a=1&b=2"
      // the ends are 3 and 7; start then becomes 8, past the size, and the loop stops.
      const std::size_t end = std::min(req.body.find('&', start), req.body.size());
      const std::string pair = req.body.substr(start, end - start);
      const std::size_t equals = pair.find('=');
      post.fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                               httplib::detail::decode_url(pair.substr(equals + 1), true));
      start = end + 1;
    }
    // The handler runs on the server's side while the test reads posts_ and sets replies_, so both
    // are touched only under the lock.
    std::lock_guard lock(mutex_);
    const std::string page = req.matches[2];
    posts_.push_back(std::move(post));
    std::deque<Reply>& queue = replies_[page];
    // Copied before the pop, which would destroy the front element. With replies A and B the first
    // post gets A and later ones B; a page with no queue reports success.
    const Reply reply = queue.empty() ? Reply{200, R"({"errCode":0})"} : queue.front();
    if (queue.size() > 1) {
      queue.pop_front();
    }
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });
  server.Start();
  engine.SetHttp(std::make_unique<engine::HttpClient>());

  // A fresh random key per test lets the tests search the log for it without chance matches.
  engine::Services::MutableSettings().Override(QuorSDK::SDKConfig::kKeySetting, key);
  engine::Services::MutableSettings().Override(QuorSDK::SDKConfig::kBaseUrlSetting,
                                               server.Url("/GetSdkBaseUrl.php"));
  ResetSdkData();
  QuorSDK::SdkBridge::ClearOpenedUrls();
  Answer("GetSdkBaseUrl.php", {{200, BaseUrlReply()}});
}

SdkBridgeFixture::~SdkBridgeFixture()
{
  QuorSDK::QuorSDKData::ResetInstance();
  QuorSDK::QuorMutiLanguage::Reset();
  QuorSDK::SdkBridge::ClearOpenedUrls();
  QuorSDK::SDKLog::isLog = true;
}

void SdkBridgeFixture::ResetSdkData()
{
  QuorSDK::QuorSDKData::ResetInstance();
  // As if the base-URL page had answered; the start's own tests clear it.
  QuorSDK::QuorSDKData::SetLoginUrl(server.Url("/sdk/"));
}

std::string SdkBridgeFixture::BaseUrlReply() const
{
  return R"({"errCode":0,"errMsg":"","url":")" + server.Url("/sdk/") + R"("})";
}

// The handler outlives this call, so it holds its own copies of the name and the answer. Arguments
// "a" and 7 are recorded as "Class.method(a|7)".
void SdkBridgeFixture::Record(const std::string& className, const std::string& method,
                              engine::bridge::Plugin::Parameters kinds, Value answer)
{
  plugin_->AddInstance(
      className, method, std::move(kinds),
      [this, call = ShortName(className) + "." + method, answer](const std::vector<Value>& args) {
        std::string text = call + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
          text += (i == 0 ? "" : "|") + Text(args[i]);
        }
        pluginCalls.push_back(text + ")");
        return answer;
      });
}

// Replaces the page's queue, dropping replies not yet used.
void SdkBridgeFixture::Answer(const std::string& page, std::vector<Reply> replies)
{
  std::lock_guard lock(mutex_);
  replies_[page] = std::deque<Reply>(replies.begin(), replies.end());
}

std::vector<SdkBridgeFixture::Post> SdkBridgeFixture::Posts(const std::string& page) const
{
  std::lock_guard lock(mutex_);
  std::vector<Post> found;
  for (const Post& post : posts_) {
    // Matches the end of the path, so "Init.php" finds "/sdk/Init.php". The size test comes first
    // because the subtraction would wrap on a shorter path.
    if (post.path.size() >= page.size() &&
        post.path.compare(post.path.size() - page.size(), page.size(), page) == 0) {
      found.push_back(post);
    }
  }
  return found;
}

std::vector<SdkBridgeFixture::Post> SdkBridgeFixture::AllPosts() const
{
  std::lock_guard lock(mutex_);
  return posts_;
}

void SdkBridgeFixture::PumpUntil(const std::function<bool()>& done, const std::string& what)
{
  // 2000 rounds of up to 5 ms make the ten seconds. `done` is asked before each frame, so a
  // condition that already holds runs none.
  for (int i = 0; i < 2000; ++i) {
    if (done()) {
      return;
    }
    engine.Http().Wait(std::chrono::milliseconds(5));
    engine.Step();
  }
  // Not fatal: the test goes on after a timeout, so callers assert sizes before they index.
  ADD_FAILURE() << "timed out waiting for " << what;
}

// `count` is the total since the test began, not the number of new posts. The extra frames also
// give an unwanted further post time to show up.
void SdkBridgeFixture::PumpUntilPosts(const std::string& page, std::size_t count)
{
  PumpUntil([&] { return Posts(page).size() >= count; }, std::to_string(count) + " posts to " + page);
  // The reply reaches its handler in a later frame.
  for (int i = 0; i < 20; ++i) {
    engine.Http().Wait(std::chrono::milliseconds(5));
    engine.Step();
  }
}

std::vector<std::string> SdkBridgeFixture::PluginCalls(const std::string& prefix) const
{
  std::vector<std::string> found;
  for (const std::string& call : pluginCalls) {
    if (call.rfind(prefix, 0) == 0) {
      found.push_back(call);
    }
  }
  return found;
}

QuorSDK::SdkBridge& SdkBridgeFixture::StartBridge(int chanel)
{
  // The channel is in `meta` only while Init runs; a test whose later calls depend on it must set
  // it again.
  const std::map<std::string, std::string> kept = meta;
  meta["QuorSdkChanel"] = std::to_string(chanel);
  QuorSDK::SdkBridge* bridge = QuorSDK::SdkBridge::Instance();
  bridge->Init(&callBack, true, QuorSDK::SDKLanguageEnum::English, &mask);
  meta = kept;
  return *bridge;
}

// The marker tells a field that was not sent from one sent empty. The first of several equal names
// wins.
std::string SdkBridgeFixture::FieldValue(const Fields& fields, const std::string& name)
{
  for (const auto& [field, value] : fields) {
    if (field == name) {
      return value;
    }
  }
  return "<absent>";
}

std::vector<std::string> SdkBridgeFixture::FieldNames(const Fields& fields)
{
  std::vector<std::string> names;
  for (const auto& field : fields) {
    names.push_back(field.first);
  }
  return names;
}

}  // namespace lumo::test
