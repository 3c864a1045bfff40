#pragma once
// What every manager offers: Init starts the service (many have nothing to start), and
// ClearEvent restores the manager's saved event registrations.
class ManagerInterface {
public:
  virtual ~ManagerInterface() = default;
  virtual void Init() = 0;
  virtual void ClearEvent() = 0;
};
