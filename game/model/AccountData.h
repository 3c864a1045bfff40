#pragma once
// The player's account as the server sends it. Every member is a text, numbers included
// (diamond; inTravel is "1" while the pet travels, "0" at home). session is the session
// token: it is sent with every request and must never be logged.
// FromJson reads the members of the same names (see JsonRead); a member of the wrong type
// throws nlohmann::json::type_error.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AccountData {
  std::string id;
  std::string channel;
  std::string channelId;
  std::string device;
  std::string versionId;
  std::string ip;
  std::string createTime;
  std::string lastLoginTime;
  std::string diamond;
  std::string session;
  std::string name;
  std::string changeNameNum;
  std::string countryId;
  std::string changeCountryNum;
  std::string babyName;
  std::string inTravel;
  static AccountData FromJson(const nlohmann::json& json);
};
