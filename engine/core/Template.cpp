/*
 * Checks a JSON description of an object tree once, when the template is made, and then builds
 * instances from it. Parse and FromJson lead to the constructor, which throws on a malformed tree,
 * so Build can read fields without testing their types again. Instantiate works in two passes:
 * Build creates the objects and components and notes each component's entry, then one JsonBinder
 * per entry fills in properties and references. A construction scope spans both passes and holds
 * back Awake until they are done.
 */
#include "engine/core/Template.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"

namespace engine {

using nlohmann::json;

namespace {

void Fail(const std::string& source, const std::string& where, const std::string& what)
{
  throw EngineError("template " + source + ": " + where + ": " + what);
}

void CheckVector(const json& value, std::size_t size, const std::string& source, const std::string& where)
{
  if (!value.is_array() || value.size() != size) {
    Fail(source, where, "expected an array of " + std::to_string(size) + " numbers");
  }
  for (const json& item : value) {
    if (!item.is_number()) {
      Fail(source, where, "expected numbers");
    }
  }
}

// Checks one node and recurses into its children, throwing at the first fault with a path of
// names: a child Label of the root Menu is reported as /Menu/Label. Fields may be left out, except
// an object's name and a component's type. Build depends on these checks, since reading an absent
// key of a const json with [] is undefined.
void CheckObject(const json& node, const std::string& source, const std::string& where, int depth)
{
  // The root is depth 0, so 65 levels pass; the limit also bounds the recursion in Build.
  if (depth > 64) {
    Fail(source, where, "nested too deeply");
  }
  if (!node.is_object()) {
    Fail(source, where, "an object must be a JSON object");
  }
  if (!node.contains("name") || !node["name"].is_string()) {
    Fail(source, where, "an object needs a \"name\" text");
  }
  const std::string here = where + "/" + node["name"].get<std::string>();
  if (node.contains("active") && !node["active"].is_boolean()) {
    Fail(source, here, "\"active\" must be true or false");
  }
  if (node.contains("layer") && !node["layer"].is_number_integer()) {
    Fail(source, here, "\"layer\" must be an integer");
  }
  if (node.contains("position")) {
    CheckVector(node["position"], 3, source, here + " position");
  }
  if (node.contains("scale")) {
    CheckVector(node["scale"], 3, source, here + " scale");
  }
  if (node.contains("rotation")) {
    CheckVector(node["rotation"], 3, source, here + " rotation");
  }
  if (node.contains("components")) {
    if (!node["components"].is_array()) {
      Fail(source, here, "\"components\" must be an array");
    }
    for (const json& component : node["components"]) {
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
        Fail(source, here, "a component needs a \"type\" text");
      }
      if (component.contains("props") && !component["props"].is_object()) {
        Fail(source, here, "\"props\" must be an object");
      }
      if (component.contains("refs")) {
        if (!component["refs"].is_object()) {
          Fail(source, here, "\"refs\" must be an object");
        }
        for (const auto& [name, path] : component["refs"].items()) {
          if (!path.is_string()) {
            Fail(source, here, "reference " + name + " must be a path text");
          }
        }
      }
      if (component.contains("enabled") && !component["enabled"].is_boolean()) {
        Fail(source, here, "\"enabled\" must be true or false");
      }
    }
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) {
      Fail(source, here, "\"children\" must be an array");
    }
    for (const json& child : node["children"]) {
      CheckObject(child, source, here, depth + 1);
    }
  }
}

// Reads a component's properties and references from its template entry.
class JsonBinder final : public Binder {
public:
  // Both branches of each conditional are const json lvalues, so props_ and refs_ bind without a
  // copy; the entry, the objects and the source text must outlive the binder.
  JsonBinder(const json& entry, GameObject& self, GameObject& root, const std::string& source)
      : props_(entry.contains("props") ? entry["props"] : empty_),
        refs_(entry.contains("refs") ? entry["refs"] : empty_),
        self_(self),
        root_(root),
        source_(source)
  {
  }

