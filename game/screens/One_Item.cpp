/*
 * Fills one tile from either an ItemData or a resource type with a value, and answers taps on it.
 * Awake makes the parts when the object has no children and attaches a button when it has none;
 * the InitFrom methods then write into whatever parts exist, since a reference may be empty. Clear
 * belongs between two uses of a tile: InitFromRes does not reset the stored item, and OnClick
 * ignores a tile that holds one.
 */
#include "game/screens/One_Item.h"

#include <string>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFont.h"
#include "game/core/ValueTool.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/GameYTools.h"

namespace {

engine::UISprite* AddSprite(engine::GameObject& parent, const char* name, const std::string& spriteName,
                            int depth)
{
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  auto* sprite = object->AddComponent<engine::UISprite>();
  sprite->atlas = GameYTools::kMainAtlas;
  sprite->spriteName = spriteName;
  sprite->depth = depth;
  return sprite;
}

engine::UILabel* AddLabel(engine::GameObject& parent, const char* name, int depth, engine::Vector3 at)
{
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  object->transform().localPosition = at;
  auto* label = object->AddComponent<engine::UILabel>();
  const auto font = GameYTools::GetSystemFont();
  label->font = font != nullptr ? font->Path() : std::string();
  label->fontSize = 24;
  label->outline = true;
  label->depth = depth;
  return label;
}

}  // namespace

void One_Item::Bind(engine::Binder& binder)
{
  binder.Reference("quality", quality);
  binder.Reference("icon", icon);
  binder.Reference("numLabel", numLabel);
  binder.Reference("sui", sui);
  binder.Reference("nameLabel", nameLabel);
  binder.Reference("effect", effect);
  binder.Reference("star", star);
  binder.Value("isShow", isShow);
}

void One_Item::Awake()
{
  // A template object brings its own children; building on top of them would double the parts.
  if (gameObject().Children().empty()) {
    Build();
  }
  if (gameObject().GetComponent<engine::UIButton>() == nullptr) {
    // The listener holds a Ref and tests it at each tap, because the button can outlive this
    // component. An object that already has a button gets neither a second one nor this listener.
    engine::Ref<One_Item> self(this);
    gameObject().AddComponent<engine::UIButton>()->AddListener([self] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

// Creates the default layout under the tile. Depths set the drawing order: frame 5, icon 25,
// fragment mark 28, labels 50. The effect and star references are not made here, so the methods
// that use them test them first.
void One_Item::Build()
{
  engine::GameObject& self = gameObject();
  quality = AddSprite(self, "Quality", GameYTools::GetQualitySpriteName(QualityType::None, 0), 5);
  quality->width = quality->height = 100;
  const auto atlas = GameYTools::GetNewMainAtlas();
  // The first sprite of the atlas fills the icon until an InitFrom method names another. The empty
  // test is needed because front() on an empty list is undefined.
  icon = AddSprite(self, "Icon",
                   atlas != nullptr && !atlas->Sprites().empty() ? atlas->Sprites().front().name : "", 25);
  icon->width = icon->height = 90;
  numLabel = AddLabel(self, "Num", 50, {48, -48, 0});
  numLabel->pivot = "BottomRight";
  sui = AddSprite(self, "Sui", "suipian", 28);
  sui->gameObject().transform().localPosition = {30, 30, 0};
  nameLabel = AddLabel(self, "NameLabel", 50, {0, -40, 0});
}

void One_Item::SetQuality(QualityType grade)
{
  if (engine::UISprite* frame = quality.Get()) {
    frame->spriteName = GameYTools::GetQualitySpriteName(grade, 0);
  }
}

void One_Item::SetNum(const std::string& text)
{
  if (engine::UILabel* num = numLabel.Get()) {
    num->text = text;
    // An empty text hides the label's object and a later non-empty one shows it again; callers use
    // this to drop the count.
    num->gameObject().SetActive(!text.empty());
  }
}

void One_Item::Clear()
{
  resType = GameY::ResType::None;
  item.reset();
  if (engine::UISprite* picture = icon.Get()) {
    picture->gameObject().SetActive(false);
  }
  if (engine::UISprite* fragment = sui.Get()) {
    fragment->gameObject().SetActive(false);
  }
  SetNum("");
  if (engine::UILabel* name = nameLabel.Get()) {
    name->text.clear();
  }
  // No field refers to this child, so it is looked up by name on each call and may be absent.
  if (engine::GameObject* strength = gameObject().FindChild("Strength")) {
    strength->SetActive(false);
  }
  if (One_Star* rank = star.Get()) {
    rank->Init(0);
  }
}

// Sets the stored item, the icon and the count; frame, name and fragment mark keep their last
// state.
void One_Item::InitFromItemData(const ItemData& d)
{
  item = d;
  if (engine::UISprite* picture = icon.Get()) {
    picture->spriteName = d.icon;
    picture->gameObject().SetActive(true);
  }
  SetNum(d.amount >= 2 ? "x" + std::to_string(d.count) : "");
}

void One_Item::InitFromRes(GameY::ResType type, int value)
{
  resType = type;
  const bool diamond = type == GameY::ResType::Diamond;
  // Diamond gets the zhuangbei05 frame and the glow. Any other type gets ikuang and has the glow
  // turned off, so a reused tile does not keep it.
  SetQuality(diamond ? QualityType::Orange : QualityType::None);
  if (engine::GameObject* glow = effect.Get()) {
    glow->SetActive(diamond);
  }
  if (engine::UISprite* picture = icon.Get()) {
    picture->spriteName = GameYTools::GetResString(type);
    picture->gameObject().SetActive(true);
  }
  // Values of 1 and below, negatives included, show no count.
  SetNum(value > 1 ? "x" + ValueTool::CutNum(value) : "");
  if (engine::UILabel* name = nameLabel.Get()) {
    name->text = GameYTools::GetResLanguage(type);
  }
}

void One_Item::OnClick()
{
  // A stored item blocks the resource window even when resType is set as well.
  if (!isShow || item || resType == GameY::ResType::None) {
    return;
  }
  if (GameUIMessageBox* box = GameUIMessageBox::instance()) {
    box->ShowResBox(resType);
  }
}

const engine::MethodTable& One_Item::Methods() const
{
  static const auto table = engine::MethodTable::Of<One_Item>({{"OnClick", &One_Item::OnClick}});
  return table;
}
