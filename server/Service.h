#pragma once
// One part of the back end: the base-URL and version services, the SDK pages, the content
// server, and (later) the game rules. A service registers its paths on the router once,
// before the server starts; it must be safe to call from several HTTP workers at a time.
namespace server {

class Router;

class Service {
public:
  virtual ~Service() = default;
  virtual void Register(Router& router) = 0;
};

}  // namespace server
