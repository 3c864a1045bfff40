#pragma once
// Where content comes from. Holds only the content server's base URL so far: it ends with
// "/", starts as a setting of the build and is replaced by the version reply's "url"
// before any content is fetched. Credentials in it are masked wherever a URL is logged.
#include <string>

class DownloadData {
public:
  static inline std::string DownServer;
};
