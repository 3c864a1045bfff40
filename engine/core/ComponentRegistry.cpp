/*
 * Keeps two maps, name to factory and C++ type to name, so a component can be built from a name
 * and the name found again from an instance.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

void ComponentRegistry::SetFrameCalls(Component& component, unsigned calls) { component.frameCalls_ = calls; }

ComponentRegistry& ComponentRegistry::Instance()
{
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory)
{
  // Copies the name, because the next line moves it away. Adding a type or name again replaces its
  // earlier entry.
  names_.insert_or_assign(type, name);
  factories_.insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const
{
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::optional<std::string> ComponentRegistry::NameOf(const Component& component) const
{
  // typeid looks at the object's dynamic type, so an unregistered subclass gives nullopt even when
  // its base is registered.
  auto it = names_.find(std::type_index(typeid(component)));
  if (it == names_.end()) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace engine
