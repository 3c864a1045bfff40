#pragma once
// What a service's handler sees of one request: the method, the path with runs of slashes
// folded into one, the fields, and the client's address (the peer's, or the one a trusted
// proxy forwarded). Valid for the duration of the handler call.
#include <string>

#include "server/Form.h"

namespace server {

struct Request {
  std::string method;
  std::string path;
  Form form;
  std::string address;
};

}  // namespace server
