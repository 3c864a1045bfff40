#pragma once
// Component classes by name, so templates can name them ("UIPanel", "LogoPanel") and a
// script can address a class's operations. Registration is explicit (a function per
// library registers its classes) because static registrars vanish from static libraries.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class Component;

class ComponentRegistry {
public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static ComponentRegistry& Instance();

  template <class T>
  void Register(std::string name)
  {
    Add(std::move(name), std::type_index(typeid(T)), [] {
      auto component = std::make_unique<T>();
      SetFrameCalls(*component, Component::FrameCallsOf<T>());
      return component;
    });
  }

  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The registered name of a component's class; nullopt for unregistered classes.
  std::optional<std::string> NameOf(const Component& component) const;

private:
  void Add(std::string name, std::type_index type, Factory factory);
  static void SetFrameCalls(Component& component, unsigned calls);

  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace engine