  // Each Value overload leaves the variable untouched when the property is absent or of the wrong
  // kind, so the component's own default stands. The integer overload refuses 3.0, while the float
  // one takes 3 as well as 3.5.
  void Value(std::string_view name, int& value) override
  {
    if (const json* v = Find(name, "an integer", [](const json& j) { return j.is_number_integer(); })) {
      value = v->get<int>();
    }
  }
  void Value(std::string_view name, float& value) override
  {
    if (const json* v = Find(name, "a number", [](const json& j) { return j.is_number(); })) {
      value = v->get<float>();
    }
  }
  void Value(std::string_view name, bool& value) override
  {
    if (const json* v = Find(name, "true or false", [](const json& j) { return j.is_boolean(); })) {
      value = v->get<bool>();
    }
  }
  void Value(std::string_view name, std::string& value) override
  {
    if (const json* v = Find(name, "a text", [](const json& j) { return j.is_string(); })) {
      value = v->get<std::string>();
    }
  }
  void Value(std::string_view name, Vector3& value) override
  {
    if (const json* v = Find(name, "three numbers", IsNumbers<3>)) {
      value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
  }
  void Value(std::string_view name, Color& value) override
  {
    if (const json* v = Find(name, "four numbers", IsNumbers<4>)) {
      value = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
    }
  }
  void Value(std::string_view name, std::vector<std::string>& value) override
  {
    if (const json* v = Find(name, "a list of texts", IsTexts)) {
      value = v->get<std::vector<std::string>>();
    }
  }
  void Templates(std::string_view name, std::vector<std::shared_ptr<const Template>>& value) override
  {
    const json* v = Find(name, "a list of template paths", IsTexts);
    if (v == nullptr) {
      return;
    }
    // Emptied only once the property has been found valid, so an absent or mistyped one keeps the
    // old contents.
    value.clear();
    for (const json& path : *v) {
      // A missing template stays as a gap, so positions in the list keep their meaning.
      value.push_back(Resources::LoadTemplate(path.get<std::string>()));
    }
  }

protected:
  // A leading slash starts the search at the instance's root, otherwise it starts at the
  // component's own object: "/Top/Label" becomes "Top/Label" below the root, whose own name is not
  // part of the path. `bound` tells a reference the entry does not list (false) from one whose
  // path finds nothing (true, with nullptr returned).
  GameObject* ResolveReference(std::string_view name, bool& bound) override
  {
    auto it = refs_.find(std::string(name));
    bound = it != refs_.end();
    if (!bound) {
      return nullptr;
    }
    const std::string path = it->get<std::string>();
    GameObject* found = path.starts_with("/") ? root_.FindChild(std::string_view(path).substr(1)) : self_.FindChild(path);
    if (found == nullptr) {
      base::Log::Error("template " + source_ + ": " + self_.Path() + " reference " + std::string(name) + " -> " + path +
                 " names no object");
    }
    return found;
  }
  void MissingComponent(std::string_view name, const GameObject& object) override
  {
    base::Log::Error("template " + source_ + ": reference " + std::string(name) + " -> " + object.Path() +
               " lacks the component it needs");
  }

private:
  template <std::size_t N>
  static bool IsNumbers(const json& j)
  {
    if (!j.is_array() || j.size() != N) {
      return false;
    }
    for (const json& item : j) {
      if (!item.is_number()) {
        return false;
      }
    }
    return true;
  }
  static bool IsTexts(const json& j)
  {
    if (!j.is_array()) {
      return false;
    }
    for (const json& item : j) {
      if (!item.is_string()) {
        return false;
      }
    }
    return true;
  }

  // Returns a pointer into the template's JSON, or nullptr. A missing property passes silently,
  // whereas one of the wrong kind is logged, with `expected` completing the sentence.
  template <class Check>
  const json* Find(std::string_view name, const char* expected, Check check)
  {
    auto it = props_.find(std::string(name));
    if (it == props_.end()) {
      return nullptr;
    }
    if (!check(*it)) {
      base::Log::Error("template " + source_ + ": " + self_.Path() + " property " + std::string(name) + " must be " +
                 expected);
      return nullptr;
    }
    return &*it;
  }

  // Used when props or refs are absent; it has static lifetime because a temporary would leave the
  // reference members dangling.
  static inline const json empty_ = json::object();
  const json& props_;
  const json& refs_;
  GameObject& self_;
  GameObject& root_;
  const std::string& source_;
};

// A component waiting for its Bind. The pointers own nothing: the entry lies in the template's
// root_, and the component belongs to its object.
struct PendingBind {
  Component* component;
  const json* entry;
  GameObject* object;
};

GameObject* Build(const json& node, GameObject* parent, std::vector<PendingBind>& binds, const std::string& source)
{
  GameObject* object = GameObject::Create(node["name"].get<std::string>(), parent);
  if (node.contains("layer")) {
    object->SetLayer(node["layer"].get<int>());
  }
  if (node.contains("position")) {
    const json& p = node["position"];
    object->transform().localPosition = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  if (node.contains("scale")) {
    const json& s = node["scale"];
    object->transform().localScale = {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
  }
  if (node.contains("rotation")) {
    const json& r = node["rotation"];
    object->transform().localEulerAngles = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>()};
  }
  if (node.contains("components")) {
    for (const json& entry : node["components"]) {
      const std::string type = entry["type"].get<std::string>();
      std::unique_ptr<Component> component = ComponentRegistry::Instance().Create(type);
      if (!component) {
        base::Log::Error("template " + source + ": " + object->Path() + " names the unknown component " + type);
        continue;
      }
      // Set before attaching, so the component joins its object in the wanted state. A disabled
      // one still gets its Awake, but no OnEnable until it is enabled.
      if (entry.contains("enabled")) {
        component->SetEnabled(entry["enabled"].get<bool>());
      }
      // `entry` has to be a reference into the template, as its address is kept for the binding
      // pass.
      binds.push_back({object->AddComponent(std::move(component)), &entry, object});
    }
  }
  if (node.contains("children")) {
    for (const json& child : node["children"]) {
      Build(child, object, binds, source);
    }
  }
  // Awake is still held back here, so components under an object switched off now are not awoken
  // when the scope closes.
  if (node.contains("active")) {
    object->SetActive(node["active"].get<bool>());
  }
  return object;
}

}  // namespace

Template::Template(json root, std::string sourceName) : root_(std::move(root)), sourceName_(std::move(sourceName))
{
  CheckObject(root_, sourceName_, "", 0);
  name_ = root_["name"].get<std::string>();
}

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string sourceName)
{
  // The last argument turns off parse exceptions; bad text gives a discarded value instead, which
  // is reported as an EngineError naming the source.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    throw EngineError("template " + sourceName + ": not valid JSON");
  }
  return FromJson(std::move(root), std::move(sourceName));
}

std::shared_ptr<const Template> Template::FromJson(json root, std::string sourceName)
{
  return std::shared_ptr<const Template>(new Template(std::move(root), std::move(sourceName)));
}

const std::string& Template::Name() const { return name_; }

GameObject* Template::Instantiate(GameObject* parent) const
{
  // Declared first, so it is destroyed last: the Awakes run after the binds but before the caller
  // gets the root, unless an outer scope is still open.
  SceneManager::ConstructionScope scope(Engine::Require().Scenes());
  std::vector<PendingBind> binds;
  GameObject* root = Build(root_, parent, binds, sourceName_);
  // Binding waits for the full tree, because a reference may name an object built later, such as a
  // following sibling reached from the root.
  for (const PendingBind& bind : binds) {
    JsonBinder binder(*bind.entry, *bind.object, *root, sourceName_);
    bind.component->Bind(binder);
  }
  return root;
}

}  // namespace engine
