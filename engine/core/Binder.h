#pragma once
// How a template fills a component: the component lists its properties and the
// references it needs in Bind(), and the binder reads them from the template (or, for
// other binders, writes them out). A reference is a '/'-separated path relative to the
// component's own object ("Top/Diamond/Label"); a path starting with '/' is relative to
// the root of the instantiated template. An unbound name leaves the field as it is.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Template;

class Binder {
public:
  virtual ~Binder() = default;

  virtual void Value(std::string_view name, int& value) = 0;
  virtual void Value(std::string_view name, float& value) = 0;
  virtual void Value(std::string_view name, bool& value) = 0;
  virtual void Value(std::string_view name, std::string& value) = 0;
  virtual void Value(std::string_view name, Vector3& value) = 0;
  virtual void Value(std::string_view name, Color& value) = 0;
  virtual void Value(std::string_view name, std::vector<std::string>& value) = 0;
  // A list of templates named by resource path.
  virtual void Templates(std::string_view name, std::vector<std::shared_ptr<const Template>>& value) = 0;
  // One template given as such a list (a cell, a view): its first; an unbound name or an
  // empty list leaves `value` as it is.
  void FirstTemplate(std::string_view name, std::shared_ptr<const Template>& value)
  {
    std::vector<std::shared_ptr<const Template>> list;
    if (value != nullptr) {
      list.push_back(value);
    }
    Templates(name, list);
    if (!list.empty()) {
      value = list.front();
    }
  }

  template <class T>
  void Reference(std::string_view name, Ref<T>& ref)
  {
    bool bound = false;
    GameObject* object = ResolveReference(name, bound);
    if (!bound) {
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      ref = object;
    } else {
      ref = object == nullptr ? nullptr : object->GetComponent<T>();
      if (object != nullptr && !ref) {
        MissingComponent(name, *object);
      }
    }
  }

protected:
  // The object a reference names; `bound` is false when the template does not name it.
  virtual GameObject* ResolveReference(std::string_view name, bool& bound) = 0;
  virtual void MissingComponent(std::string_view name, const GameObject& object) = 0;
};

}  // namespace engine
