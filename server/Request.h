#pragma once
// What a service's handler sees of one request: the method, the path with runs of slashes
// folded into one, and the fields. Valid for the duration of the handler call.
#include <string>

#include "server/Form.h"

namespace server {

struct Request {
  std::string method;
  std::string path;
  Form form;
};

}  // namespace server
